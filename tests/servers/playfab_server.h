// The cloud service's stand-in on 127.0.0.1 (tests/servers/playfab_test_server.py), started and
// stopped by a test: the five Client API calls over a store in memory, each request checked and
// kept in requests().
#pragma once

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "tests/servers/smtp_server.h"
#include "tests/support/headless.h"
#include "tests/support/server_process.h"

namespace fg::test {

class PlayFabTestServer {
public:
    // Accepts logins for the title `titleId` only.
    PlayFabTestServer(const TestCertificates& certs, const std::string& titleId);

    // The API address with the modes of the script ("slow-2", "titledata-NAME"), for the
    // playfab.apiUrl setting.
    std::string apiUrl(const std::string& modes = "") const;
    // A title-data map the mode "titledata-NAME" serves.
    void ServeTitleData(const std::string& name, const nlohmann::json& data) const;
    // The bytes the mode "reply-NAME" answers, as they are.
    void ServeReply(const std::string& name, const std::string& bytes) const;
    // The requests so far, in order: {"api", "path", "body", "ticket"}.
    std::vector<nlohmann::json> requests() const;

private:
    TempDir mRoot;
    ServerProcess mProcess;
};

}  // namespace fg::test
