// The desktop's notification service: a line shown by the system, outside the game's window,
// and as a banner in the window while the game runs. A host with no service (no session bus)
// shows nothing and reports no error. Main thread only.
#pragma once

#include <string>

namespace fg {

class SystemNotifications {
public:
    virtual ~SystemNotifications() = default;
    // Shows one notification now: `title` (the game's name for reminders, the push title for
    // pushes) and its `body` line. Never blocks the frame; a failure to reach the service is
    // logged once as a warning and otherwise ignored.
    virtual void show(const std::string& title, const std::string& body) = 0;
    // The player allowed notifications (the push permission dialog's Allow): a host whose
    // system asks for its own permission (a browser) asks now, while the player is there.
    virtual void Allowed() {}
};

}  // namespace fg
