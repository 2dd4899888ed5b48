#include "sdk/desktop_notifications/dbus_notifier.h"

#include <poll.h>
#include <sys/eventfd.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <memory>
#include <system_error>

#include "sdk/desktop_notifications/dbus_activation.h"
#include "sdk/desktop_notifications/sd_bus_library.h"

namespace fg {

namespace {

constexpr const char* kService = "org.freedesktop.Notifications";
constexpr const char* kPath = "/org/freedesktop/Notifications";
constexpr const char* kDefaultAction = "default";  // the service's name for a click on it

struct BusUnref {
    const SdBusLibrary* sd = nullptr;
    void operator()(sd_bus* bus) const { sd->flush_close_unref(bus); }
};
using Bus = std::unique_ptr<sd_bus, BusUnref>;

// sd-bus, once a connection has loaded it.
const SdBusLibrary& Loaded() {
    std::string error;
    return *LoadSdBus(error);
}

std::string Failure(const char* what, int rc) {
    return std::string("desktop notification not sent: ") + what + ": " + std::strerror(-rc);
}

// ActionInvoked(u id, s action_key) and NotificationClosed(u id, u reason), as sd-bus calls
// them while the worker processes the connection.
int ActionInvoked(sd_bus_message* m, void* notifier, sd_bus_error*) {
    const SdBusLibrary& sd = Loaded();
    std::uint32_t id = 0;
    const char* action = nullptr;
    if (sd.message_read(m, "us", &id, &action) >= 0)
        static_cast<DbusNotifier*>(notifier)->OnActionInvoked(sd.message_get_sender(m), id, action);
    return 0;
}
int Closed(sd_bus_message* m, void* notifier, sd_bus_error*) {
    const SdBusLibrary& sd = Loaded();
    std::uint32_t id = 0, reason = 0;
    if (sd.message_read(m, "uu", &id, &reason) >= 0)
        static_cast<DbusNotifier*>(notifier)->OnClosed(sd.message_get_sender(m), id);
    return 0;
}

// A client connection to the bus at `address` that hears the service's signals, or the failure.
Bus Connect(const SdBusLibrary& sd, const std::string& address, DbusNotifier* notifier,
            std::string& error) {
    sd_bus* raw = nullptr;
    int rc = sd.bus_new(&raw);
    Bus bus(raw, BusUnref{&sd});
    if (rc >= 0) rc = sd.set_address(raw, address.c_str());
    if (rc >= 0) rc = sd.set_bus_client(raw, 1);
    if (rc >= 0) rc = sd.set_method_call_timeout(raw, DbusNotifier::kCallTimeoutMs * 1000ull);
    if (rc >= 0) rc = sd.start(raw);
    if (rc >= 0)
        rc = sd.match_signal(raw, nullptr, nullptr, kPath, kService, "ActionInvoked", ActionInvoked,
                             notifier);
    if (rc >= 0)
        rc = sd.match_signal(raw, nullptr, nullptr, kPath, kService, "NotificationClosed", Closed,
                             notifier);
    if (rc < 0) {
        error = Failure(("cannot connect to the bus " + address).c_str(), rc);
        return nullptr;
    }
    return bus;
}

// A connection, with sd-bus loaded by the first one; or the failure.
Bus Connect(const std::string& address, DbusNotifier* notifier, std::string& error) {
    std::string loadError;
    const SdBusLibrary* sd = LoadSdBus(loadError);
    if (!sd) {
        error = "desktop notification not sent: " + loadError;
        return nullptr;
    }
    return Connect(*sd, address, notifier, error);
}

struct Notified {
    std::string failure;  // empty when the service took it
    std::uint32_t id = 0;
    std::string service;  // the unique name of the connection that answered
};

// Runs the callbacks of the signals the connection has read (some arrive while a call waits
// for its reply) or can read now.
void Hear(const SdBusLibrary& sd, sd_bus* bus) {
    while (sd.process(bus, nullptr) > 0) {
    }
}

// `appId` (may be empty) is sent as the "desktop-entry" hint: the service knows the app, and
// may start it to open the notification after the game has quit.
Notified Notify(const Bus& bus, const std::string& appName, const std::string& title,
                const std::string& body, bool openable, const std::string& appId) {
    const SdBusLibrary& sd = *bus.get_deleter().sd;
    sd_bus_error error{};  // SD_BUS_ERROR_NULL, which is a C compound literal
    sd_bus_message* reply = nullptr;
    // app_name, replaces_id, app_icon, summary, body, actions (key, label pairs), hints,
    // expire_timeout (-1: the service's default)
    unsigned actions = openable ? 2 : 0, hints = appId.empty() ? 0 : 1;
    int rc = sd.call_method(bus.get(), kService, kPath, kService, "Notify", &error, &reply,
                            "susssasa{sv}i", appName.c_str(), std::uint32_t(0), "", title.c_str(),
                            body.c_str(), actions, kDefaultAction, "Open", hints, "desktop-entry",
                            "s", appId.c_str(), std::int32_t(-1));
    Notified n;
    if (rc < 0)
        n.failure = "desktop notification not sent: org.freedesktop.Notifications.Notify: " +
                    std::string(error.message ? error.message : std::strerror(-rc));
    else if (sd.message_read(reply, "u", &n.id) < 0)
        n.id = 0;  // shown, but not one that can be told apart: it cannot be opened
    if (const char* sender = rc >= 0 ? sd.message_get_sender(reply) : nullptr) n.service = sender;
    sd.error_free(&error);
    sd.message_unref(reply);
    return n;
}

}  // namespace

DbusNotifier::DbusNotifier(std::string address, std::string appId)
    : mAddress(std::move(address)), mAppId(std::move(appId)) {
    mWakeFd = eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC);
    if (mWakeFd < 0)
        throw std::system_error(errno, std::generic_category(),
                                "desktop notifications: the worker's wake-up eventfd");
    mWorker = std::thread([this] { Run(); });
}

DbusNotifier::~DbusNotifier() {
    {
        std::lock_guard lock(mLock);
        mStopping = true;
        mJobs.clear();
    }
    std::uint64_t one = 1;
    [[maybe_unused]] ssize_t n = write(mWakeFd, &one, sizeof one);
    mWorker.join();
    close(mWakeFd);
}

void DbusNotifier::AskPermission() {}  // a bus needs no leave

void DbusNotifier::Send(std::string appName, std::string title, std::string body, Done done,
                        Opened opened) {
    Job job;
    job.appName = std::move(appName);
    job.title = std::move(title);
    job.body = std::move(body);
    job.done = std::move(done);
    job.opened = std::move(opened);
    Queue(std::move(job));
}

void DbusNotifier::ServeActivation(Activated activated, Served served, bool startingCall) {
    Job job;
    job.activated = std::move(activated);
    job.served = std::move(served);
    job.startingCall = startingCall;
    Queue(std::move(job));
}

void DbusNotifier::Queue(Job job) {
    {
        std::lock_guard lock(mLock);
        mJobs.push_back(std::move(job));
    }
    std::uint64_t one = 1;
    [[maybe_unused]] ssize_t n = write(mWakeFd, &one, sizeof one);
}

void DbusNotifier::OnActivated(const std::string& notification) {
    ++mActivations;
    if (mActivated) mActivated(notification);
}

std::string DbusNotifier::Serve(sd_bus* bus, Job& job) {
    const SdBusLibrary& sd = Loaded();
    mActivated = std::move(job.activated);
    mApplication = std::make_unique<ApplicationObject>(
        sd, bus, [this](const std::string& notification) { OnActivated(notification); });
    std::string error = mApplication->Offer(mAppId);
    if (!error.empty() || !job.startingCall) return error;
    // The bus holds the call that started the game until the name is ours, then sends it.
    auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(kCallTimeoutMs);
    for (;;) {
        Hear(sd, bus);
        auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
            end - std::chrono::steady_clock::now());
        if (mActivations > 0 || left.count() <= 0) return "";
        int events = sd.get_events(bus);
        pollfd fd{sd.get_fd(bus), short(events > 0 ? events : POLLIN), 0};
        poll(&fd, 1, int(left.count()));
    }
}

void DbusNotifier::OnActionInvoked(const char* sender, std::uint32_t id, const char* action) {
    if (!sender || mService != sender || std::strcmp(action, kDefaultAction) != 0) return;
    if (auto it = mOpenable.find(id); it != mOpenable.end()) it->second("");
}

void DbusNotifier::OnClosed(const char* sender, std::uint32_t id) {
    if (sender && mService == sender) mOpenable.erase(id);
}

bool DbusNotifier::Take(Job& job, sd_bus* bus) {
    for (;;) {
        {
            std::lock_guard lock(mLock);
            if (mStopping) return false;
            if (!mJobs.empty()) {
                job = std::move(mJobs.front());
                mJobs.pop_front();
                return true;
            }
        }
        pollfd fds[2] = {{mWakeFd, POLLIN, 0}, {-1, 0, 0}};
        if (bus) {
            const SdBusLibrary& sd = Loaded();
            Hear(sd, bus);
            int events = sd.get_events(bus);
            fds[1] = {sd.get_fd(bus), short(events > 0 ? events : POLLIN), 0};
        }
        if (poll(fds, bus ? 2 : 1, -1) > 0 && (fds[0].revents & POLLIN)) {
            std::uint64_t count;
            [[maybe_unused]] ssize_t n = read(mWakeFd, &count, sizeof count);
        }
    }
}

void DbusNotifier::Run() {
    Bus bus;
    Job job;
    while (Take(job, bus.get())) {
        std::string error;
        if (!bus) {
            mApplication.reset();  // its connection is gone
            bus = Connect(mAddress, this, error);
            mOpenable.clear();
        }
        if (job.served) {
            job.served(bus ? Serve(bus.get(), job) : error);
            continue;
        }
        std::string key;
        if (bus) {
            Notified n = Notify(bus, job.appName, job.title, job.body, bool(job.opened), mAppId);
            error = n.failure;
            if (n.failure.empty() && n.id != 0) key = std::to_string(n.id);
            if (n.failure.empty() && n.id != 0 && job.opened) {
                mService = n.service;
                mOpenable[n.id] = std::move(job.opened);
            }
            // A click the service sent before its reply counts before the send's result.
            Hear(*bus.get_deleter().sd, bus.get());
        }
        if (!error.empty() && bus && !bus.get_deleter().sd->is_open(bus.get())) bus.reset();
        job.done(error, key);
    }
}

}  // namespace fg
