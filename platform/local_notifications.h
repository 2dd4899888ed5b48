// The device's local-notification plug-in: notifications the game schedules itself, shown by
// the system when they fall due, whether or not the game runs then. Main thread only.
#pragma once

#include <cstdint>
#include <string>

#include "platform/math.h"

namespace fg {

// The plug-in's fixed small icons.
enum class NotificationIcon { Bell, Clock, Event, Heart, Message, Star, Power, Coin };

struct LocalNotificationRequest {
    int id = 0;
    std::int64_t delayTicks = 0;  // from now, in ticks of 100 ns (a TimeSpan's unit)
    std::string title;
    std::string message;
    std::string ticker;
    bool sound = false;
    bool vibrate = false;
    bool light = false;
    NotificationIcon smallIcon = NotificationIcon::Bell;
    Color smallIconColor{1, 1, 1, 1};
    std::string largeIcon;  // the name of an app drawable
};

class LocalNotifications {
public:
    virtual ~LocalNotifications() = default;
    // Schedules one notification to be shown once, `request.delayTicks` from now; returns the
    // request's id. A request that cannot be stored is logged and dropped.
    virtual int ScheduleCustom(const LocalNotificationRequest& request) = 0;
};

}  // namespace fg
