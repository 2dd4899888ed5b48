#include "tests/servers/smtp_server.h"

#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <nlohmann/json.hpp>

#include "tests/support/command.h"

namespace fg::test {

namespace {
const std::string kScript = std::string(FG_SOURCE_DIR) + "/tests/servers/smtp_test_server.py";
const char* const kPython = "/usr/bin/python3";
}  // namespace

TestCertificates::TestCertificates() {
    std::string command = std::string(kPython) + " " + kScript + " certs " + mDir.path().string();
    if (std::system(command.c_str()) != 0) ADD_FAILURE() << "could not make certificates";
}

namespace {
std::vector<std::string> ServeArguments(const std::string& out, const TestCertificates& certs,
                                        const ServerOptions& o) {
    std::vector<std::string> args{kScript, "serve", "--out", out};
    if (!o.certificate.empty()) {
        args.insert(args.end(), {"--cert", certs.file(o.certificate + ".crt").string(), "--key",
                                 certs.file(o.certificate + ".key").string()});
    }
    args.insert(args.end(), {"--user", o.user, "--password", o.password});
    if (o.hang) args.push_back("--hang");
    return args;
}
}  // namespace

SmtpTestServer::SmtpTestServer(const TestCertificates& certs, ServerOptions o)
    : mProcess(ServeArguments(mOut.path().string(), certs, o), "the test SMTP server") {}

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
