// The desktop's notification service: a line shown by the system, outside the game's window,
// and as a banner in the window while the game runs. A host with no service (no session bus)
// shows nothing and reports no error. Main thread only.
#pragma once

#include <functional>
#include <string>

namespace fg {

class SystemNotifications {
public:
    // What opening a shown notification does. Called on the main thread, between frames' hand-
    // overs, each time the player opens it from the system (clicks it), after the host has
    // brought the game forward: `action` is "" for the notification itself, else the id of the
    // action button pressed. Never called for one the system could not show.
    using Opened = std::function<void(const std::string& action)>;
    // What opening it does when the game has quit meanwhile and the click starts it again: the
    // game then runs the reopener of `kind` (SetReopener) with `data`, both kept with the
    // notification by the service. An empty kind: only the game comes forward.
    struct Reopen {
        std::string kind;
        std::string data;
    };
    // Main thread, once the game has started: opens a notification shown by an earlier run
    // (`data` as given to show, `action` as for Opened).
    using Reopener = std::function<void(const std::string& data, const std::string& action)>;

    virtual ~SystemNotifications() = default;
    // Shows one notification now: `title` (the game's name for reminders, the push title for
    // pushes) and its `body` line; `opened` (may be empty: nothing but the game coming forward)
    // runs when the player opens it while this run lives, `reopen` when a later run is started
    // by the click. Never blocks the frame; a failure to reach the service is logged once as a
    // warning and otherwise ignored.
    virtual void show(const std::string& title, const std::string& body, Opened opened,
                      Reopen reopen = {}) = 0;
    // Before the launch: what opens a shown notification of `kind` in a later run.
    virtual void SetReopener(const std::string& /*kind*/, Reopener /*reopener*/) {}
    // The player allowed notifications (the push permission dialog's Allow): a host whose
    // system asks for its own permission (a browser) asks now, while the player is there.
    virtual void Allowed() {}
};

}  // namespace fg
