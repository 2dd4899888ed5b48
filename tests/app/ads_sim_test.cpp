// Ads in `flickgoal sim`: the networks started from a script, the retry ad, rewarded videos
// watched and closed, the game in the background behind a full-screen ad, and repeatable reports.
#include <gtest/gtest.h>

#include <cmath>
#include <future>
#include <nlohmann/json.hpp>

#include "app/script_driver.h"
#include "tests/support/command.h"
#include "tests/support/headless.h"

namespace fg::test {
namespace {

using Json = nlohmann::ordered_json;

// From the launch (the loading scene holds ZuData) into level 1, the networks started, Play
// pressed and the ball flicked out of the pitch: the level-failed panel shows by 5 s.
constexpr const char* kFailLevelOne =
    "0.5 call ZuData.AdsIntlize\n"
    "0.5 call Ads_NewManger.InitIron\n"
    "0.5 call ZuData.InitUnityAds\n"
    "1.0 click Play\n"
    "1.5 swipe 540 300 1060 420 0.2\n";

struct AdRun {
    CommandResult result;
    Json report;
};

// The shipped settings offline (the per-game document is not there): the launch goes straight
// to level 1 and leaves the ad networks to the script.
std::string OfflineSettings(const TempDir& dir) {
    Json settings = Json::parse(ReadFile(std::string(FG_SOURCE_DIR) + "/settings/default.json"));
    std::string missing = "file://";  // one append: GCC 12 misjudges "literal" + string
    missing += (dir.path() / "missing.json").string();
    settings["gameDataUrl"] = missing;
    return dir.Write("settings.json", settings.dump()).string();
}

AdRun RunAds(const std::string& script, double seconds) {
    TempDir dir;
    std::string report = (dir.path() / "r.json").string();
    AdRun run;
    run.result = RunFlickgoal("sim --seconds " + std::to_string(seconds) + " --settings " +
                              OfflineSettings(dir) + " --script " +
                              dir.Write("play.txt", script).string() + " --report " + report);
    if (run.result.exitCode == 0) run.report = Json::parse(ReadFile(report));
    return run;
}

std::vector<Json> OutputsOf(const Json& report, const std::string& kind) {
    std::vector<Json> found;
    for (const Json& o : report["outputs"])
        if (o["kind"] == kind) found.push_back(o);
    return found;
}

std::vector<std::string> Toasts(const Json& report) {
    std::vector<std::string> texts;
    for (const Json& o : OutputsOf(report, "toast")) texts.push_back(o["text"]);
    return texts;
}

std::size_t LogIndex(const Json& report, const std::string& text, std::size_t from = 0) {
    const Json& log = report["log"];
    for (std::size_t i = from; i < log.size(); ++i)
        if (log[i]["text"] == text) return i;
    return std::string::npos;
}

struct RetryAd {
    std::string fills;    // script lines before the level
    std::string network;  // of the interstitial shown; empty: none
    std::string adUnit;
};

class RetryAdChain : public ::testing::TestWithParam<RetryAd> {};

// A retry schedules the retry ad a second into the new attempt: the Unity Ads default
// placement when it is ready, else the AdMob interstitial. While it shows the game is in the
// background; closing it brings the game back.
TEST_P(RetryAdChain, ShowsTheFirstNetworkThatHasOneAndPausesTheGameBehindIt) {
    const RetryAd& c = GetParam();
    std::string close = c.network.empty() ? "" : "8 ads close\n";
    AdRun run = RunAds(c.fills + kFailLevelOne + "5 click LevelFailed/Retry\n" + close, 9);
    ASSERT_EQ(run.result.exitCode, 0) << run.result.err;
    std::vector<Json> shown = OutputsOf(run.report, "interstitial");
    std::size_t paused = LogIndex(run.report, "OnApplicationPause isPaused=True");
    if (c.network.empty()) {
        EXPECT_TRUE(shown.empty()) << shown.front();
        EXPECT_EQ(paused, std::string::npos);
        return;
    }
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0]["network"], c.network);
    EXPECT_EQ(shown[0]["adUnit"], c.adUnit);
    EXPECT_NEAR(shown[0]["time"].get<double>(), 6.0, 0.05);  // the retry at 5, AddDelay_lf 1 s
    ASSERT_NE(paused, std::string::npos);
    EXPECT_NEAR(run.report["log"][paused]["time"].get<double>(), 6.0, 0.05);
    std::size_t resumed = LogIndex(run.report, "OnApplicationPause isPaused=False", paused);
    ASSERT_NE(resumed, std::string::npos);
    EXPECT_NEAR(run.report["log"][resumed]["time"].get<double>(), 8.0, 0.05);
}

INSTANTIATE_TEST_SUITE_P(Fills, RetryAdChain,
                         ::testing::Values(RetryAd{"", "UnityAds", "video"},
                                           RetryAd{"0 ads fill UnityAds interstitial no\n", "AdMob",
                                                   "ca-app-pub-3940256099942544/1033173712"},
                                           RetryAd{"0 ads latency UnityAds interstitial 30\n",
                                                   "AdMob",
                                                   "ca-app-pub-3940256099942544/1033173712"},
                                           RetryAd{"0 ads fill UnityAds interstitial no\n"
                                                   "0 ads fill AdMob interstitial no\n",
                                                   "", ""}));

// The app in the background behind the ad stays there when the host pauses it meanwhile,
// and when the ad closes while the host keeps it paused; it comes back with the host's resume.
TEST(AdsSim, AHostPauseDuringAnAdGoesToTheBackgroundOnce) {
    AdRun run = RunAds(std::string(kFailLevelOne) +
                           "5 click LevelFailed/Retry\n7 pause\n8 ads close\n8.5 resume\n",
                       9);
    ASSERT_EQ(run.result.exitCode, 0) << run.result.err;
    std::vector<std::string> pauses;
    for (const Json& l : run.report["log"]) {
        std::string text = l["text"];
        if (text.starts_with("OnApplicationPause"))
            pauses.push_back(std::to_string(int(std::round(l["time"].get<double>() * 10))) + " " +
                             text);
    }
    EXPECT_EQ(pauses, (std::vector<std::string>{"60 OnApplicationPause isPaused=True",
                                                "85 OnApplicationPause isPaused=False"}));
}

struct RewardedRun {
    std::string script;  // after the failed level
    std::string network;
    std::vector<std::string> toasts;
};

class RewardButton : public ::testing::TestWithParam<RewardedRun> {};

// The level-failed panel's reward button asks ironSource, then AdMob, for a rewarded video of
// coins; watched to the end it pays two toasts, closed early nothing.
TEST_P(RewardButton, PaysCoinsOnlyForAVideoWatchedToTheEnd) {
    const RewardedRun& c = GetParam();
    AdRun run = RunAds(std::string(kFailLevelOne) + "5 click RewardVideo\n" + c.script, 10);
    ASSERT_EQ(run.result.exitCode, 0) << run.result.err;
    std::vector<Json> shown = OutputsOf(run.report, "rewarded");
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0]["network"], c.network);
    EXPECT_EQ(Toasts(run.report), c.toasts);
    EXPECT_NE(LogIndex(run.report, "OnApplicationPause isPaused=False"), std::string::npos);
}

const std::vector<std::string> kCoins{"Reward Ad Done Coins_reward", "Coins_reward"};

INSTANTIATE_TEST_SUITE_P(
    Videos, RewardButton,
    ::testing::Values(RewardedRun{"6 ads watch\n7 ads close\n", "ironSource", kCoins},
                      RewardedRun{"6 ads close ironSource\n", "ironSource", {}},
                      RewardedRun{"0 ads fill ironSource rewarded no\n6 ads watch AdMob\n"
                                  "7 ads close\n",
                                  "AdMob", kCoins},
                      RewardedRun{
                          "0 ads fill ironSource rewarded no\n6 ads close\n", "AdMob", {}}));

TEST(AdsSim, TheToastsFollowOneAnotherInTheReport) {
    AdRun run = RunAds(std::string(kFailLevelOne) + "5 click RewardVideo\n6 ads watch\n", 10);
    ASSERT_EQ(run.result.exitCode, 0) << run.result.err;
    std::vector<Json> toasts = OutputsOf(run.report, "toast");
    ASSERT_EQ(toasts.size(), 2u);
    EXPECT_NEAR(toasts[1]["shownAt"].get<double>() - toasts[0]["shownAt"].get<double>(),
                toasts[0]["duration"].get<double>(), 1e-4);
}

TEST(AdsSim, TheSameAdScriptGivesByteIdenticalReportsAlsoFourAtOnce) {
    TempDir dir;
    std::string script =
        dir.Write("play.txt", std::string("0 ads latency AdMob rewarded 0.3\n") + kFailLevelOne +
                                  "5 click RewardVideo\n5.5 ads watch\n6 ads close\n"
                                  "6.5 click LevelFailed/Retry\n9 ads close\n")
            .string();
    std::string settings = OfflineSettings(dir);
    auto run = [&](int i) {
        std::string report = (dir.path() / std::to_string(i)).string() + ".json";
        CommandResult r = RunFlickgoal("sim --seconds 10 --seed 3 --settings " + settings +
                                       " --script " + script + " --report " + report);
        EXPECT_EQ(r.exitCode, 0) << r.err;
        return ReadFile(report);
    };
    const std::string first = run(0);
    EXPECT_EQ(run(1), first);
    std::vector<std::future<std::string>> parallel;
    for (int i = 2; i < 6; ++i) parallel.push_back(std::async(std::launch::async, run, i));
    for (auto& f : parallel) EXPECT_EQ(f.get(), first);
    Json j = Json::parse(first);
    EXPECT_EQ(OutputsOf(j, "toast").size(), 2u);
    EXPECT_EQ(OutputsOf(j, "interstitial").size(), 1u);
}

// No scene of the game opens a dialog yet: the test opens one as the install gift would.
TEST(AdsSim, TheDialogVerbPressesAButtonOfTheOpenDialog) {
    for (bool yes : {true, false}) {
        HeadlessGame game(R"({"objects": []})");
        auto dialog = game.session().sdks().android().CreateDialog(
            {"A gift", "Install the game?", "Sure", "Later"});
        ScriptDriver driver(game.session(),
                            Script::Parse(yes ? "0.5 dialog yes\n" : "0.5 dialog no\n", "t", 10));
        for (int i = 0; i < 6; ++i) driver.Frame();
        EXPECT_FALSE(game.session().sdks().VisibleDialog());
        Json pressed;
        for (const Output& o : game.session().outputs().all())
            if (o.kind == "dialog" && o.members.size() == 2)
                pressed = std::get<std::string>(o.members[1].second);
        EXPECT_EQ(pressed, yes ? "Sure" : "Later");
    }
}

}  // namespace
}  // namespace fg::test
