// The desktop's notification service (platform/system_notifications.h): each notification is
// kept for the window's banner and, when a bus is given, sent to org.freedesktop.Notifications
// (its Notify method) over D-Bus by a worker thread, so that no frame waits for the bus.
//
// The result of a send reaches the game through the hand-over queue, as the mail's does:
//   Repeatable (headless clock): due at the show's game time plus kResultDelay; that frame
//     waits for the worker if need be (bounded by the call's time limit), so a run repeats.
//   Live (the window): handed over in the first frame after the worker has it.
// Only the first failure is logged, as a warning. Main thread only, but for the worker.
#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "engine/core/hand_over.h"
#include "engine/host/log_sink.h"
#include "platform/system_notifications.h"

namespace fg {

class DbusNotifier;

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
        std::string appName;  // the sender's name the service shows
    };

    // `busAddress`: a D-Bus address, or empty for no bus (nothing is sent, nothing logged).
    DesktopNotifications(Context context, std::string busAddress);
    ~DesktopNotifications() override;

    void show(const std::string& title, const std::string& body, Opened opened) override;
    void Allowed() override;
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
    void Open(const std::string& title, const Opened& opened, const std::string& action);

    Context mContext;
    std::deque<ShownNotification> mBanners;  // the one showing, then those waiting
    std::function<void()> mBringForward;
    std::unique_ptr<DbusNotifier> mNotifier;  // last: its worker calls back into this
    bool mWarned = false;
};

// The bus a setting names: "off", "auto" (the session bus when `live`, else none), "session"
// (DBUS_SESSION_BUS_ADDRESS, none when unset) or an address. Empty: no bus.
std::string NotificationBusAddress(const std::string& setting, bool live);

}  // namespace fg
