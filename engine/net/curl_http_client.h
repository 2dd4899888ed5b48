// The HTTP client on libcurl: each GET or POST runs on a worker thread of its own. https:// has the
// server's certificate and host name checked against the trusted roots; file:// reads a
// file, and a plain file name a document shipped with the game; redirects are followed (https only)
// up to the settings' limit. A GET takes at most the total time-out of the settings in real time,
// and a reply larger than the cap of its kind is a failure, found while it arrives.
//
// Results reach the main thread as engine/net/transfer_workers.h says; a repeatable one is due
// at the game time of the GET or POST plus the settings' repeatable latency, and the total
// time-out bounds a frame's wait for it. At quit a POST in flight is waited for (it hands
// something to the world), a GET is stopped. libcurl is loaded by the first GET or POST
// (engine/net/curl_library.h).
#pragma once

#include <filesystem>
#include <functional>
#include <memory>

#include "engine/host/outputs.h"
#include "engine/host/settings.h"
#include "engine/net/awaited_requests.h"
#include "engine/net/client_context.h"
#include "engine/net/transfer_workers.h"
#include "platform/http.h"

namespace fg {

class CurlHttpClient final : public HttpClient {
public:
    using Delivery = NetDelivery;
    using Context = HttpClientContext;

    CurlHttpClient(HttpSettings settings, Context context);
    // Stops the GETs in flight (their results are dropped) and waits for their threads.
    ~CurlHttpClient() override;
    CurlHttpClient(const CurlHttpClient&) = delete;
    CurlHttpClient& operator=(const CurlHttpClient&) = delete;

    std::shared_ptr<const WebRequest> Get(std::string url, ReplyKind kind) override;
    std::shared_ptr<const WebRequest> Post(JsonPost post, ReplyKind kind) override;
    // Worker threads not yet finished.
    std::size_t inFlight() const { return mWorkers.inFlight(); }
    // Main thread: POSTs whose results have not reached the game yet (the same count at the
    // same frame of a repeatable run).
    std::size_t unfinishedPosts() { return mPosts.unfinished(); }
    // Main thread, at quit: waits for those POSTs, each within the total time-out, and hands
    // their results over now.
    QuitOutcome FinishPostsAtQuit();
    double timeLimit() const { return mSettings.totalTimeout; }

private:
    void Start(const std::shared_ptr<WebRequest>& request, std::string method, JsonPost transfer,
               ReplyKind kind);

    const HttpSettings mSettings;
    Context mContext;
    AwaitedRequests<WebRequest> mPosts;
    TransferWorkers mWorkers;  // last: its threads read the settings until they are joined
};

}  // namespace fg
