// The local reminder series: on the first start after installation, schedules thirteen
// reminders over the next thirty days through the device's local-notification plug-in, each
// with the product name as title and one of five lines chosen at random. Scheduled once per
// installation (the preference "notificationDone"), never cancelled.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/registry.h"
#include "platform/scene.h"

namespace fg {

class ManageNotifications : public Component {
public:
    static const TypeInfo& Type();
    // Hours from the moment of scheduling, in scheduling order.
    static constexpr std::array<int, 13> kOffsetHours = {2,   6,   12,  24,  36,  48, 72,
                                                         120, 168, 360, 480, 560, 720};

    // The built-in reminder lines.
    static const std::vector<std::string>& BuiltInLines();

    // The reminder lines a scene may replace; only the first five are ever chosen. A shorter
    // list is drawn from whole; an empty one falls back to the built-in lines, with a warning.
    std::vector<std::string> AllnotificaionMessage = BuiltInLines();

    void Start() override;
    // Schedules the whole series unless the preference says it was scheduled before; the
    // preference is written first, so a failed schedule is never retried.
    void ScheduleCustom();
    // Schedules one reminder `numm` hours from now and logs the delay.
    void ScheduleCustom(int numm);

private:
    // The line of the next reminder, drawn from the first five of the lines there are.
    const std::string& DrawLine();

    bool mWarnedEmpty = false;
};

// A time span as .NET writes it: [-][d.]hh:mm:ss[.fffffff], `ticks` of 100 ns; the days only
// from a whole day on, the fraction only when not zero.
std::string TimeSpanText(std::int64_t ticks);

}  // namespace fg
