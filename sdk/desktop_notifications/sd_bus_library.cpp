#include "sdk/desktop_notifications/sd_bus_library.h"

#include <mutex>

#include "engine/core/runtime_library.h"

namespace fg {

namespace {

// The library's file name for its ABI, which has been 0 since sd-bus was made public.
constexpr const char* kSdBusFile = "libsystemd.so.0";

struct Loaded {
    SdBusLibrary library{};
    std::string error;  // empty when loaded
};

}  // namespace

bool LoadSdBusFrom(const char* file, SdBusLibrary& library, std::string& error) {
    RuntimeLibrary lib(file, "libsystemd");
    SdBusLibrary& b = library;
    lib.Bind("sd_bus_new", b.bus_new);
    lib.Bind("sd_bus_set_address", b.set_address);
    lib.Bind("sd_bus_set_bus_client", b.set_bus_client);
    lib.Bind("sd_bus_set_method_call_timeout", b.set_method_call_timeout);
    lib.Bind("sd_bus_start", b.start);
    lib.Bind("sd_bus_is_open", b.is_open);
    lib.Bind("sd_bus_flush_close_unref", b.flush_close_unref);
    lib.Bind("sd_bus_call_method", b.call_method);
    lib.Bind("sd_bus_error_free", b.error_free);
    lib.Bind("sd_bus_message_unref", b.message_unref);
    lib.Bind("sd_bus_match_signal", b.match_signal);
    lib.Bind("sd_bus_process", b.process);
    lib.Bind("sd_bus_get_fd", b.get_fd);
    lib.Bind("sd_bus_get_events", b.get_events);
    lib.Bind("sd_bus_message_read", b.message_read);
    lib.Bind("sd_bus_message_get_sender", b.message_get_sender);
    lib.Bind("sd_bus_request_name", b.request_name);
    lib.Bind("sd_bus_add_object_vtable", b.add_object_vtable);
    lib.Bind("sd_bus_reply_method_return", b.reply_method_return);
    lib.Bind("sd_bus_reply_method_errorf", b.reply_method_errorf);
    lib.Bind("sd_bus_object_vtable_format", b.object_vtable_format);
    error = lib.error();
    return error.empty();
}

const SdBusLibrary* LoadSdBus(std::string& error) {
    static std::once_flag once;
    static Loaded loaded;
    std::call_once(once, [] { LoadSdBusFrom(kSdBusFile, loaded.library, loaded.error); });
    error = loaded.error;
    return loaded.error.empty() ? &loaded.library : nullptr;
}

}  // namespace fg
