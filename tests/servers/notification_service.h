// A private D-Bus session bus (dbus-daemon --session) with a stand-in of the desktop's
// notification service on it (tests/servers/notification_service.py), started and stopped by
// a test, and what the service received.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "tests/support/command.h"
#include "tests/support/headless.h"
#include "tests/support/server_process.h"

namespace fg::test {

struct ReceivedNotification {
    std::string appName, summary, body;
    std::vector<std::string> actions;  // key, label, key, label...
    std::string desktopEntry;          // the hint, "" when none
};

class NotificationService {
public:
    // What the player does with a notification that offers the default action: nothing, opens
    // it at once (ActionInvoked before Notify's reply), or another client of the bus sends its
    // ActionInvoked in the service's name.
    enum class Click { None, Open, Forged };
    // `services`: a folder of D-Bus service files the bus starts programs from (none: "").
    explicit NotificationService(Click click = Click::None, const std::string& services = "");
    ~NotificationService();
    const std::string& address() const { return mBus.firstLine(); }
    std::vector<ReceivedNotification> Received() const;
    // The player clicks notification `id` now (notification_service.py's TestControl.Click):
    // the service's answer ("invoked", "activated") or its error.
    CommandResult ClickLater(unsigned id) const;
    // Another client of the bus (not the service) asks the app to open notification `id`, as
    // the service would: the app's ActivateAction("open-notification", [id], {}).
    CommandResult ForgeOpen(unsigned id) const;

private:
    TempDir mDir;
    ChildProcess mBus;                       // prints its address first
    std::unique_ptr<ChildProcess> mService;  // on the bus: stopped first
};

}  // namespace fg::test
