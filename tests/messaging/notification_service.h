// A private D-Bus session bus (dbus-daemon --session) with a stand-in of the desktop's
// notification service on it (tests/messaging/notification_service.py), started and stopped by
// a test, and what the service received.
#pragma once

#include <sys/types.h>

#include <string>
#include <vector>

#include "tests/support/headless.h"

namespace fg::test {

struct ReceivedNotification {
    std::string appName, summary, body;
};

class NotificationService {
public:
    NotificationService();
    ~NotificationService();
    const std::string& address() const { return mAddress; }
    std::vector<ReceivedNotification> Received() const;

private:
    TempDir mDir;
    pid_t mBus = -1, mService = -1;
    int mServiceInput = -1;
    std::string mAddress;
};

}  // namespace fg::test
