/*
 * Runs the Python server script as a child process, with certificate, key and folder as its
 * arguments, and builds URLs from that process's port.
 */
#include "tests/servers/http_server.h"

namespace fg::test {

namespace {
const std::string kScript = std::string(FG_SOURCE_DIR) + "/tests/servers/http_test_server.py";
}  // namespace

HttpsTestServer::HttpsTestServer(const TestCertificates& certs, const std::filesystem::path& root,
                                 const std::string& certificate)
    : mProcess({kScript, "--cert", certs.file(certificate + ".crt").string(), "--key",
                certs.file(certificate + ".key").string(), "--root", root.string()},
               "the test HTTPS server") {}

// The path is appended as it is, so it needs its leading slash.
std::string HttpsTestServer::url(const std::string& path) const {
    return "https://127.0.0.1:" + std::to_string(port()) + path;
}

}  // namespace fg::test
