#include "tests/servers/notification_service.h"

#include <fstream>
#include <nlohmann/json.hpp>
#include <stdexcept>

namespace fg::test {

namespace {
const std::string kScript = std::string(FG_SOURCE_DIR) + "/tests/servers/notification_service.py";
using Stop = ChildProcess::Stop;

// dbus-daemon's command: the session bus's own configuration, or one that starts programs from
// `services` too (written into `dir`).
std::vector<std::string> BusCommand(const TempDir& dir, const std::string& services) {
    std::vector<std::string> command{"/usr/bin/dbus-daemon", "--nofork", "--nopidfile",
                                     "--print-address=1"};
    if (services.empty()) {
        command.push_back("--session");
        return command;
    }
    std::string config =
        "<!DOCTYPE busconfig PUBLIC \"-//freedesktop//DTD D-Bus Bus Configuration 1.0//EN\" "
        "\"http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd\">\n"
        "<busconfig><type>session</type><listen>unix:tmpdir=" +
        dir.path().string() + "</listen><servicedir>" + services +
        "</servicedir><auth>EXTERNAL</auth><policy context=\"default\">"
        "<allow send_destination=\"*\" eavesdrop=\"true\"/><allow eavesdrop=\"true\"/>"
        "<allow own=\"*\"/></policy></busconfig>\n";
    command.push_back("--config-file=" + dir.Write("bus.conf", config).string());
    return command;
}
}  // namespace

NotificationService::NotificationService(Click click, const std::string& services)
    : mBus(BusCommand(mDir, services), "dbus-daemon", Stop::Terminate) {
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
        received.push_back(
            {j["app_name"], j["summary"], j["body"], j["actions"], j["desktop_entry"]});
    }
    return received;
}

CommandResult NotificationService::ClickLater(unsigned id) const {
    return RunShell("DBUS_SESSION_BUS_ADDRESS='" + address() +
                    "' /usr/bin/dbus-send --session --print-reply --reply-timeout=30000 "
                    "--dest=org.freedesktop.Notifications /org/freedesktop/Notifications "
                    "org.flickgoal.TestControl.Click uint32:" +
                    std::to_string(id));
}

CommandResult NotificationService::ForgeOpen(unsigned id) const {
    return RunShell(
        "/usr/bin/python3 -c \"import dbus; "
        "app = dbus.bus.BusConnection('" +
        address() +
        "').get_object('com.flickgoal.game', "
        "'/com/flickgoal/game'); app.ActivateAction('open-notification', [dbus.UInt32(" +
        std::to_string(id) +
        ")], dbus.Dictionary({}, signature='sv'), "
        "dbus_interface='org.freedesktop.Application', timeout=30)\"");
}

}  // namespace fg::test
