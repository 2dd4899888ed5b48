#include "sdk/desktop_notifications/dbus_activation.h"

#include <cerrno>
#include <cstring>
#include <vector>

#include "sdk/desktop_notifications/sd_bus_library.h"

namespace fg {

namespace {

constexpr const char* kInterface = "org.freedesktop.Application";
constexpr const char* kNotifications = "org.freedesktop.Notifications";

using Offered = ApplicationObject;

const SdBusLibrary& Sd(void* offered) {
    return static_cast<Offered*>(offered)->sd;
}

// The unique name of the connection that owns org.freedesktop.Notifications, or "".
std::string NotificationsOwner(const Offered& o) {
    sd_bus_error error{};
    sd_bus_message* reply = nullptr;
    const char* owner = nullptr;
    std::string found;
    if (o.sd.call_method(o.bus, "org.freedesktop.DBus", "/org/freedesktop/DBus",
                         "org.freedesktop.DBus", "GetNameOwner", &error, &reply, "s",
                         kNotifications) >= 0 &&
        o.sd.message_read(reply, "s", &owner) >= 0 && owner)
        found = owner;
    o.sd.error_free(&error);
    o.sd.message_unref(reply);
    return found;
}

// Activate(a{sv} platform_data): the game itself, from anyone (it only comes forward).
int Activate(sd_bus_message* m, void* offered, sd_bus_error*) {
    static_cast<Offered*>(offered)->listener("");
    return Sd(offered).reply_method_return(m, "");
}

// Open(as uris, a{sv}): the game has no documents; it comes forward.
int Open(sd_bus_message* m, void* offered, sd_bus_error* error) {
    return Activate(m, offered, error);
}

// ActivateAction(s name, av parameter, a{sv} platform_data): "open-notification" with the
// notification's id, from the notification service only.
int ActivateAction(sd_bus_message* m, void* offered, sd_bus_error*) {
    const Offered& o = *static_cast<Offered*>(offered);
    const char* action = nullptr;
    std::uint32_t id = 0;
    if (o.sd.message_read(m, "sav", &action, 1, "u", &id) < 0 || !action ||
        std::strcmp(action, kOpenNotificationAction) != 0)
        return o.sd.reply_method_errorf(
            m, "org.freedesktop.DBus.Error.InvalidArgs",
            "the only action is open-notification, with one parameter: the notification's id (u)");
    const char* sender = o.sd.message_get_sender(m);
    if (!sender || NotificationsOwner(o) != sender)
        return o.sd.reply_method_errorf(
            m, "org.freedesktop.DBus.Error.AccessDenied",
            "only the notification service opens the game's notifications");
    o.listener(std::to_string(id));
    return o.sd.reply_method_return(m, "");
}

// The interface's table, as SD_BUS_VTABLE_START and the rest would make it, with the format's
// marker from the loaded library. Zeroed first: the header asks so for a table not in static
// storage.
std::vector<sd_bus_vtable> ApplicationTable(const SdBusLibrary& sd) {
    std::vector<sd_bus_vtable> table(5);
    std::memset(table.data(), 0, table.size() * sizeof(sd_bus_vtable));
    table[0].type = _SD_BUS_VTABLE_START;
    table[0].x.start.element_size = sizeof(sd_bus_vtable);
    table[0].x.start.vtable_format_reference = sd.object_vtable_format;
    auto method = [](sd_bus_vtable& v, const char* name, const char* in,
                     sd_bus_message_handler_t handler) {
        v.type = _SD_BUS_VTABLE_METHOD;
        v.flags = SD_BUS_VTABLE_UNPRIVILEGED;
        v.x.method.member = name;
        v.x.method.signature = in;
        v.x.method.result = "";
        v.x.method.handler = handler;
    };
    method(table[1], "Activate", "a{sv}", Activate);
    method(table[2], "Open", "asa{sv}", Open);
    method(table[3], "ActivateAction", "sava{sv}", ActivateAction);
    table[4].type = _SD_BUS_VTABLE_END;
    return table;
}

}  // namespace

std::string ApplicationPath(const std::string& appId) {
    std::string path = "/" + appId;
    for (char& c : path)
        if (c == '.') c = '/';
    return path;
}

std::string ApplicationObject::Offer(const std::string& appId) {
    std::string path = ApplicationPath(appId);
    // One table for the process, as the library it points into is never unloaded; the bus
    // reads it for every call.
    static const std::vector<sd_bus_vtable> table = ApplicationTable(sd);
    int rc = sd.add_object_vtable(bus, nullptr, path.c_str(), kInterface, table.data(), this);
    if (rc < 0) return "the app's object " + path + " cannot be exported: " + std::strerror(-rc);
    rc = sd.request_name(bus, appId.c_str(), 0);
    if (rc == -EEXIST) return "the name " + appId + " is another copy's of the game";
    if (rc < 0) return "the name " + appId + " is refused: " + std::strerror(-rc);
    return "";
}

}  // namespace fg
