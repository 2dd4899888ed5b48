// `cmake --install` into a temporary prefix: the layout, the installed game playing a level from
// another folder once the prefix has moved, the data folder's override, and no path of the
// source or build tree in the installed binaries.
#include <gtest/gtest.h>

#include <filesystem>
#include <nlohmann/json.hpp>
#include <string>

#include "tests/support/command.h"
#include "tests/support/headless.h"

namespace fg::test {
namespace {

using Json = nlohmann::json;
namespace fs = std::filesystem;

// The build tree installed under a temporary folder, then moved: an installed game that finds
// its data from where it was put there would fail once the prefix is elsewhere.
class Installed : public ::testing::Test {
protected:
    void SetUp() override {
        fs::path first = mDir.path() / "installed";
        CommandResult install = RunShell(std::string(FG_CMAKE) + " --install " + FG_BUILD_DIR +
                                         " --prefix " + first.string());
        ASSERT_EQ(install.exitCode, 0) << install.out << install.err;
        mPrefix = mDir.path() / "moved";
        fs::rename(first, mPrefix);
        fs::create_directories(mElsewhere);
    }
    // `args` for the installed flickgoal, run from a folder of its own, with no data override.
    CommandResult Run(const std::string& args, const std::string& env = "") {
        return RunShell("cd " + mElsewhere.string() + " && env -u FLICKGOAL_DATA_DIR " + env + " " +
                        (mPrefix / "bin" / "flickgoal").string() + " " + args);
    }

    TempDir mDir;
    fs::path mPrefix;
    fs::path mElsewhere = mDir.path() / "elsewhere";
};

TEST_F(Installed, PutsTheGameUnderBinAndItsDataUnderShare) {
    for (const char* file :
         {"bin/flickgoal", "bin/flickgoal-window", "share/flickgoal/scenes/build.json",
          "share/flickgoal/scenes/level08.json", "share/flickgoal/scenes/prefabs",
          "share/flickgoal/scenes/demo/level01.txt", "share/flickgoal/settings/default.json",
          "share/flickgoal/docs/scenes.md", "share/applications/com.flickgoal.game.desktop",
          "share/icons/hicolor/scalable/apps/flickgoal.svg"})
        EXPECT_TRUE(fs::exists(mPrefix / file)) << file;
    // The desktop entry starts the installed command and names the installed icon; the bus
    // starts the same command by the entry's name (the game's notifications name the entry),
    // by its path where it was installed (a bus needs an absolute one).
    std::string entry =
        ReadFile((mPrefix / "share/applications/com.flickgoal.game.desktop").string());
    for (const char* line :
         {"[Desktop Entry]\n", "\nType=Application\n", "\nExec=flickgoal play\n",
          "\nIcon=flickgoal\n", "\nCategories=Game;SportsGame;\n", "\nDBusActivatable=true\n"})
        EXPECT_NE(entry.find(line), std::string::npos) << line << " in\n" << entry;
    std::string service =
        ReadFile((mPrefix / "share/dbus-1/services/com.flickgoal.game.service").string());
    EXPECT_EQ(service, "[D-BUS Service]\nName=com.flickgoal.game\nExec=" +
                           (mDir.path() / "installed/bin/flickgoal").string() + " play\n");
}

TEST_F(Installed, PlaysALevelFromAnotherFolderAfterThePrefixMoved) {
    std::string report = (mElsewhere / "r.json").string();
    CommandResult r = Run("sim --scene 1 --seconds 8 --report r.json --script " +
                          (mPrefix / "share/flickgoal/scenes/demo/level01.txt").string());
    ASSERT_EQ(r.exitCode, 0) << r.err;
    Json j = Json::parse(ReadFile(report));
    EXPECT_EQ(j["scene"]["name"], "level01");
    bool complete = false, scored = false;
    for (const Json& o : j["objects"]) {
        if (o["name"] == "LevelComplete") complete = o["active"];
        if (o["name"] == "Score") scored = o["text"] == "SCORE 5";
    }
    EXPECT_TRUE(complete && scored) << r.out;

    CommandResult demo = Run("demo");  // its script is found in the data folder too
    ASSERT_EQ(demo.exitCode, 0) << demo.err;
    EXPECT_NE(demo.out.find("result: level01: level complete, SCORE 5\n"), std::string::npos)
        << demo.out;
}

TEST_F(Installed, TheDataFolderVariableTakesPrecedence) {
    fs::path empty = mDir.path() / "no data";
    fs::create_directories(empty);
    CommandResult r = Run("sim --seconds 0", "FLICKGOAL_DATA_DIR='" + empty.string() + "'");
    EXPECT_EQ(r.exitCode, 2);
    EXPECT_EQ(r.err.rfind("flickgoal sim: " + empty.string() + "/", 0), 0u) << r.err;
}

TEST_F(Installed, TheBinariesHoldNoPathOfTheSourceOrBuildTree) {
#ifdef FG_SANITIZED
    GTEST_SKIP() << "a sanitizer build keeps its source files' paths for its reports";
#endif
    if (RunShell("command -v strings").exitCode != 0) GTEST_SKIP() << "strings is not installed";
    for (const char* binary : {"bin/flickgoal", "bin/flickgoal-window"})
        for (const char* tree : {FG_SOURCE_DIR, FG_BUILD_DIR}) {
            CommandResult r = RunShell("strings -a " + (mPrefix / binary).string() +
                                       " | grep -F -m 3 '" + tree + "'");
            EXPECT_EQ(r.out, "") << binary << " holds " << tree;
            EXPECT_EQ(r.exitCode, 1) << binary << ": " << r.err;  // grep: nothing found
        }
}

}  // namespace
}  // namespace fg::test
