#include "engine/net/curl_library.h"

#include <dlfcn.h>

#include <mutex>

namespace fg {

namespace {

// The library's file name for its ABI, which has been 4 since 2006.
constexpr const char* kCurlFile = "libcurl.so.4";

struct Loaded {
    CurlLibrary library{};
    std::string error;  // empty when loaded
};

template <class Function>
void Bind(void* handle, const char* name, Function& out, std::string& error) {
    out = reinterpret_cast<Function>(dlsym(handle, name));
    if (!out && error.empty()) error = std::string(kCurlFile) + " has no " + name;
}

Loaded Load() {
    Loaded l;
    void* handle = dlopen(kCurlFile, RTLD_NOW | RTLD_LOCAL);
    if (!handle) {
        const char* why = dlerror();
        l.error = "libcurl could not be loaded (" + std::string(why ? why : kCurlFile) + ")";
        return l;
    }
    CurlLibrary& c = l.library;
    Bind(handle, "curl_easy_init", c.easy_init, l.error);
    Bind(handle, "curl_easy_setopt", c.easy_setopt, l.error);
    Bind(handle, "curl_easy_perform", c.easy_perform, l.error);
    Bind(handle, "curl_easy_getinfo", c.easy_getinfo, l.error);
    Bind(handle, "curl_easy_strerror", c.easy_strerror, l.error);
    Bind(handle, "curl_easy_cleanup", c.easy_cleanup, l.error);
    Bind(handle, "curl_slist_append", c.slist_append, l.error);
    Bind(handle, "curl_slist_free_all", c.slist_free_all, l.error);
    decltype(&curl_global_init) globalInit = nullptr;
    Bind(handle, "curl_global_init", globalInit, l.error);
    if (l.error.empty() && globalInit(CURL_GLOBAL_DEFAULT) != CURLE_OK)
        l.error = "libcurl could not be initialised (curl_global_init)";
    return l;
}

}  // namespace

const CurlLibrary* LoadCurl(std::string& error) {
    static std::once_flag once;
    static Loaded loaded;
    std::call_once(once, [] { loaded = Load(); });
    error = loaded.error;
    return loaded.error.empty() ? &loaded.library : nullptr;
}

}  // namespace fg
