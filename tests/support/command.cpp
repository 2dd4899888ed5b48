#include "tests/support/command.h"

#include <sys/wait.h>

#include <cstdlib>
#include <fstream>
#include <sstream>

#include "tests/support/headless.h"

namespace fg::test {

std::string ReadFile(const std::string& path) {
    std::ifstream in(path);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

CommandResult RunFlickgoal(const std::string& args) {
    return RunShell(std::string(FG_FLICKGOAL_BIN) + " " + args);
}

CommandResult RunShell(const std::string& command) {
    TempDir dir;
    std::string out = (dir.path() / "out").string(), err = (dir.path() / "err").string();
    std::string redirected = "{ " + command + "; } >" + out + " 2>" + err;
    int status = std::system(redirected.c_str());
    CommandResult r;
    r.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    r.out = ReadFile(out);
    r.err = ReadFile(err);
    return r;
}

}  // namespace fg::test
