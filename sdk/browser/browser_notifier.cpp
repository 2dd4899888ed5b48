// The browser build's notifier: the page's Notification API in place of D-Bus. Each send
// answers at once, on the main thread, so a repeatable run never waits for the browser: shown
// when the page may notify; when the page has not been asked yet, the browser asks (the first
// notification is then shown once it is allowed) and the send counts as taken; denied, or a
// browser without notifications (node), the send fails, saying so, and the notification
// service logs that once (the game's banner still shows each one).
#include <emscripten/emscripten.h>

#include "sdk/desktop_notifications/dbus_notifier.h"

// 0: shown or asked for; 1: no Notification API here; 2: the page may not notify; 3: the browser
// refused to show it.
EM_JS(int, fg_browser_notify, (const char* titleText, const char* bodyText), {
    if (typeof Notification == "undefined") return 1;
    var title = UTF8ToString(titleText), body = UTF8ToString(bodyText);
    function show() {
        new Notification(title, {body : body});
    }
    try {
        if (Notification.permission == "granted") {
            show();
            return 0;
        }
        if (Notification.permission == "denied") return 2;
        Notification.requestPermission().then(function(answer) {
            if (answer == "granted") show();
        });
        return 0;
    } catch (e) {
        return 3;
    }
});

// Asks the browser for leave to notify, when this page has not been asked yet.
EM_JS(void, fg_browser_ask_to_notify, (), {
    if (typeof Notification != "undefined" && Notification.permission == "default")
        Notification.requestPermission();
});

namespace fg {

DbusNotifier::DbusNotifier(std::string address) : mAddress(std::move(address)) {}

DbusNotifier::~DbusNotifier() = default;

void DbusNotifier::AskPermission() {
    fg_browser_ask_to_notify();
}

void DbusNotifier::Send(std::string, std::string title, std::string body, Done done) {
    switch (fg_browser_notify(title.c_str(), body.c_str())) {
        case 0:
            return done("");
        case 1:
            return done(
                "notifications to " + mAddress +
                " failed: this browser has no Notification API (only the game's banner shows)");
        case 2:
            return done("notifications to " + mAddress +
                        " failed: the browser does not allow this page to notify (only the game's "
                        "banner shows)");
        default:
            return done("notifications to " + mAddress +
                        " failed: the browser refused to show a notification");
    }
}

}  // namespace fg
