#include "messaging/ManageNotifications.h"

#include <algorithm>
#include <cinttypes>
#include <climits>
#include <cstdio>

#include "platform/app.h"
#include "platform/local_notifications.h"
#include "platform/log.h"
#include "platform/pref_keys.h"
#include "platform/prefs.h"
#include "platform/sdks.h"
#include "platform/world.h"

namespace fg {

namespace {

constexpr int kChosenLines = 5;  // the sixth line is never chosen
constexpr std::int64_t kTicksPerSecond = 10'000'000;
constexpr std::int64_t kSecondsPerHour = 3600;
const Color kSmallIconColor{0, 0.8f, 1, 1};

constexpr int kMaxOffsetHours = 87600;  // ten years: the delay's ticks stay far inside 64 bits

const Operation<ManageNotifications> kScheduleCustom(
    "ScheduleCustom",
    static_cast<void (ManageNotifications::*)()>(&ManageNotifications::ScheduleCustom));

bool ReadOffsetHours(std::string_view text, int& hours) {
    return ReadArgument(text, hours) && hours >= 0 && hours <= kMaxOffsetHours;
}

const OperationWithArgument<ManageNotifications, int> kScheduleOne(
    "ScheduleCustom",
    static_cast<void (ManageNotifications::*)(int)>(&ManageNotifications::ScheduleCustom),
    "a whole number of hours from now, 0 to 87600", &ReadOffsetHours);

}  // namespace

const TypeInfo& ManageNotifications::Type() {
    static const TypeInfo type =
        TypeBuilder<ManageNotifications>(
            "ManageNotifications",
            "The local reminder series: on the first start after installation, schedules "
            "thirteen reminders over thirty days with the product name and a random line.")
            .Field("AllnotificaionMessage", &ManageNotifications::AllnotificaionMessage,
                   "the reminder lines, drawn from the first five (all of a shorter list); an "
                   "empty list means the built-in lines")
            .Operation(kScheduleCustom)
            .Operation(kScheduleOne)
            .Build();
    return type;
}

const std::vector<std::string>& ManageNotifications::BuiltInLines() {
    static const std::vector<std::string> lines = {
        "Come back to claim your reward",
        "Grab new exsiting Offer - Open Game",
        "Claim for FREE paid game",
        "Check New FREE paid game - Tap to open",
        "99% failed to clear your target, can you clear it?",
        "99% failed to clear your target, can you clear it?",
    };
    return lines;
}

std::string TimeSpanText(std::int64_t ticks) {
    std::string sign = ticks < 0 ? "-" : "";
    std::uint64_t t = ticks < 0 ? 0 - std::uint64_t(ticks) : std::uint64_t(ticks);
    std::uint64_t fraction = t % kTicksPerSecond, seconds = t / kTicksPerSecond;
    std::uint64_t days = seconds / 86400, rest = seconds % 86400;
    char buf[64];
    int n = days ? std::snprintf(buf, sizeof buf, "%" PRIu64 ".", days) : 0;
    n += std::snprintf(buf + n, sizeof buf - std::size_t(n), "%02u:%02u:%02u",
                       unsigned(rest / 3600), unsigned(rest / 60 % 60), unsigned(rest % 60));
    if (fraction) std::snprintf(buf + n, sizeof buf - std::size_t(n), ".%07" PRIu64, fraction);
    return sign + buf;
}

void ManageNotifications::Start() {
    ScheduleCustom();
}

void ManageNotifications::ScheduleCustom() {
    Prefs& prefs = world().prefs();
    if (prefs.HasKey(pref::kNotificationsDone)) return;
    prefs.SetString(pref::kNotificationsDone, "done");
    for (int numm : kOffsetHours) ScheduleCustom(numm);
}

void ManageNotifications::ScheduleCustom(int numm) {
    App& app = world().app();
    // The due time less the time read again: short by the time between the two readings.
    std::int64_t due = app.UnixTime() + std::int64_t(numm) * kSecondsPerHour;
    std::int64_t delayTicks = (due - app.UnixTime()) * kTicksPerSecond;
    const std::string& line = DrawLine();
    world().log().Info("numm  " + TimeSpanText(delayTicks));
    LocalNotificationRequest request;
    request.id = app.RandomRange(0, INT_MAX);
    request.delayTicks = delayTicks;
    request.title = app.productName();
    request.message = line;
    request.ticker = "Ticker";
    request.sound = request.vibrate = request.light = true;
    request.smallIcon = NotificationIcon::Message;
    request.smallIconColor = kSmallIconColor;
    request.largeIcon = "app_icon";
    if (LocalNotifications* plugIn = world().sdks().localNotifications)
        plugIn->ScheduleCustom(request);
}

const std::string& ManageNotifications::DrawLine() {
    const std::vector<std::string>* lines = &AllnotificaionMessage;
    if (lines->empty()) {
        if (!mWarnedEmpty)
            world().log().Warning("ManageNotifications on '" + gameObject().name() +
                                  "': AllnotificaionMessage is empty; the reminders use the "
                                  "built-in lines");
        mWarnedEmpty = true;
        lines = &BuiltInLines();
    }
    int choices = std::min(kChosenLines, int(lines->size()));
    return (*lines)[std::size_t(world().app().RandomRange(0, choices))];
}

}  // namespace fg
