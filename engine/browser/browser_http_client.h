// The HTTP client of the browser build, on the page's fetch. A plain file name (a document
// shipped with the game) or a file:// address is read from the packed files; an https:// GET or
// POST goes through the browser's fetch (the browser build has no threads: every call comes on
// the page's main thread), with the desktop's rules: https:// only for a network address, the
// same header-line check, a reply over its kind's cap a failure, and the settings' total
// time-out. The browser decides what the desktop client sets itself: the trusted roots (caBundle
// is not read), the connect time-out (only the total one applies) and the redirects (followed up
// to the browser's own limit; one that ends off https:// fails). A cross-origin server must allow
// the page's origin (CORS). Under node (the headless command) there is no fetch: a network
// address fails at once, so a headless run stays repeatable.
//
// Results reach the main thread through the hand-over queue, never in the frame that asked: a
// packed file's exactly when the desktop client's would (in a repeatable run at the request's
// game time plus the settings' repeatable latency, in a live one in the next frame); a fetch's in
// the first frame after the browser has it (a repeatable run's not before its due time), since
// the page's main thread cannot wait for the network. A POST is fetched with keepalive, so that
// the browser finishes it even when the page goes meanwhile (a mail to the relay, a push).
#pragma once

#include <filesystem>
#include <functional>
#include <memory>

#include "engine/core/hand_over.h"
#include "engine/host/outputs.h"
#include "engine/host/settings.h"
#include "engine/net/awaited_requests.h"
#include "engine/net/client_context.h"
#include "platform/http.h"

namespace fg {

class BrowserHttpClient final : public HttpClient {
public:
    using Delivery = NetDelivery;
    using Context = HttpClientContext;

    BrowserHttpClient(HttpSettings settings, Context context);
    // Fetches still in flight then end without handing anything over.
    ~BrowserHttpClient() override;
    BrowserHttpClient(const BrowserHttpClient&) = delete;
    BrowserHttpClient& operator=(const BrowserHttpClient&) = delete;

    std::shared_ptr<const WebRequest> Get(std::string url, ReplyKind kind) override;
    std::shared_ptr<const WebRequest> Post(JsonPost post, ReplyKind kind) override;
    // Post, and then `then` with the finished request on the main thread, where it is finished:
    // at once for a refusal, else at the hand-over of its result.
    using Then = std::function<void(const WebRequest&)>;
    std::shared_ptr<const WebRequest> PostThen(JsonPost post, ReplyKind kind, Then then);
    // Main thread: POSTs whose results have not reached the game yet.
    std::size_t unfinishedPosts() { return mPosts.unfinished(); }
    // Main thread, at quit: a page cannot wait, so this says how the POSTs stand and ends none.
    QuitOutcome FinishPostsAtQuit() {
        return mPosts.FinishAtQuit([] {});
    }
    double timeLimit() const { return mSettings.totalTimeout; }

    // What a fetch in flight hands its result to; the client's destructor detaches it.
    struct Receiver {
        HandOverQueue* handOver;  // null once the client is gone
    };

private:
    // Hands `request` a packed file's body or error in the frame the desktop client's would.
    void Deliver(const std::shared_ptr<WebRequest>& request, std::string body, std::string error,
                 Then then = {});
    void Fetch(const std::shared_ptr<WebRequest>& request, const char* method, JsonPost transfer,
               ReplyKind kind, Then then = {});

    const HttpSettings mSettings;
    Context mContext;
    std::shared_ptr<Receiver> mReceiver;
    AwaitedRequests<WebRequest> mPosts;
};

}  // namespace fg
