#include "tests/support/server_process.h"

#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <stdexcept>

extern char** environ;

namespace fg::test {

namespace {
std::string ReadLine(int fd) {
    std::string line;
    char c;
    while (::read(fd, &c, 1) == 1 && c != '\n') line += c;
    return line;
}

std::vector<char*> Pointers(std::vector<std::string>& texts) {
    std::vector<char*> pointers;
    for (auto& t : texts) pointers.push_back(t.data());
    pointers.push_back(nullptr);
    return pointers;
}

std::vector<std::string> WithPython(const std::vector<std::string>& args) {
    std::vector<std::string> all{"/usr/bin/python3"};
    all.insert(all.end(), args.begin(), args.end());
    return all;
}
}  // namespace

ChildProcess::ChildProcess(std::vector<std::string> argv, const std::string& what, Stop stop,
                           std::vector<std::string> env)
    : mStop(stop) {
    std::vector<char*> args = Pointers(argv);
    std::vector<char*> envp = Pointers(env);
    int in[2], out[2];
    if (::pipe(in) != 0 || ::pipe(out) != 0) throw std::runtime_error("pipe failed for " + what);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, in[0], 0);
    posix_spawn_file_actions_adddup2(&actions, out[1], 1);
    posix_spawn_file_actions_addclose(&actions, in[1]);
    posix_spawn_file_actions_addclose(&actions, out[0]);
    int spawned = posix_spawn(&mPid, args[0], &actions, nullptr, args.data(),
                              env.empty() ? environ : envp.data());
    posix_spawn_file_actions_destroy(&actions);
    ::close(in[0]);
    ::close(out[1]);
    mStdin = in[1];
    if (spawned != 0) {
        ::close(out[0]);
        ::close(mStdin);
        throw std::runtime_error("could not start " + what);
    }
    mFirstLine = ReadLine(out[0]);
    ::close(out[0]);
}

ChildProcess::~ChildProcess() {
    ::close(mStdin);
    if (mStop == Stop::Terminate) ::kill(mPid, SIGTERM);
    int status = 0;
    ::waitpid(mPid, &status, 0);
}

ServerProcess::ServerProcess(const std::vector<std::string>& args, const std::string& what)
    : mChild(WithPython(args), what, ChildProcess::Stop::CloseInput) {
    if (std::sscanf(mChild.firstLine().c_str(), "port %d", &mPort) != 1)
        throw std::runtime_error(what + " did not start: '" + mChild.firstLine() + "'");
}

}  // namespace fg::test
