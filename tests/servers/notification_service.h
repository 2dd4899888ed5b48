// A private D-Bus session bus (dbus-daemon --session) with a stand-in of the desktop's
// notification service on it (tests/servers/notification_service.py), started and stopped by
// a test, and what the service received.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "tests/support/headless.h"
#include "tests/support/server_process.h"

namespace fg::test {

struct ReceivedNotification {
    std::string appName, summary, body;
    std::vector<std::string> actions;  // key, label, key, label...
};

class NotificationService {
public:
    // What the player does with a notification that offers the default action: nothing, opens
    // it at once (ActionInvoked before Notify's reply), or another client of the bus sends its
    // ActionInvoked in the service's name.
    enum class Click { None, Open, Forged };
    explicit NotificationService(Click click = Click::None);
    ~NotificationService();
    const std::string& address() const { return mBus.firstLine(); }
    std::vector<ReceivedNotification> Received() const;

private:
    TempDir mDir;
    ChildProcess mBus;                       // prints its address first
    std::unique_ptr<ChildProcess> mService;  // on the bus: stopped first
};

}  // namespace fg::test
