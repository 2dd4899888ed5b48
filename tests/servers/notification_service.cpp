#include "tests/servers/notification_service.h"

#include <fstream>
#include <nlohmann/json.hpp>
#include <stdexcept>

namespace fg::test {

namespace {
const std::string kScript = std::string(FG_SOURCE_DIR) + "/tests/servers/notification_service.py";
using Stop = ChildProcess::Stop;
}  // namespace

NotificationService::NotificationService(Click click)
    : mBus({"/usr/bin/dbus-daemon", "--session", "--nofork", "--nopidfile", "--print-address=1"},
           "dbus-daemon", Stop::Terminate) {
    if (address().empty()) throw std::runtime_error("dbus-daemon gave no address");
    mService = std::make_unique<ChildProcess>(
        std::vector<std::string>{"/usr/bin/python3", kScript,
                                 (mDir.path() / "received.jsonl").string(),
                                 click == Click::Open     ? "open"
                                 : click == Click::Forged ? "forged"
                                                          : "none"},
        "the notification service stand-in", Stop::Terminate,
        std::vector<std::string>{"DBUS_SESSION_BUS_ADDRESS=" + address(), "PATH=/usr/bin:/bin"});
    if (mService->firstLine() != "ready")
        throw std::runtime_error("the notification service stand-in did not start: '" +
                                 mService->firstLine() + "'");
}

NotificationService::~NotificationService() {
    mService.reset();  // before the bus it is on
}

std::vector<ReceivedNotification> NotificationService::Received() const {
    std::vector<ReceivedNotification> received;
    std::ifstream in(mDir.path() / "received.jsonl");
    for (std::string line; std::getline(in, line);) {
        auto j = nlohmann::json::parse(line);
        received.push_back({j["app_name"], j["summary"], j["body"], j["actions"]});
    }
    return received;
}

}  // namespace fg::test
