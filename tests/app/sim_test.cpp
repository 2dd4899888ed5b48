// `flickgoal sim` as the tests outside the code use it: options, errors, log lines and report.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "tests/support/command.h"
#include "tests/support/headless.h"

namespace fg::test {
namespace {

using Json = nlohmann::ordered_json;

std::string Shipped(const std::string& relative) { return std::string(FG_SOURCE_DIR) + "/" + relative; }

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
        BadRun{"--bogus", "", "--bogus"},
        BadRun{"--fps x", "", "--fps"},
        BadRun{"--scene 99", "", "--scene: no scene with build index 99"},
        BadRun{"--trace forces,sparks", "", "--trace: unknown kind 'sparks'"},
        BadRun{"", "0.5 press 1 2\n1.0 jump 3 4\n", "play.txt:2: unknown verb 'jump'"},
        BadRun{"", "# comment\n\n0.5 press 1\n", "play.txt:3: expected 'press X Y'"},
        BadRun{"", "0.5 move 1 y\n", "play.txt:1: 'y' is not a number"},
        BadRun{"", "0.5 key Tab\n", "play.txt:1: unknown key 'Tab'"},
        BadRun{"", "0.5 axis Sideways 1\n", "play.txt:1: unknown axis 'Sideways'"},
        BadRun{"", "-1 key Space\n", "play.txt:1: a time -1 is out of range (0 to 1000000)"},
        BadRun{"--scene 1", "0.5 click Nothing\n", "play.txt:1: no object named 'Nothing' in scene level01"}));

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
    EXPECT_NE(bad.err.find("setting 'screenWidth' has the wrong type"), std::string::npos) << bad.err;
}

TEST(Sim, HelpDescribesTheCommands) {
    CommandResult top = RunFlickgoal("--help");
    EXPECT_EQ(top.exitCode, 0);
    for (const char* word : {"sim", "demo", "docs"}) EXPECT_NE(top.out.find(word), std::string::npos) << word;
    CommandResult sim = RunFlickgoal("sim --help");
    EXPECT_EQ(sim.exitCode, 0);
    for (const char* option : {"--script", "--seconds", "--scene", "--settings", "--prefs", "--seed",
                               "--fps", "--report", "--scenes", "--trace"})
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
    for (const char* member : {"prefs", "outputs", "log"}) EXPECT_TRUE(j.contains(member)) << member;
}

TEST(Sim, TheSameScriptAndSeedGiveTheSameReport) {
    TempDir dir;
    std::string script = dir.Write("play.txt",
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

TEST(Sim, TheLaunchGoesFromTheLoadingSceneToTheFirstLevel) {
    CommandResult r = RunFlickgoal("sim --seconds 1 --trace scenes");
    ASSERT_EQ(r.exitCode, 0) << r.err;
    EXPECT_NE(r.out.find("0.000 trace scene load 0 loading\n"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("trace scene load 1 level01\n"), std::string::npos) << r.out;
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
    EXPECT_EQ(defenders, 5);      // collapsed, not yet removed
    EXPECT_GE(ragdollParts, 5);   // handed to physics
}

}  // namespace
}  // namespace fg::test
