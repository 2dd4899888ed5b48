#include "engine/net/curl_library.h"

#include <mutex>

#include "engine/core/runtime_library.h"

namespace fg {

namespace {

// The library's file name for its ABI, which has been 4 since 2006.
constexpr const char* kCurlFile = "libcurl.so.4";

struct Loaded {
    CurlLibrary library{};
    std::string error;  // empty when loaded
};

Loaded Load() {
    Loaded l;
    RuntimeLibrary lib(kCurlFile, "libcurl");
    CurlLibrary& c = l.library;
    lib.Bind("curl_easy_init", c.easy_init);
    lib.Bind("curl_easy_setopt", c.easy_setopt);
    lib.Bind("curl_easy_perform", c.easy_perform);
    lib.Bind("curl_easy_getinfo", c.easy_getinfo);
    lib.Bind("curl_easy_strerror", c.easy_strerror);
    lib.Bind("curl_easy_cleanup", c.easy_cleanup);
    lib.Bind("curl_slist_append", c.slist_append);
    lib.Bind("curl_slist_free_all", c.slist_free_all);
    decltype(&curl_global_init) globalInit = nullptr;
    lib.Bind("curl_global_init", globalInit);
    l.error = lib.error();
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
