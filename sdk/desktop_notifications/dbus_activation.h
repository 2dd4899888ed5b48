// The app's own name on the session bus, as a D-Bus activatable desktop app has it
// (DBusActivatable=true in its desktop entry, a service file of the same name for the bus to
// start it by): org.freedesktop.Application at the name's object path. A notification service
// that is asked to open a notification of an app that has quit calls that app's
// ActivateAction("open-notification", [<u the notification's id>], {}), and the bus starts the
// app for the call. Activate (the app itself, no notification) brings the game forward.
// Internal to the desktop notifier (dbus_notifier.cpp), which owns the connection.
#pragma once

#include <functional>
#include <string>

struct sd_bus;

namespace fg {

struct SdBusLibrary;

// Called on the connection's thread for each call taken: `notification` is the notifier's key
// of the notification to open (its id, in decimal), or "" for the app itself. ActivateAction
// reaches here only from the connection that owns org.freedesktop.Notifications: any other
// caller gets an AccessDenied error.
using ActivationListener = std::function<void(const std::string& notification)>;

inline constexpr const char* kOpenNotificationAction = "open-notification";

// "/" and the app id with its dots made slashes: com.flickgoal.game -> /com/flickgoal/game.
std::string ApplicationPath(const std::string& appId);

// The interface on one connection, for `listener`. Must outlive the connection (the bus keeps
// a pointer to it for its calls).
class ApplicationObject {
public:
    ApplicationObject(const SdBusLibrary& library, sd_bus* connection, ActivationListener heard)
        : sd(library), bus(connection), listener(std::move(heard)) {}
    // Exports the interface and asks for the name `appId`: "" when the name is the game's, else
    // why not (another copy of the game owns it, or the bus refused).
    std::string Offer(const std::string& appId);

    const SdBusLibrary& sd;
    sd_bus* const bus;
    const ActivationListener listener;
};

}  // namespace fg
