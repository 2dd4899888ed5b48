// Every shipped level can be won: its script in scenes/demo scores through `flickgoal sim`.
#include <gtest/gtest.h>

#include <filesystem>
#include <nlohmann/json.hpp>

#include "tests/support/command.h"
#include "tests/support/headless.h"

namespace fg::test {
namespace {

using Json = nlohmann::ordered_json;

// The first object with the name decides, and a name absent from the report counts as not shown.
bool PanelShown(const Json& report, const std::string& name) {
    for (auto& o : report["objects"])
        if (o["name"] == name) return o["active"];
    return false;
}

TEST(ShippedLevels, EachLevelIsWonByItsScript) {
    std::string scenes = std::string(FG_SOURCE_DIR) + "/scenes";
    Json build = Json::parse(ReadFile(scenes + "/build.json"));
    // Besides asking for a minimum of levels, this keeps the loop below from passing without
    // having played anything.
    ASSERT_GE(build["scenes"].size(), 4u) << "the loading scene and at least three levels";
    TempDir dir;
    // Index 0 is the loading scene, which has no winning script.
    for (std::size_t index = 1; index < build["scenes"].size(); ++index) {
        // The file's stem links the scene to its script: level08.json is played with
        // demo/level08.txt.
        std::string name = std::filesystem::path(build["scenes"][index].get<std::string>()).stem();
        std::string script = scenes + "/demo/" + name + ".txt";
        ASSERT_TRUE(std::filesystem::exists(script)) << "no winning script for " << name;
        std::string report = (dir.path() / (name + ".json")).string();
        CommandResult r = RunFlickgoal("sim --scene " + std::to_string(index) +
                                       " --seconds 8 --script " + script + " --report " + report);
        // Exit code 0 only says that the simulation ran; whether the level was won is read from
        // the panels in the report.
        ASSERT_EQ(r.exitCode, 0) << r.err;
        Json j = Json::parse(ReadFile(report));
        EXPECT_TRUE(PanelShown(j, "LevelComplete")) << name << " was not won:\n" << r.out;
        EXPECT_FALSE(PanelShown(j, "LevelFailed")) << name;
    }
}

TEST(ShippedLevels, AWildFlickLeavesThePitch) {
    TempDir dir;
    // The flick covers 1400 px in 0.15 s, straight up the screen.
    auto script = dir.Write("wild.txt", "1.0 click Play\n1.5 swipe 540 300 540 1700 0.15\n");
    CommandResult r = RunFlickgoal("sim --scene 1 --seconds 8 --script " + script.string());
    ASSERT_EQ(r.exitCode, 0) << r.err;
    EXPECT_NE(r.out.find(" info borders\n"), std::string::npos) << r.out;
    // Leaving the pitch must also rule out a win for the rest of the 8 seconds.
    EXPECT_EQ(r.out.find("levelcomplete"), std::string::npos) << r.out;
}

}  // namespace
}  // namespace fg::test
