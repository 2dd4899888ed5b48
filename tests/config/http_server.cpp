#include "tests/config/http_server.h"

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <stdexcept>
#include <vector>

extern char** environ;

namespace fg::test {

namespace {
const std::string kScript = std::string(FG_SOURCE_DIR) + "/tests/config/http_test_server.py";
const char* const kPython = "/usr/bin/python3";

std::string ReadLine(int fd) {
    std::string line;
    char c;
    while (::read(fd, &c, 1) == 1 && c != '\n') line += c;
    return line;
}
}  // namespace

HttpsTestServer::HttpsTestServer(const TestCertificates& certs, const std::filesystem::path& root,
                                 const std::string& certificate) {
    std::vector<std::string> args{kPython,  kScript,
                                  "--cert", certs.file(certificate + ".crt").string(),
                                  "--key",  certs.file(certificate + ".key").string(),
                                  "--root", root.string()};
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);

    int in[2], out[2];
    if (::pipe(in) != 0 || ::pipe(out) != 0) throw std::runtime_error("pipe failed");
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
    if (spawned != 0) throw std::runtime_error("could not start " + kScript);
    std::string line = ReadLine(out[0]);
    ::close(out[0]);
    if (std::sscanf(line.c_str(), "port %d", &mPort) != 1)
        throw std::runtime_error("the test HTTPS server did not start: '" + line + "'");
}

HttpsTestServer::~HttpsTestServer() {
    ::close(mStdin);  // the server stops at the end of its input
    int status = 0;
    ::waitpid(mPid, &status, 0);
}

std::string HttpsTestServer::url(const std::string& path) const {
    return "https://127.0.0.1:" + std::to_string(mPort) + path;
}

}  // namespace fg::test
