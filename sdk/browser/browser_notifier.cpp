// The browser build's notifier: the page's Notification API in place of D-Bus. Each send
// answers at once, on the main thread, so a repeatable run never waits for the browser: shown
// when the page may notify; when the page has not been asked yet, the browser asks (the first
// notification is then shown once it is allowed) and the send counts as taken; denied, or a
// browser without notifications (node), the send fails, saying so, and the notification
// service logs that once (the game's banner still shows each one).
// A click on a shown notification brings the page's tab forward and calls its `Opened`, on the
// main thread, while this notifier lives (Module.flickgoalNotifiers holds the live ones).
#include <emscripten/emscripten.h>
#include <emscripten/html5.h>

#include <string_view>

#include "sdk/desktop_notifications/dbus_notifier.h"

// 0: shown or asked for; 1: no Notification API here; 2: the page may not notify; 3: the browser
// refused to show it. `id` 0: nothing to open.
EM_JS(int, fg_browser_notify, (const char* titleText, const char* bodyText, void* notifier, int id),
      {
          if (typeof Notification == "undefined") return 1;
          var title = UTF8ToString(titleText), body = UTF8ToString(bodyText);
          function show() {
              var shown = new Notification(title, {body : body});
              if (!id) return;
              shown.addEventListener(
                  "click", function() {
                      window.focus();
                      shown.close();
                      var live = Module["flickgoalNotifiers"];
                      if (live && live[notifier])
                          Module["_fg_browser_notification_opened"](notifier, id);
                  });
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

EM_JS(void, fg_browser_notifier_lives, (void* notifier, int live), {
    var all = Module["flickgoalNotifiers"] = Module["flickgoalNotifiers"] || {};
    if (live)
        all[notifier] = true;
    else
        delete all[notifier];
});

// The page's: the player clicked notification `id` of the live `notifier`.
extern "C" EMSCRIPTEN_KEEPALIVE void fg_browser_notification_opened(fg::DbusNotifier* notifier,
                                                                    int id) {
    notifier->OnActionInvoked("the browser", std::uint32_t(id), "default");
}

namespace fg {

DbusNotifier::DbusNotifier(std::string address, std::string appId)
    : mAddress(std::move(address)), mAppId(std::move(appId)) {
    mService = "the browser";
    // The page's keys are told apart from an earlier page's by the moment this one started.
    mKeyPrefix = "page-" + std::to_string(std::uint64_t(emscripten_date_now())) + "-";
    fg_browser_notifier_lives(this, 1);
}

DbusNotifier::~DbusNotifier() {
    fg_browser_notifier_lives(this, 0);
}

void DbusNotifier::AskPermission() {
    fg_browser_ask_to_notify();
}

// A page has no bus: no name to hold, nothing starts it.
void DbusNotifier::ServeActivation(Activated, Served served, bool) {
    served("");
}

void DbusNotifier::OnActionInvoked(const char* sender, std::uint32_t id, const char* action) {
    if (mService != sender || std::string_view(action) != "default") return;
    if (auto it = mOpenable.find(id); it != mOpenable.end()) it->second("");
}

void DbusNotifier::OnClosed(const char*, std::uint32_t id) {
    mOpenable.erase(id);
}

void DbusNotifier::Send(std::string, std::string title, std::string body, Done done,
                        Opened opened) {
    std::uint32_t id = 0;
    if (opened) {
        id = mOpenable.empty() ? 1 : mOpenable.rbegin()->first + 1;
        mOpenable[id] = std::move(opened);
    }
    std::string key = id ? mKeyPrefix + std::to_string(id) : "";
    switch (fg_browser_notify(title.c_str(), body.c_str(), this, int(id))) {
        case 0:
            return done("", key);
        case 1:
            mOpenable.erase(id);
            return done(
                "notifications to " + mAddress +
                    " failed: this browser has no Notification API (only the game's banner shows)",
                "");
        case 2:
            mOpenable.erase(id);
            return done("notifications to " + mAddress +
                            " failed: the browser does not allow this page to notify (only the "
                            "game's banner shows)",
                        "");
        default:
            mOpenable.erase(id);
            return done("notifications to " + mAddress +
                            " failed: the browser refused to show a notification",
                        "");
    }
}

}  // namespace fg
