#include "sdk/desktop_notifications/desktop_notifications.h"

#include <algorithm>
#include <cstdlib>

#include "engine/core/outside_text.h"
#include "sdk/desktop_notifications/dbus_notifier.h"
#include "sdk/desktop_notifications/shown_notification_store.h"

namespace fg {

std::string NotificationBusAddress(const std::string& setting, bool live) {
    if (setting == "off" || (setting == "auto" && !live)) return "";
#ifdef __EMSCRIPTEN__
    // A page has no bus: the browser notifies (sdk/browser/browser_notifier.cpp).
    if (setting == "auto" || setting == "session") return live ? "the browser" : "";
#endif
    if (setting == "auto" || setting == "session") {
        const char* address = std::getenv("DBUS_SESSION_BUS_ADDRESS");
        return address ? address : "";
    }
    return setting;
}

DesktopNotifications::DesktopNotifications(Context context, std::string busAddress)
    : mContext(std::move(context)) {
    if (busAddress.empty()) return;
    if (!mContext.shownStore.empty())
        mStore = std::make_unique<ShownNotificationStore>(mContext.shownStore);
    mNotifier = std::make_unique<DbusNotifier>(std::move(busAddress), kAppId);
    ServeActivation();
}

DesktopNotifications::~DesktopNotifications() = default;

// An activation is heard on the worker: the host brings the game forward at once, and the
// notification opens at the next hand-over. A repeatable run hears how the name went at
// kResultDelay (waiting for it there), and one the bus started waits there for the call that
// started it too.
void DesktopNotifications::ServeActivation() {
    HandOverQueue& queue = mContext.handOver;
    auto activated = [this, &queue](const std::string& key) {
        if (mBringForward) mBringForward();
        if (!key.empty()) queue.Post(queue.time(), [this, key] { OpenShown(key, ""); });
    };
    // A bus that cannot be reached says so once, with the sends' failures.
    auto report = [this](const std::string& error) { return [this, error] { Report(error); }; };
    if (mContext.delivery == Delivery::Repeatable) {
        HandOverQueue::Ticket ticket = queue.Reserve(mContext.gameTime() + kResultDelay);
        mNotifier->ServeActivation(
            activated,
            [&queue, ticket, report](const std::string& e) { queue.Fulfil(ticket, report(e)); },
            mContext.startedByBus);
    } else {
        mNotifier->ServeActivation(
            activated,
            [&queue, report](const std::string& e) { queue.Post(queue.time(), report(e)); },
            mContext.startedByBus);
    }
}

void DesktopNotifications::SetReopener(const std::string& kind, Reopener reopener) {
    mReopeners[kind] = std::move(reopener);
}

void DesktopNotifications::OpenShown(const std::string& key, const std::string& action) {
    std::optional<StoredNotification> shown = mStore ? mStore->Take(key) : std::nullopt;
    if (!shown) {
        mContext.log.Warning("desktop notification " + std::string(WholeCharacters(key, 64)) +
                             " opened, but this game keeps no notification of that id: only the "
                             "game comes forward");
        return;
    }
    mContext.log.Info(
        "desktop notification opened: " + shown->title +
        (action.empty() ? "" : " (action " + std::string(WholeCharacters(action, 64)) + ")"));
    auto reopener = mReopeners.find(shown->kind);
    if (reopener != mReopeners.end()) reopener->second(shown->data, action);
}

void DesktopNotifications::Shown(const std::string& error, const std::string& key,
                                 const std::string& title, const Reopen& reopen) {
    Report(error);
    if (!error.empty() || key.empty() || !mStore) return;
    std::string failure;
    if (!mStore->Save(key, {title, reopen.kind, reopen.data}, failure))
        mContext.log.Warning(failure);
}

void DesktopNotifications::show(const std::string& title, const std::string& body, Opened opened,
                                Reopen reopen) {
    double now = mContext.gameTime();
    double after = mBanners.empty() ? now : mBanners.back().shownAt + kBannerSeconds;
    mBanners.push_back({title, body, std::max(now, after)});
    if (!mNotifier) return;
    HandOverQueue& queue = mContext.handOver;
    auto hand = [this, title, reopen](const std::string& error, const std::string& key) {
        return [this, error, key, title, reopen] { Shown(error, key, title, reopen); };
    };
    // Clicked on the worker (the bus's) or in the browser's event: the game hears it at the
    // next hand-over.
    DbusNotifier::Opened open = [this, &queue, title, opened](const std::string& action) {
        if (mBringForward) mBringForward();
        queue.Post(queue.time(), [this, title, opened, action] { Open(title, opened, action); });
    };
    if (mContext.delivery == Delivery::Repeatable) {
        HandOverQueue::Ticket ticket = queue.Reserve(now + kResultDelay);
        mNotifier->Send(
            mContext.appName, title, body,
            [&queue, ticket, hand](const std::string& e, const std::string& key) {
                queue.Fulfil(ticket, hand(e, key));
            },
            std::move(open));
    } else {
        mNotifier->Send(
            mContext.appName, title, body,
            [&queue, hand](const std::string& e, const std::string& key) {
                queue.Post(queue.time(), hand(e, key));
            },
            std::move(open));
    }
}

void DesktopNotifications::Allowed() {
    if (mNotifier) mNotifier->AskPermission();
}

void DesktopNotifications::Open(const std::string& title, const Opened& opened,
                                const std::string& action) {
    mContext.log.Info("desktop notification opened: " + title +
                      (action.empty() ? "" : " (action " + action + ")"));
    if (opened) opened(action);
}

void DesktopNotifications::Report(const std::string& error) {
    if (error.empty() || mWarned) return;
    mWarned = true;
    mContext.log.Warning(error);
}

std::optional<ShownNotification> DesktopNotifications::Banner(double now) {
    while (!mBanners.empty() && now - mBanners.front().shownAt >= kBannerSeconds)
        mBanners.pop_front();
    if (mBanners.empty() || mBanners.front().shownAt > now) return std::nullopt;
    return mBanners.front();
}

}  // namespace fg
