// libcurl, loaded when the first transfer starts rather than when the program does, so that a
// run that fetches and sends nothing maps neither it nor the TLS, HTTP/2, LDAP and Kerberos
// libraries it brings (about 30 shared libraries and 8 MB of resident memory).
#pragma once

#include <curl/curl.h>

#include <string>

namespace fg {

// The functions of libcurl that the clients call, by the names of the library's own minus
// their "curl_" prefix.
struct CurlLibrary {
    decltype(&curl_easy_init) easy_init;
    decltype(&curl_easy_setopt) easy_setopt;
    decltype(&curl_easy_perform) easy_perform;
    decltype(&curl_easy_getinfo) easy_getinfo;
    decltype(&curl_easy_strerror) easy_strerror;
    decltype(&curl_easy_cleanup) easy_cleanup;
    decltype(&curl_slist_append) slist_append;
    decltype(&curl_slist_free_all) slist_free_all;
};

// Any thread: the library, loaded and initialised (curl_global_init) on the first call of the
// process; null when it cannot be, and then `error` says why. Never unloaded.
const CurlLibrary* LoadCurl(std::string& error);

}  // namespace fg
