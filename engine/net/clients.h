// The network clients of this build: libcurl's on the desktop, the browser's in the web build
// (engine/browser/), which has no sockets of its own.
#pragma once

#ifdef __EMSCRIPTEN__
#include "engine/browser/browser_http_client.h"
#include "engine/browser/browser_smtp_client.h"
#else
#include "engine/net/curl_http_client.h"
#include "engine/net/curl_smtp_client.h"
#endif

namespace fg {
#ifdef __EMSCRIPTEN__
using WebClient = BrowserHttpClient;
using MailClient = BrowserSmtpClient;
#else
using WebClient = CurlHttpClient;
using MailClient = CurlSmtpClient;
#endif
}  // namespace fg
