// Sends notifications to org.freedesktop.Notifications over one D-Bus connection (sd-bus),
// on a worker thread of its own: the caller never waits. The connection is made by the first
// send and kept; a failed one is tried again by the next send. libsystemd is loaded by the first
// connection (sd_bus_library.h); without it every send fails with the reason.
//
// Between sends the worker listens on the connection for the service's signals: a notification
// sent with an `Opened` offers the service's default action, and its ActionInvoked (the player
// clicked it) calls that `Opened`; its NotificationClosed forgets it. Only signals from the
// connection that answered the Notify call count, so no other client of the bus can open one.
//
// With ServeActivation the connection also holds the app's own name (dbus_activation.h), so that
// a click on a notification after the game has quit starts the game (the bus runs the command of
// the app's service file) and reaches it as the notification's id: a new process knows nothing
// of what was shown, so what opens is read from what the game stored under that id.
#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

#include "sdk/desktop_notifications/dbus_activation.h"  // no sd-bus header

struct sd_bus;

namespace fg {

class DbusNotifier {
public:
    // Called on the worker with "" for a send the service took, or the failure; `key` is the
    // service's id of the notification shown (in decimal), "" when it was not, or cannot be
    // told apart.
    using Done = std::function<void(const std::string& error, const std::string& key)>;
    // Called on the worker (in a browser, on the page's main thread) each time the player opens
    // the notification: `action` is "" for the notification itself, else the action's id.
    using Opened = std::function<void(const std::string& action)>;
    // Called on the worker (in a browser, never) for each activation of the app: `notification`
    // is the key of the notification the service asks to open, or "" for the app itself.
    using Activated = std::function<void(const std::string& notification)>;
    // Called on the worker once the app's name is held and, when `startingCall`, the call that
    // started the game has been heard (or kCallTimeoutMs has passed): "" or why not.
    using Served = std::function<void(const std::string& error)>;
    static constexpr int kCallTimeoutMs = 2000;

    // `appId`: the desktop entry (and bus name) of the game, sent as each notification's
    // "desktop-entry" hint when not empty.
    explicit DbusNotifier(std::string address, std::string appId = {});
    // Drops the sends not started, finishes the one in flight, joins the worker.
    ~DbusNotifier();

    // `opened` may be empty: the notification then offers no action.
    void Send(std::string appName, std::string title, std::string body, Done done,
              Opened opened = {});
    // Asks the system for leave to notify where it needs one (a browser); a bus needs none.
    void AskPermission();
    // Holds the app's name `appId` on the bus from now on (connecting now), and calls
    // `activated` for each activation heard; `startingCall`: this process was started by the bus
    // for a call, which `served` then waits for. A browser serves nothing (`served` says so).
    void ServeActivation(Activated activated, Served served, bool startingCall);

    // The worker's: a signal from the service about notification `id`.
    void OnActionInvoked(const char* sender, std::uint32_t id, const char* action);
    void OnClosed(const char* sender, std::uint32_t id);
    void OnActivated(const std::string& notification);

private:
    struct Job {
        std::string appName, title, body;
        Done done;
        Opened opened;
        // For ServeActivation's job, which shows nothing:
        Activated activated;
        Served served;
        bool startingCall = false;
    };
    void Queue(Job job);
    void Run();
    // The worker's: ServeActivation's job on `bus` (connected).
    std::string Serve(sd_bus* bus, Job& job);
    // Waits for a job while it hears the service on `bus` (none yet: null); false when stopping.
    bool Take(Job& job, sd_bus* bus);

    const std::string mAddress;
    const std::string mAppId;
    std::mutex mLock;
    std::deque<Job> mJobs;
    bool mStopping = false;
    int mWakeFd = -1;  // an eventfd: a job came, or the end
    // The worker's own: the notifications that may be opened, by the service's id, and the
    // service's unique name on the connection.
    std::map<std::uint32_t, Opened> mOpenable;
    std::string mService;
    Activated mActivated;
    int mActivations = 0;
    std::unique_ptr<ApplicationObject> mApplication;  // outlives the connection it is on
    std::string mKeyPrefix;                           // the browser's: what makes its keys its own
    std::thread mWorker;                              // last: starts once the rest is ready
};

}  // namespace fg
