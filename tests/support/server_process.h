// Processes that tests start: servers and buses on 127.0.0.1 or a private socket, each with its
// standard input and output on pipes, started by a test and stopped when the object goes.
#pragma once

#include <sys/types.h>

#include <string>
#include <vector>

namespace fg::test {

class ChildProcess {
public:
    enum class Stop {
        CloseInput,  // the child ends by itself at the end of its input
        Terminate,   // the child is sent SIGTERM (its input closed first)
    };
    // Runs `argv` (argv[0] the program's path) with the environment `env` (none given: this
    // process's own) and reads the first line it prints; throws, naming `what`, when it
    // cannot start.
    ChildProcess(std::vector<std::string> argv, const std::string& what, Stop stop,
                 std::vector<std::string> env = {});
    // Stops the child as `stop` says and waits for it.
    ~ChildProcess();
    ChildProcess(const ChildProcess&) = delete;
    ChildProcess& operator=(const ChildProcess&) = delete;

    const std::string& firstLine() const { return mFirstLine; }

private:
    pid_t mPid = -1;
    int mStdin = -1;
    Stop mStop;
    std::string mFirstLine;
};

// A test server run as a Python script: it prints "port N" on its first line once it listens,
// and stops at the end of its input.
class ServerProcess {
public:
    // Runs /usr/bin/python3 with `args` (the script first); throws, naming `what`, when it
    // does not start or its first line is not "port N".
    ServerProcess(const std::vector<std::string>& args, const std::string& what);

    int port() const { return mPort; }

private:
    ChildProcess mChild;
    int mPort = 0;
};

}  // namespace fg::test
