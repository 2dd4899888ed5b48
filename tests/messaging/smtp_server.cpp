#include "tests/messaging/smtp_server.h"

#include <netinet/in.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <nlohmann/json.hpp>

#include "tests/support/command.h"

extern char** environ;

namespace fg::test {

namespace {
const std::string kScript = std::string(FG_SOURCE_DIR) + "/tests/messaging/smtp_test_server.py";
const char* const kPython = "/usr/bin/python3";

std::string ReadLine(int fd) {
    std::string line;
    char c;
    while (::read(fd, &c, 1) == 1 && c != '\n') line += c;
    return line;
}
}  // namespace

TestCertificates::TestCertificates() {
    std::string command = std::string(kPython) + " " + kScript + " certs " + mDir.path().string();
    if (std::system(command.c_str()) != 0) ADD_FAILURE() << "could not make certificates";
}

SmtpTestServer::SmtpTestServer(const TestCertificates& certs, ServerOptions o) {
    std::vector<std::string> args{kPython, kScript, "serve", "--out", mOut.path().string()};
    if (!o.certificate.empty()) {
        args.insert(args.end(), {"--cert", certs.file(o.certificate + ".crt").string(), "--key",
                                 certs.file(o.certificate + ".key").string()});
    }
    args.insert(args.end(), {"--user", o.user, "--password", o.password});
    if (o.hang) args.push_back("--hang");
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
        throw std::runtime_error("the test SMTP server did not start: '" + line + "'");
}

SmtpTestServer::~SmtpTestServer() {
    ::close(mStdin);  // the server stops at the end of its input
    int status = 0;
    ::waitpid(mPid, &status, 0);
}

std::vector<ReceivedMail> SmtpTestServer::Mails() const {
    std::vector<ReceivedMail> mails;
    for (int n = 1;; ++n) {
        auto file = mOut.path() / ("mail-" + std::to_string(n) + ".json");
        if (!std::filesystem::exists(file)) break;
        auto j = nlohmann::json::parse(ReadFile(file.string()));
        mails.push_back({j["from"], j["to"], j["content"]});
    }
    return mails;
}

std::vector<bool> SmtpTestServer::Logins() const {
    std::vector<bool> logins;
    std::ifstream in(mOut.path() / "auth.jsonl");
    for (std::string line; std::getline(in, line);)
        logins.push_back(nlohmann::json::parse(line)["success"].get<bool>());
    return logins;
}

int ClosedPort() {
    int s = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ::bind(s, reinterpret_cast<sockaddr*>(&a), sizeof a);
    socklen_t len = sizeof a;
    ::getsockname(s, reinterpret_cast<sockaddr*>(&a), &len);
    ::close(s);  // bound, never listening: connections are refused
    return ntohs(a.sin_port);
}

std::string Header(const ReceivedMail& mail, const std::string& name) {
    std::string head = mail.content.substr(0, mail.content.find("\r\n\r\n"));
    std::string key = "\r\n" + name + ": ";
    auto at = ("\r\n" + head).find(key);
    if (at == std::string::npos) return {};
    std::string rest = ("\r\n" + head).substr(at + key.size());
    return rest.substr(0, rest.find("\r\n"));
}

std::string Body(const ReceivedMail& mail) {
    auto at = mail.content.find("\r\n\r\n");
    return at == std::string::npos ? "" : mail.content.substr(at + 4);
}

}  // namespace fg::test
