// The headless flickgoal loads no windowing, OpenGL or audio library, neither by linking one nor
// at run time; the window host's binary, which `flickgoal play` runs, is the one that does.
// Neither links libcurl and its TLS libraries: they are loaded by the first transfer. The headless
// one links no libsystemd either (the first desktop notification sent over a bus loads it); the
// window host's gets it through SDL2's PulseAudio.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <string>
#include <vector>

#include "tests/support/command.h"

namespace fg::test {
namespace {

const std::vector<std::string> kWindowLibraries = {
    "libSDL2", "libGL", "libEGL", "libX11", "libxcb", "libwayland", "libpulse", "libasound"};

const std::vector<std::string> kNetworkLibraries = {"libcurl", "libssl", "libnghttp2"};

const std::vector<std::string> kBusLibraries = {"libsystemd"};

std::vector<std::string> LibrariesIn(const std::string& text,
                                     const std::vector<std::string>& libraries) {
    std::vector<std::string> found;
    for (const std::string& lib : libraries)
        if (text.find(lib) != std::string::npos) found.push_back(lib);
    return found;
}

std::vector<std::string> WindowLibrariesIn(const std::string& text) {
    return LibrariesIn(text, kWindowLibraries);
}

TEST(HeadlessBinary, LinksNoWindowLibraryWhereTheWindowHostDoes) {
    struct Case {
        const char* binary;
        bool window;
    };
    for (Case c : {Case{FG_FLICKGOAL_BIN, false}, Case{FG_WINDOW_BIN, true}}) {
        CommandResult ldd = RunShell(std::string("ldd ") + c.binary);
        ASSERT_EQ(ldd.exitCode, 0) << ldd.err;
        std::vector<std::string> found = WindowLibrariesIn(ldd.out);
        if (c.window) {
            EXPECT_FALSE(found.empty()) << c.binary << ":\n" << ldd.out;
        } else {
            EXPECT_EQ(found, std::vector<std::string>{}) << c.binary << ":\n" << ldd.out;
            EXPECT_EQ(LibrariesIn(ldd.out, kBusLibraries), std::vector<std::string>{}) << ldd.out;
        }
        EXPECT_EQ(LibrariesIn(ldd.out, kNetworkLibraries), std::vector<std::string>{})
            << c.binary << ":\n"
            << ldd.out;
    }
}

// A `flickgoal sim` of level 8, looked at once its first lines are out (the game is running):
// its traces fill the pipe that is no longer read, so it waits there until it is ended.
const std::string kLevel8Script = std::string(FG_SOURCE_DIR) + "/scenes/demo/level08.txt";

// Level 8 fetches nothing and sends no desktop notification, so it maps no network or bus
// library either.
TEST(HeadlessBinary, ARunningSimMapsNoWindowNetworkOrBusLibrary) {
    int pipeFds[2];
    ASSERT_EQ(pipe(pipeFds), 0);
    pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
        dup2(pipeFds[1], STDOUT_FILENO);
        close(pipeFds[0]);
        close(pipeFds[1]);
        execl(FG_FLICKGOAL_BIN, FG_FLICKGOAL_BIN, "sim", "--scene", "8", "--seconds", "600",
              "--trace", "forces,calls,nav,anim", "--script", kLevel8Script.c_str(),
              static_cast<char*>(nullptr));
        _exit(127);
    }
    close(pipeFds[1]);
    FILE* out = fdopen(pipeFds[0], "r");
    char line[512];
    bool running = std::fgets(line, sizeof line, out) != nullptr;
    std::string maps = ReadFile("/proc/" + std::to_string(pid) + "/maps");
    kill(pid, SIGKILL);
    waitpid(pid, nullptr, 0);
    std::fclose(out);
    ASSERT_TRUE(running) << "the sim printed nothing";
    ASSERT_NE(maps.find("libc.so"), std::string::npos) << maps;  // the maps were read
    EXPECT_EQ(WindowLibrariesIn(maps), std::vector<std::string>{}) << maps;
    EXPECT_EQ(LibrariesIn(maps, kNetworkLibraries), std::vector<std::string>{}) << maps;
    EXPECT_EQ(LibrariesIn(maps, kBusLibraries), std::vector<std::string>{}) << maps;
}

}  // namespace
}  // namespace fg::test
