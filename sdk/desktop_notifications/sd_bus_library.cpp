#include "sdk/desktop_notifications/sd_bus_library.h"

#include <dlfcn.h>

#include <mutex>

namespace fg {

namespace {

// The library's file name for its ABI, which has been 0 since sd-bus was made public.
constexpr const char* kSdBusFile = "libsystemd.so.0";

struct Loaded {
    SdBusLibrary library{};
    std::string error;  // empty when loaded
};

template <class Function>
void Bind(void* handle, const char* file, const char* name, Function& out, std::string& error) {
    out = reinterpret_cast<Function>(dlsym(handle, name));
    if (!out && error.empty()) error = std::string(file) + " has no " + name;
}

}  // namespace

bool LoadSdBusFrom(const char* file, SdBusLibrary& library, std::string& error) {
    error.clear();
    void* handle = dlopen(file, RTLD_NOW | RTLD_LOCAL);
    if (!handle) {
        const char* why = dlerror();
        error = "libsystemd could not be loaded (" + std::string(why ? why : file) + ")";
        return false;
    }
    SdBusLibrary& b = library;
    Bind(handle, file, "sd_bus_new", b.bus_new, error);
    Bind(handle, file, "sd_bus_set_address", b.set_address, error);
    Bind(handle, file, "sd_bus_set_bus_client", b.set_bus_client, error);
    Bind(handle, file, "sd_bus_set_method_call_timeout", b.set_method_call_timeout, error);
    Bind(handle, file, "sd_bus_start", b.start, error);
    Bind(handle, file, "sd_bus_is_open", b.is_open, error);
    Bind(handle, file, "sd_bus_flush_close_unref", b.flush_close_unref, error);
    Bind(handle, file, "sd_bus_call_method", b.call_method, error);
    Bind(handle, file, "sd_bus_error_free", b.error_free, error);
    Bind(handle, file, "sd_bus_message_unref", b.message_unref, error);
    if (error.empty()) return true;
    dlclose(handle);
    return false;
}

const SdBusLibrary* LoadSdBus(std::string& error) {
    static std::once_flag once;
    static Loaded loaded;
    std::call_once(once, [] { LoadSdBusFrom(kSdBusFile, loaded.library, loaded.error); });
    error = loaded.error;
    return loaded.error.empty() ? &loaded.library : nullptr;
}

}  // namespace fg
