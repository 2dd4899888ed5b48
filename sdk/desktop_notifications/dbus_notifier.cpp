#include "sdk/desktop_notifications/dbus_notifier.h"

#include <cstring>
#include <memory>

#include "sdk/desktop_notifications/sd_bus_library.h"

namespace fg {

namespace {

struct BusUnref {
    const SdBusLibrary* sd = nullptr;
    void operator()(sd_bus* bus) const { sd->flush_close_unref(bus); }
};
using Bus = std::unique_ptr<sd_bus, BusUnref>;

std::string Failure(const char* what, int rc) {
    return std::string("desktop notification not sent: ") + what + ": " + std::strerror(-rc);
}

// A client connection to the bus at `address`, or the failure.
Bus Connect(const SdBusLibrary& sd, const std::string& address, std::string& error) {
    sd_bus* raw = nullptr;
    int rc = sd.bus_new(&raw);
    Bus bus(raw, BusUnref{&sd});
    if (rc >= 0) rc = sd.set_address(raw, address.c_str());
    if (rc >= 0) rc = sd.set_bus_client(raw, 1);
    if (rc >= 0) rc = sd.set_method_call_timeout(raw, DbusNotifier::kCallTimeoutMs * 1000ull);
    if (rc >= 0) rc = sd.start(raw);
    if (rc < 0) {
        error = Failure(("cannot connect to the bus " + address).c_str(), rc);
        return nullptr;
    }
    return bus;
}

// A connection, with sd-bus loaded by the first one; or the failure.
Bus Connect(const std::string& address, std::string& error) {
    std::string loadError;
    const SdBusLibrary* sd = LoadSdBus(loadError);
    if (!sd) {
        error = "desktop notification not sent: " + loadError;
        return nullptr;
    }
    return Connect(*sd, address, error);
}

std::string Notify(const Bus& bus, const std::string& appName, const std::string& title,
                   const std::string& body) {
    const SdBusLibrary& sd = *bus.get_deleter().sd;
    sd_bus_error error{};  // SD_BUS_ERROR_NULL, which is a C compound literal
    sd_bus_message* reply = nullptr;
    // app_name, replaces_id, app_icon, summary, body, actions, hints, expire_timeout (-1: the
    // service's default)
    int rc = sd.call_method(
        bus.get(), "org.freedesktop.Notifications", "/org/freedesktop/Notifications",
        "org.freedesktop.Notifications", "Notify", &error, &reply, "susssasa{sv}i", appName.c_str(),
        std::uint32_t(0), "", title.c_str(), body.c_str(), 0u, 0u, std::int32_t(-1));
    std::string failure;
    if (rc < 0)
        failure = "desktop notification not sent: org.freedesktop.Notifications.Notify: " +
                  std::string(error.message ? error.message : std::strerror(-rc));
    sd.error_free(&error);
    sd.message_unref(reply);
    return failure;
}

}  // namespace

DbusNotifier::DbusNotifier(std::string address)
    : mAddress(std::move(address)), mWorker([this] { Run(); }) {}

DbusNotifier::~DbusNotifier() {
    {
        std::lock_guard lock(mLock);
        mStopping = true;
        mJobs.clear();
    }
    mWake.notify_all();
    mWorker.join();
}

void DbusNotifier::AskPermission() {}  // a bus needs no leave

void DbusNotifier::Send(std::string appName, std::string title, std::string body, Done done) {
    {
        std::lock_guard lock(mLock);
        mJobs.push_back({std::move(appName), std::move(title), std::move(body), std::move(done)});
    }
    mWake.notify_one();
}

void DbusNotifier::Run() {
    Bus bus;
    for (;;) {
        Job job;
        {
            std::unique_lock lock(mLock);
            mWake.wait(lock, [this] { return mStopping || !mJobs.empty(); });
            if (mStopping) return;
            job = std::move(mJobs.front());
            mJobs.pop_front();
        }
        std::string error;
        if (!bus) bus = Connect(mAddress, error);
        if (bus) error = Notify(bus, job.appName, job.title, job.body);
        if (!error.empty() && bus && !bus.get_deleter().sd->is_open(bus.get())) bus.reset();
        job.done(error);
    }
}

}  // namespace fg
