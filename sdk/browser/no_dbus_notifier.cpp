// The browser build's notifier: a page has no D-Bus, so every send fails at once, saying so,
// and the notification service logs that once (the banner on the window still shows each one).
#include "sdk/desktop_notifications/dbus_notifier.h"

namespace fg {

DbusNotifier::DbusNotifier(std::string address) : mAddress(std::move(address)) {}

DbusNotifier::~DbusNotifier() = default;

void DbusNotifier::Send(std::string, std::string, std::string, Done done) {
    done("notifications to " + mAddress +
         " failed: the browser build has no D-Bus (no notification service yet)");
}

}  // namespace fg
