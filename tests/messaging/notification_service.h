// A private D-Bus session bus (dbus-daemon --session) with a stand-in of the desktop's
// notification service on it (tests/messaging/notification_service.py), started and stopped by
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
};

class NotificationService {
public:
    NotificationService();
    ~NotificationService();
    const std::string& address() const { return mBus.firstLine(); }
    std::vector<ReceivedNotification> Received() const;

private:
    TempDir mDir;
    ChildProcess mBus;                       // prints its address first
    std::unique_ptr<ChildProcess> mService;  // on the bus: stopped first
};

}  // namespace fg::test
