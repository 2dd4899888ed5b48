// A real HTTPS server on 127.0.0.1 (tests/servers/http_test_server.py), started and stopped by a
// test, serving the files of a folder and the misbehaving replies its routes name.
#pragma once

#include <filesystem>
#include <string>

#include "tests/servers/smtp_server.h"
#include "tests/support/server_process.h"

namespace fg::test {

class HttpsTestServer {
public:
    // Serves the files of `root` with the certificate `certificate` of `certs` ("trusted",
    // "stranger", "wronghost").
    HttpsTestServer(const TestCertificates& certs, const std::filesystem::path& root,
                    const std::string& certificate = "trusted");

    int port() const { return mProcess.port(); }
    // "https://127.0.0.1:PORT" followed by `path` ("/files/game.json").
    std::string url(const std::string& path) const;

private:
    ServerProcess mProcess;
};

}  // namespace fg::test
