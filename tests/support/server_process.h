// A test server run as a Python script on 127.0.0.1: started by a test, it prints "port N" on
// its first line once it listens, and stops at the end of its input, when this object goes.
#pragma once

#include <sys/types.h>

#include <string>
#include <vector>

namespace fg::test {

class ServerProcess {
public:
    // Runs /usr/bin/python3 with `args` (the script first); throws, naming `what`, when it
    // does not start or its first line is not "port N".
    ServerProcess(const std::vector<std::string>& args, const std::string& what);
    ~ServerProcess();
    ServerProcess(const ServerProcess&) = delete;
    ServerProcess& operator=(const ServerProcess&) = delete;

    int port() const { return mPort; }

private:
    pid_t mPid = -1;
    int mStdin = -1;
    int mPort = 0;
};

}  // namespace fg::test
