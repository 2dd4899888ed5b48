#include "sdk/local_notifications/desktop_local_notifications.h"

namespace fg {

namespace {
constexpr std::int64_t kTicksPerSecond = 10'000'000;
}

std::int64_t DelaySeconds(std::int64_t ticks) {
    if (ticks <= 0) return 0;
    return ticks / kTicksPerSecond + (ticks % kTicksPerSecond != 0);
}

DesktopLocalNotifications::DesktopLocalNotifications(const std::string& prefsPath, Context context)
    : mContext(std::move(context)), mStore(prefsPath, mContext.warn), mNextDue(mStore.NextDue()) {}

int DesktopLocalNotifications::ScheduleCustom(const LocalNotificationRequest& request) {
    std::int64_t due = mContext.now() + DelaySeconds(request.delayTicks);
    if (mStore.Add(request.id, due, request.title, request.message) &&
        (!mNextDue || due < *mNextDue))
        mNextDue = due;
    return request.id;
}

void DesktopLocalNotifications::Poll(std::int64_t now) {
    if (!mNextDue || now < *mNextDue) return;
    for (const Reminder& r : mStore.DueBy(now))
        if (mStore.Claim(r.row)) mContext.deliver(r);
    mNextDue = mStore.NextDue();
    // A row that cannot be marked stays pending; wait for the clock to move on before retrying.
    if (mNextDue && *mNextDue <= now) mNextDue = now + 1;
}

}  // namespace fg
