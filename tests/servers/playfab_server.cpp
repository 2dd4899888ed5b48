#include "tests/servers/playfab_server.h"

#include <sstream>

#include "tests/support/command.h"

namespace fg::test {

namespace {
const std::string kScript = std::string(FG_SOURCE_DIR) + "/tests/servers/playfab_test_server.py";
}  // namespace

PlayFabTestServer::PlayFabTestServer(const TestCertificates& certs, const std::string& titleId)
    : mProcess(
          {kScript, "--cert", certs.file("trusted.crt").string(), "--key",
           certs.file("trusted.key").string(), "--root", mRoot.path().string(), "--title", titleId},
          "the test PlayFab server") {}

std::string PlayFabTestServer::apiUrl(const std::string& modes) const {
    std::string url = "https://127.0.0.1:" + std::to_string(mProcess.port());
    return modes.empty() ? url : url + "/" + modes;
}

void PlayFabTestServer::ServeTitleData(const std::string& name, const nlohmann::json& data) const {
    mRoot.Write(name + ".json", data.dump());
}

void PlayFabTestServer::ServeReply(const std::string& name, const std::string& bytes) const {
    mRoot.Write(name + ".reply", bytes);
}

std::vector<nlohmann::json> PlayFabTestServer::requests() const {
    std::vector<nlohmann::json> all;
    std::istringstream lines(ReadFile((mRoot.path() / "requests.jsonl").string()));
    for (std::string line; std::getline(lines, line);) all.push_back(nlohmann::json::parse(line));
    return all;
}

}  // namespace fg::test
