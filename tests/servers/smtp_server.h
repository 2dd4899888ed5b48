// A real mail submission server on 127.0.0.1 (tests/servers/smtp_test_server.py, aiosmtpd),
// started and stopped by a test, and the certificates it serves, made by openssl for the test.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "tests/support/headless.h"
#include "tests/support/server_process.h"

namespace fg::test {

// ca.crt, other-ca.crt and the server certificates trusted, stranger and wronghost (.crt, .key).
class TestCertificates {
public:
    TestCertificates();
    std::filesystem::path file(const std::string& name) const { return mDir.path() / name; }

private:
    TempDir mDir;
};

struct ServerOptions {
    std::string certificate;  // "trusted", "stranger", "wronghost"; empty: no STARTTLS at all
    std::string user, password;
    bool hang = false;  // accepts and never answers
};

struct ReceivedMail {
    std::string from;
    std::vector<std::string> to;
    std::string content;  // as received, CRLF line ends
};

class SmtpTestServer {
public:
    SmtpTestServer(const TestCertificates& certs, ServerOptions options);
    int port() const { return mProcess.port(); }
    std::vector<ReceivedMail> Mails() const;
    // The AUTH attempts: true for each that succeeded.
    std::vector<bool> Logins() const;

private:
    TempDir mOut;
    ServerProcess mProcess;
};

// A port on 127.0.0.1 on which nothing listens.
int ClosedPort();

// The header field of a received mail ("Subject"), or empty.
std::string Header(const ReceivedMail& mail, const std::string& name);
// The body of a received mail, after the blank line.
std::string Body(const ReceivedMail& mail);

}  // namespace fg::test
