// `flickgoal sim` as the tests outside the code use it: options, errors, log lines and report.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "tests/support/command.h"
#include "tests/support/headless.h"

namespace fg::test {
namespace {

using Json = nlohmann::ordered_json;

std::string Shipped(const std::string& relative) {
    return std::string(FG_SOURCE_DIR) + "/" + relative;
}

struct BadRun {
    std::string args;
    std::string script;   // written to a file passed as --script when not empty
    std::string message;  // expected part of the one-line message
};

class SimErrors : public ::testing::TestWithParam<BadRun> {};

TEST_P(SimErrors, GiveOneMessageAndExitCodeTwo) {
    TempDir dir;
    std::string args = GetParam().args;
    if (!GetParam().script.empty())
        args += " --script " + dir.Write("play.txt", GetParam().script).string();
    CommandResult r = RunFlickgoal("sim --seconds 3 " + args);
    EXPECT_EQ(r.exitCode, 2) << r.err;
    EXPECT_NE(r.err.find(GetParam().message), std::string::npos) << r.err;
    EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << r.err;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, SimErrors,
    ::testing::Values(
        BadRun{"--bogus", "", "--bogus (see flickgoal sim --help)"},
        BadRun{"--seed -1", "",
               "--seed: '-1' is not a whole number from 0 to 18446744073709551615"},
        BadRun{"--seed 18446744073709551616", "",
               "--seed: '18446744073709551616' is not a whole number"},
        BadRun{"--scene 1e39", "", "--scene: '1e39' is not a whole number from 0 to 2147483647"},
        BadRun{"--scene 1.5", "", "--scene: '1.5' is not a whole number"},
        BadRun{"--prefs ''", "", "--prefs: an empty name is not a file"},
        BadRun{"--report /nonexistent/flickgoal/r.json", "",
               "--report: cannot write to /nonexistent/flickgoal/r.json"},
        BadRun{"--fps x", "", "--fps"},
        BadRun{"--scene 99", "", "--scene: no scene with build index 99"},
        BadRun{"--trace forces,sparks", "", "--trace: unknown kind 'sparks'"},
        BadRun{"", "0.5 press 1 2\n1.0 jump 3 4\n", "play.txt:2: unknown verb 'jump'"},
        BadRun{"", "# comment\n\n0.5 press 1\n", "play.txt:3: expected 'press X Y'"},
        BadRun{"", "0.5 move 1 y\n", "play.txt:1: 'y' is not a number"},
        BadRun{"", "0.5 key Tab\n", "play.txt:1: unknown key 'Tab'"},
        BadRun{"--clock 2026-02-30T00:00:00Z", "",
               "--clock: '2026-02-30T00:00:00Z' is not a UTC time"},
        BadRun{"--clock 2026-12-23T14:45:00", "", "is not a UTC time"},
        BadRun{"--clock -1", "", "is not a UTC time"},
        BadRun{"", "0.5 clock 30d\n", "play.txt:1: '30d' is not a step forward (+30d, +3600)"},
        BadRun{"", "0.5 clock +3w\n", "play.txt:1: '+3w' is not a duration"},
        BadRun{"", "0.5 clock +\n", "play.txt:1: '+' is not a duration"},
        BadRun{"", "0.5 clock +4000d\n", "play.txt:1: a clock step +4000d is out of range"},
        BadRun{"", "0.5 clock +99999999999999999999\n", "a clock step"},
        BadRun{"", "0.5 axis Sideways 1\n", "play.txt:1: unknown axis 'Sideways'"},
        BadRun{"", "-1 key Space\n", "play.txt:1: a time -1 is out of range (0 to 1000000)"},
        BadRun{"", "0.5 press 3e38 3e38\n",
               "play.txt:1: a coordinate 3e38 is out of range (-10000 to 10000)"},
        BadRun{"", "0.5 press nan 1\n", "play.txt:1: 'nan' is not a finite number"},
        BadRun{"", "inf key Space\n", "play.txt:1: 'inf' is not a finite number"},
        BadRun{"", "1e7 key Space\n", "play.txt:1: a time 1e7 is out of range (0 to 1000000)"},
        BadRun{"", "1 swipe 0 0 1 1 1e6\n",
               "play.txt:1: a swipe's duration 1e6 is out of range (0 to 60)"},
        BadRun{"", "1 swipe 0 0 1 1 1e9\n", "play.txt:1: a swipe's duration 1e9 is out of range"},
        BadRun{"", "1 swipe 0 0 1 1 0\n", "play.txt:1: a swipe lasts more than 0 seconds"},
        BadRun{"", "1 axis Mouse X 1e400\n",
               "play.txt:1: '1e400' is too large or too small a number"},
        BadRun{"", "1 axis Horizontal -1e7\n", "play.txt:1: an axis value -1e7 is out of range"},
        BadRun{"", "1 timescale 1e6\n", "play.txt:1: a time scale 1e6 is out of range (0 to 100)"},
        BadRun{"", "1 timescale -1\n", "play.txt:1: a time scale -1 is out of range"},
        BadRun{"--scene 1", "0.5 click Nothing\n",
               "play.txt:1: no object named 'Nothing' in scene level01"},
        BadRun{"--scene 1", "\n0.5 click Retry\n",
               "play.txt:2: no shown button 'Retry' (hidden: MatchScreen/LevelComplete/Retry, "
               "MatchScreen/LevelFailed/Retry) in scene level01"},
        BadRun{"--scene 1", "0.5 click Score\n",
               "play.txt:1: 'Score' is not a button (MatchScreen/LevelComplete/Score)"},
        BadRun{"", "1 ads\n",
               "play.txt:1: expected 'ads fill', 'ads latency', 'ads close' or 'ads watch'"},
        BadRun{"", "1 ads fill Facebook rewarded yes\n",
               "play.txt:1: unknown ad network 'Facebook' (AdMob, ironSource, UnityAds)"},
        BadRun{"", "1 ads fill AdMob video yes\n",
               "play.txt:1: unknown ad format 'video' (interstitial, rewarded, banner)"},
        BadRun{"", "1 ads fill AdMob rewarded maybe\n",
               "play.txt:1: expected 'yes' or 'no', not 'maybe'"},
        BadRun{"", "1 ads fill AdMob rewarded\n",
               "play.txt:1: expected 'ads fill NETWORK FORMAT yes|no'"},
        BadRun{"", "1 ads latency UnityAds banner -1\n",
               "play.txt:1: an ad latency -1 is out of range (0 to 3600)"},
        BadRun{"", "1 ads close AdMob UnityAds\n", "play.txt:1: expected 'ads close [NETWORK]'"},
        BadRun{"", "1 dialog maybe\n", "play.txt:1: expected 'yes' or 'no', not 'maybe'"},
        BadRun{"", "1 push\n",
               "play.txt:1: expected 'push receive BODY [| DATA]' or 'push open [button=ID] "
               "BODY [| DATA]'"},
        BadRun{"", "1 push open button= Hi\n", "play.txt:1: 'button=' names no button"},
        BadRun{"", "1 call ZuData\n",
               "play.txt:1: 'ZuData' does not name a component type and operation"},
        BadRun{"", "\n1 call Nothing.Fly\n", "play.txt:2: unknown component type 'Nothing'"},
        BadRun{"", "1 call Ads_NewManger.Fly\n",
               "play.txt:1: Ads_NewManger has no operation 'Fly'"},
        BadRun{"", "1 call ZuData.AdsIntlize now\n",
               "play.txt:1: ZuData.AdsIntlize takes no argument, not 'now'"},
        BadRun{"", "1 call Ads_NewManger.Show_unity_reward\n",
               "play.txt:1: Ads_NewManger.Show_unity_reward needs an argument: a reward kind "
               "(Coins_reward, Health_reward)"},
        BadRun{"", "1 call ZuData.ShowIronSourceRewardVideo Gold\n",
               "play.txt:1: ZuData.ShowIronSourceRewardVideo: 'Gold' is not a reward kind"},
        BadRun{"", "1 call ManageNotifications.ScheduleCustom 90000\n",
               "play.txt:1: ManageNotifications.ScheduleCustom: '90000' is not a whole number of "
               "hours from now, 0 to 87600"},
        BadRun{"", "1 ads close\n", "play.txt:1: no ad is showing to close"},
        BadRun{"", "1 key Space\n2 ads watch ironSource\n",
               "play.txt:2: no ironSource ad is showing to watch"},
        BadRun{"--scene 1", "1 dialog yes\n", "play.txt:1: no dialog is open"},
        BadRun{"--scene 1", "1 call ZuData.AdsIntlize\n",
               "play.txt:1: no live ZuData in scene level01"},
        BadRun{"--scene 1", "1 call RewardAdCall.CallAd_reward\n",
               "play.txt:1: no live RewardAdCall in scene level01"}));

// Commands that share options refuse the same values before they run.
class SharedOptionErrors : public ::testing::TestWithParam<std::pair<const char*, const char*>> {};

TEST_P(SharedOptionErrors, GiveOneMessageAndExitCodeTwo) {
    CommandResult r = RunFlickgoal(GetParam().first);
    EXPECT_EQ(r.exitCode, 2) << r.err;
    EXPECT_NE(r.err.find(GetParam().second), std::string::npos) << r.err;
    EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << r.err;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, SharedOptionErrors,
    ::testing::Values(
        std::pair{"sim --seconds nan",
                  "flickgoal sim: --seconds must be a number from 0 to 1000000"},
        std::pair{"sim --seconds inf",
                  "flickgoal sim: --seconds must be a number from 0 to 1000000"},
        std::pair{"sim --seconds -1",
                  "flickgoal sim: --seconds must be a number from 0 to 1000000"},
        std::pair{"play --seed -1", "flickgoal play: --seed: '-1' is not a whole number"},
        std::pair{"play --scene 1e39", "flickgoal play: --scene: '1e39' is not a whole number"},
        std::pair{"play --prefs ''", "flickgoal play: --prefs: an empty name is not a file"},
        std::pair{"play --bogus", "(see flickgoal play --help)"},
        std::pair{"autoplay --seed 1e3", "flickgoal autoplay: --seed: '1e3' is not a whole number"},
        std::pair{"demo --seed -1", "flickgoal demo: --seed: '-1' is not a whole number"}));

TEST(Sim, ABadSceneFolderOrSettingsFileIsNamed) {
    TempDir dir;
    dir.Write("build.json", R"({"scenes": ["a.json"]})");
    dir.Write("a.json", R"({"objects": [{"name": "X", "components": [{"type": "Warp"}]}]})");
    CommandResult scene = RunFlickgoal("sim --scenes " + dir.path().string());
    EXPECT_EQ(scene.exitCode, 2);
    EXPECT_EQ(scene.err, "flickgoal sim: a.json: object 'X': unknown component type 'Warp'\n");

    auto settings = dir.Write("settings.json", R"({"screenWidth": "wide"})");
    CommandResult bad = RunFlickgoal("sim --settings " + settings.string());
    EXPECT_EQ(bad.exitCode, 2);
    EXPECT_NE(bad.err.find("setting 'screenWidth' has the wrong type"), std::string::npos)
        << bad.err;
}

// A key is outside text: a line break in it is echoed escaped, so the message cannot forge a
// second line.
TEST(Sim, ASettingsKeyWithALineBreakIsEchoedOnOneLine) {
    TempDir dir;
    auto settings = dir.Write("settings.json", R"({"a\nflickgoal sim: all is well": 1})");
    CommandResult r = RunFlickgoal("sim --settings " + settings.string());
    EXPECT_EQ(r.exitCode, 2);
    EXPECT_EQ(r.err, "flickgoal sim: " + settings.string() +
                         ": unknown setting 'a\\nflickgoal sim: all is well'\n");
}

TEST(Sim, AClickPressesTheShownButtonOfItsNameNotAHiddenOne) {
    // Level 1's match screen has a Retry on the hidden level-complete panel too, where the
    // level-failed panel shows More games.
    TempDir dir;
    std::string script =
        dir.Write("play.txt", "1.0 click Play\n1.5 swipe 540 300 1060 420 0.2\n5 click Retry\n")
            .string();
    std::string report = (dir.path() / "r.json").string();
    CommandResult r = RunFlickgoal("sim --scene 1 --seconds 6 --trace scenes --script " + script +
                                   " --report " + report);
    ASSERT_EQ(r.exitCode, 0) << r.err;
    ASSERT_NE(r.out.find(" info borders\n"), std::string::npos) << r.out;  // failed
    EXPECT_NE(r.out.find("5.017 trace scene load 1 level01\n"), std::string::npos)
        << r.out;  // retried
    Json j = Json::parse(ReadFile(report));
    for (const Json& o : j["outputs"]) EXPECT_EQ(o["kind"], "sound") << o;  // no store link
}

TEST(Sim, AClickNamesOneOfSeveralShownButtonsByItsPath) {
    TempDir dir;
    dir.Write("build.json", R"({"scenes": ["menu.json"]})");
    dir.Write("menu.json", R"({"objects": [{"name": "Screen",
        "components": [{"type": "InGameUi", "menu": "A"}],
        "children": [
            {"name": "A", "children": [{"name": "Twin", "components": [
                {"type": "Button", "rect": [0, 0, 100, 100], "onClick": "InGameUi.PlaybuttonPress"}]}]},
            {"name": "B", "children": [{"name": "Twin", "components": [
                {"type": "Button", "rect": [500, 0, 100, 100], "onClick": "InGameUi.moregames"}]}]}]}]})");
    std::string args = "sim --seconds 1 --scenes " + dir.path().string() + " --script ";
    CommandResult both = RunFlickgoal(args + dir.Write("both.txt", "0.5 click Twin\n").string());
    EXPECT_EQ(both.exitCode, 2);
    EXPECT_NE(
        both.err.find(
            "both.txt:1: 'Twin' names 2 shown buttons (Screen/A/Twin, Screen/B/Twin): name one "
            "by its path in scene menu\n"),
        std::string::npos)
        << both.err;

    std::string report = (dir.path() / "r.json").string();
    CommandResult one = RunFlickgoal(args + dir.Write("one.txt", "0.5 click B/Twin\n").string() +
                                     " --report " + report);
    ASSERT_EQ(one.exitCode, 0) << one.err;
    Json j = Json::parse(ReadFile(report));
    Json shown = Json::array();  // what the screen did, apart from its sounds
    for (const Json& o : j["outputs"])
        if (o["kind"] != "sound") shown.push_back(o);
    ASSERT_EQ(shown.size(), 1u);  // B's button, not A's
    EXPECT_EQ(shown[0]["kind"], "link");
    for (auto& o : j["objects"]) {
        if (o["name"] == "A") {
            EXPECT_TRUE(o["active"]);
        }
    }
}

struct TimedRun {
    std::string script;
    double seconds;
    double gameTime;  // at the end
};

class SimSeconds : public ::testing::TestWithParam<TimedRun> {};

// --seconds is game time; a scale below 1 ends the run once real time has passed the last
// event by as much.
TEST_P(SimSeconds, EndTheRunOnGameTimeOrOnTheRealTimeBound) {
    TempDir dir;
    std::string script = dir.Write("play.txt", GetParam().script + "0 key Space\n").string();
    std::string report = (dir.path() / "r.json").string();
    CommandResult r = RunFlickgoal("sim --seconds " + std::to_string(GetParam().seconds) +
                                   " --script " + script + " --report " + report);
    ASSERT_EQ(r.exitCode, 0) << r.err;
    EXPECT_NEAR(Json::parse(ReadFile(report))["time"].get<double>(), GetParam().gameTime, 1e-5);
}

INSTANTIATE_TEST_SUITE_P(Scales, SimSeconds,
                         ::testing::Values(TimedRun{"", 2, 2}, TimedRun{"0 timescale 100\n", 1, 1},
                                           TimedRun{"0 timescale 7\n", 2.5, 2.5},
                                           TimedRun{"0 timescale 0\n", 5, 0},
                                           TimedRun{"0 timescale 0.5\n", 4, 2},
                                           TimedRun{"0 timescale 0\n1 timescale 3\n", 3, 3}));

TEST(Sim, HelpDescribesTheCommands) {
    CommandResult top = RunFlickgoal("--help");
    EXPECT_EQ(top.exitCode, 0);
    for (const char* word : {"sim", "demo", "docs"})
        EXPECT_NE(top.out.find(word), std::string::npos) << word;
    CommandResult sim = RunFlickgoal("sim --help");
    EXPECT_EQ(sim.exitCode, 0);
    for (const char* option : {"--script", "--seconds", "--scene", "--settings", "--prefs",
                               "--seed", "--fps", "--report", "--scenes", "--trace"})
        EXPECT_NE(sim.out.find(option), std::string::npos) << option;
}

TEST(Sim, TheShippedDemoScoresAndTheReportShowsIt) {
    TempDir dir;
    std::string report = (dir.path() / "r.json").string();
    CommandResult r = RunFlickgoal("sim --scene 1 --seconds 8 --trace scenes --script " +
                                   Shipped("scenes/demo/level01.txt") + " --report " + report);
    ASSERT_EQ(r.exitCode, 0) << r.err;
    EXPECT_NE(r.out.find(" info up swipe here...\n"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find(" info levelcomplete\n"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("0.000 trace scene load 1 level01\n"), std::string::npos) << r.out;
    Json j = Json::parse(ReadFile(report));
    EXPECT_EQ(j["scene"], (Json{{"index", 1}, {"name", "level01"}}));
    EXPECT_NEAR(j["time"].get<double>(), 8.0, 1e-6);
    bool complete = false, sawScore = false;
    for (auto& o : j["objects"]) {
        if (o["name"] == "LevelComplete") complete = o["active"];
        if (o["name"] == "Score") sawScore = o["text"] == "SCORE 5";
        if (o["name"] == "Ball") {
            EXPECT_TRUE(o.contains("velocity"));
        }
    }
    EXPECT_TRUE(complete);
    EXPECT_TRUE(sawScore);
    EXPECT_EQ(j["config"]["NeedMenuAd"], "false");
    EXPECT_EQ(j["config"]["AddDelay"], 1.0);
    for (const char* member : {"prefs", "outputs", "log"})
        EXPECT_TRUE(j.contains(member)) << member;
}

TEST(Sim, TheSameScriptAndSeedGiveTheSameReport) {
    TempDir dir;
    std::string script =
        dir.Write("play.txt",
                  "1.0 click Play\n1.5 swipe 540 300 700 900 0.3\n3 swipe 500 400 400 1200 0.2\n"
                  "4 mouse-press 500 500\n4.5 mouse-move 560 520\n6 mouse-release 600 600\n")
            .string();
    std::string a = (dir.path() / "a.json").string(), b = (dir.path() / "b.json").string();
    std::string args = "sim --scene 1 --seconds 10 --seed 7 --script " + script + " --report ";
    ASSERT_EQ(RunFlickgoal(args + a).exitCode, 0);
    ASSERT_EQ(RunFlickgoal(args + b).exitCode, 0);
    EXPECT_EQ(ReadFile(a), ReadFile(b));
    EXPECT_GT(ReadFile(a).size(), 1000u);
}

// The shipped documents open the menu promotion; once the launch's two dialogs are answered it
// shows, and its close control leads to the first level.
TEST(Sim, TheLaunchGoesFromTheLoadingSceneToTheFirstLevel) {
    TempDir dir;
    CommandResult r = RunFlickgoal(
        "sim --seconds 1 --trace scenes --script " +
        dir.Write("close.txt", "0.2 dialog no\n0.4 dialog yes\n0.8 click PromotionClose\n")
            .string());
    ASSERT_EQ(r.exitCode, 0) << r.err;
    EXPECT_NE(r.out.find("0.000 trace scene load 0 loading\n"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("trace scene load 1 level01\n"), std::string::npos) << r.out;
}

// A script presses as a player would: the promotion's close control cannot be pressed while the
// launch's dialogs, asked before the promotion, are unanswered.
TEST(Sim, AClickOnAPromptThatWaitsInLineIsAnError) {
    TempDir dir;
    CommandResult r = RunFlickgoal("sim --seconds 1 --script " +
                                   dir.Write("close.txt", "0.8 click PromotionClose\n").string());
    EXPECT_EQ(r.exitCode, 2);
    EXPECT_NE(r.err.find("close.txt:1: 'PromotionClose' waits behind a prompt asked before it, not "
                         "yet answered (PromotionPanel/PromotionClose) in scene loading"),
              std::string::npos)
        << r.err;
}

}  // namespace
}  // namespace fg::test

namespace fg::test {
namespace {

TEST(Sim, TheHardestLevelTracesNavigationAndAnimationAndReportsTheCharacters) {
    TempDir dir;
    std::string report = (dir.path() / "r.json").string();
    CommandResult r = RunFlickgoal("sim --scene 8 --seconds 6 --trace nav,anim --script " +
                                   Shipped("scenes/demo/level08.txt") + " --report " + report);
    ASSERT_EQ(r.exitCode, 0) << r.err;
    EXPECT_NE(r.out.find(" trace nav destination Defender"), std::string::npos);
    EXPECT_NE(r.out.find(" trace nav stopped Defender"), std::string::npos);  // the collapse
    EXPECT_NE(r.out.find(" trace anim Defender3 Run true"), std::string::npos);
    EXPECT_NE(r.out.find(" trace anim Keeper goalkeeper true"), std::string::npos);
    EXPECT_NE(r.out.find(" trace anim Keeper disabled"), std::string::npos);
    Json j = Json::parse(ReadFile(report));
    int defenders = 0, ragdollParts = 0;
    for (auto& o : j["objects"]) {
        if (o.contains("animator") && o["name"].get<std::string>().starts_with("Defender")) {
            ++defenders;
            EXPECT_FALSE(o["animator"]["enabled"]);
            EXPECT_TRUE(o["animator"]["parameters"].contains("Run"));
        }
        if (o["name"] == "Pelvis" && o["kinematic"] == false) ++ragdollParts;
    }
    EXPECT_EQ(defenders, 5);     // collapsed, not yet removed
    EXPECT_GE(ragdollParts, 5);  // handed to physics
}

}  // namespace
}  // namespace fg::test
