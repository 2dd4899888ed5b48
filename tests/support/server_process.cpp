#include "tests/support/server_process.h"

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <stdexcept>

extern char** environ;

namespace fg::test {

namespace {
const char* const kPython = "/usr/bin/python3";

std::string ReadLine(int fd) {
    std::string line;
    char c;
    while (::read(fd, &c, 1) == 1 && c != '\n') line += c;
    return line;
}
}  // namespace

ServerProcess::ServerProcess(const std::vector<std::string>& args, const std::string& what) {
    std::vector<std::string> all{kPython};
    all.insert(all.end(), args.begin(), args.end());
    std::vector<char*> argv;
    for (auto& a : all) argv.push_back(a.data());
    argv.push_back(nullptr);

    int in[2], out[2];
    if (::pipe(in) != 0 || ::pipe(out) != 0) throw std::runtime_error("pipe failed for " + what);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, in[0], 0);
    posix_spawn_file_actions_adddup2(&actions, out[1], 1);
    posix_spawn_file_actions_addclose(&actions, in[1]);
    posix_spawn_file_actions_addclose(&actions, out[0]);
    int spawned = posix_spawn(&mPid, kPython, &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    ::close(in[0]);
    ::close(out[1]);
    mStdin = in[1];
    if (spawned != 0) {
        ::close(out[0]);
        throw std::runtime_error("could not start " + what);
    }
    std::string line = ReadLine(out[0]);
    ::close(out[0]);
    if (std::sscanf(line.c_str(), "port %d", &mPort) != 1)
        throw std::runtime_error(what + " did not start: '" + line + "'");
}

ServerProcess::~ServerProcess() {
    ::close(mStdin);
    int status = 0;
    ::waitpid(mPid, &status, 0);
}

}  // namespace fg::test
