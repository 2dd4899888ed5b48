// The desktop's notification service (platform/system_notifications.h): each notification is
// kept for the window's banner and, when a bus is given, sent to org.freedesktop.Notifications
// (its Notify method) over D-Bus by a worker thread, so that no frame waits for the bus.
//
// The result of a send reaches the game through the hand-over queue, as the mail's does:
//   Repeatable (headless clock): due at the show's game time plus kResultDelay; that frame
//     waits for the worker if need be (bounded by the call's time limit), so a run repeats.
//   Live (the window): handed over in the first frame after the worker has it.
// Only the first failure is logged, as a warning. Main thread only, but for the worker.
//
// Opened after a restart: each notification the service showed is kept in the shown store (by
// the service's id) with its Reopen, and the app holds its name on the bus (kAppId), so that a
// click after the game has quit starts it (the bus's activation) and OpenShown runs what was kept.
// A run started by the bus for such a click waits for the call that started it before its
// first hand-over at kResultDelay (repeatable) or runs it when it comes (live). See
// docs/notifications.md.
#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>

#include "engine/core/hand_over.h"
#include "engine/host/log_sink.h"
#include "platform/system_notifications.h"

namespace fg {

class DbusNotifier;
class ShownNotificationStore;

// The game's desktop entry and its name on the session bus
// (share/applications/com.flickgoal.game.desktop).
inline constexpr const char* kAppId = "com.flickgoal.game";

struct ShownNotification {
    std::string title, body;
    double shownAt = 0;  // game time
};

class DesktopNotifications final : public SystemNotifications {
public:
    enum class Delivery { Repeatable, Live };
    static constexpr double kResultDelay = 1;    // s of game time, repeatable runs
    static constexpr double kBannerSeconds = 4;  // how long the window's banner shows one
    struct Context {
        HandOverQueue& handOver;
        LogSink& log;
        std::function<double()> gameTime;
        Delivery delivery = Delivery::Repeatable;
        std::string appName;     // the sender's name the service shows
        std::string shownStore;  // the SQLite file of the shown store; empty: none
        // The bus started this process for a call (DBUS_STARTER_BUS_TYPE is set).
        bool startedByBus = false;
    };

    // `busAddress`: a D-Bus address, or empty for no bus (nothing is sent, nothing logged).
    DesktopNotifications(Context context, std::string busAddress);
    ~DesktopNotifications() override;

    void show(const std::string& title, const std::string& body, Opened opened,
              Reopen reopen = {}) override;
    void SetReopener(const std::string& kind, Reopener reopener) override;
    void Allowed() override;
    // Main thread: the player opened notification `key` of an earlier run (the key the
    // notifier gave it: the bus service's id, the page's own); `action` as for Opened. Runs what
    // the store kept for it, once; a key it does not hold opens nothing but the game.
    void OpenShown(const std::string& key, const std::string& action);
    // Before the first show: `bringForward` runs as soon as the player opens a notification,
    // on the thread that heard it (the bus's worker, the page's main thread), even while the
    // game is in the background and runs no frames: the host brings the game forward (restores
    // and raises its window), and the opened path runs at the first hand-over after that.
    void SetBringForward(std::function<void()> bringForward) {
        mBringForward = std::move(bringForward);
    }
    // The banner on the window at game time `now`: notifications show one after another,
    // each for kBannerSeconds (`shownAt` is when its banner appeared).
    std::optional<ShownNotification> Banner(double now);

private:
    void Report(const std::string& error);
    // Main thread: a send's result; keeps a shown one for a later run.
    void Shown(const std::string& error, const std::string& key, const std::string& title,
               const Reopen& reopen);
    void Open(const std::string& title, const Opened& opened, const std::string& action);
    void ServeActivation();

    Context mContext;
    std::deque<ShownNotification> mBanners;  // the one showing, then those waiting
    std::function<void()> mBringForward;
    std::map<std::string, Reopener> mReopeners;
    std::unique_ptr<ShownNotificationStore> mStore;
    std::unique_ptr<DbusNotifier> mNotifier;  // last: its worker calls back into this
    bool mWarned = false;
};

// The bus a setting names: "off", "auto" (the session bus when `live`, else none), "session"
// (DBUS_SESSION_BUS_ADDRESS, none when unset) or an address. Empty: no bus.
std::string NotificationBusAddress(const std::string& setting, bool live);

}  // namespace fg
