// The local-notification plug-in on a desktop: requests are stored with their due wall-clock
// time (sdk/local_notifications/reminder_store.h), so they survive restarts; the host calls
// Poll once a frame, and each reminder due by then is delivered once: marked delivered in the
// database first, then handed to `deliver`. Reminders that fell due while the game was closed
// are delivered by the first Poll of the next start. Main thread only.
//
// Poll costs one comparison while nothing is due: the next due time is kept in memory, and
// the database is read only once the wall clock reaches it.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "platform/local_notifications.h"
#include "sdk/local_notifications/reminder_store.h"

namespace fg {

class DesktopLocalNotifications final : public LocalNotifications {
public:
    struct Context {
        std::function<std::int64_t()> now;             // the wall clock, s since 1970
        std::function<void(const Reminder&)> deliver;  // shows one due reminder
        std::function<void(std::string_view)> warn;    // a store problem, one line
    };

    DesktopLocalNotifications(const std::string& prefsPath, Context context);

    int ScheduleCustom(const LocalNotificationRequest& request) override;
    // Delivers every reminder due at or before `now`, by due time then scheduling order.
    void Poll(std::int64_t now);
    ReminderStore& store() { return mStore; }

private:
    Context mContext;
    ReminderStore mStore;
    std::optional<std::int64_t> mNextDue;
};

// Whole seconds from now that a delay of `ticks` (100 ns each) reaches, rounded up.
std::int64_t DelaySeconds(std::int64_t ticks);

}  // namespace fg
