// The HTTP client on libcurl: each GET or POST runs on a worker thread of its own. https:// has the
// server's certificate and host name checked against the trusted roots; file:// reads a
// file, and a plain file name a document shipped with the game; redirects are followed (https only)
// up to the settings' limit. A GET takes at most the total time-out of the settings in real time,
// and a reply larger than the cap of its kind is a failure, found while it arrives.
//
// When a result reaches the main thread, through the hand-over queue (step 5 of a frame):
//   Repeatable (a headless clock: sim, tests, scripted runs): the result is due at the game time
//     of the GET plus the settings' repeatable latency. The frame that reaches that time waits
//     for the worker if it is still busy, which the total time-out bounds. However fast or slow
//     the server is, the same run hands the result over in the same frame.
//   Live (the window in real time): the result is handed over in the first frame after the
//     worker has it; no frame ever waits for a GET.
#pragma once

#include <atomic>
#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "engine/app/outputs.h"
#include "engine/app/settings.h"
#include "engine/core/hand_over.h"
#include "platform/http.h"

namespace fg {

class CurlHttpClient final : public HttpClient {
public:
    enum class Delivery { Repeatable, Live };
    struct Context {
        HandOverQueue& handOver;
        Outputs& outputs;                  // each GET or POST started is recorded as a "request"
        std::function<double()> gameTime;  // stamps the outputs and dates repeatable results
        Delivery delivery = Delivery::Repeatable;
        // The folder of the documents shipped with the game. An address that is a plain file
        // name ("game.json": no scheme, no '/', no '\\', not starting with '.') names a file
        // there; nothing else of an address ever becomes a path.
        std::filesystem::path shippedDocuments;
    };

    CurlHttpClient(HttpSettings settings, Context context);
    // Stops the GETs in flight (their results are dropped) and waits for their threads.
    ~CurlHttpClient() override;
    CurlHttpClient(const CurlHttpClient&) = delete;
    CurlHttpClient& operator=(const CurlHttpClient&) = delete;

    std::shared_ptr<const WebRequest> Get(std::string url, ReplyKind kind) override;
    std::shared_ptr<const WebRequest> Post(JsonPost post, ReplyKind kind) override;
    // Worker threads not yet finished.
    std::size_t inFlight() const;

private:
    struct Worker {
        std::thread thread;
        std::shared_ptr<std::atomic<bool>> finished;
    };
    void Start(const std::shared_ptr<WebRequest>& request, std::string method, JsonPost transfer,
               ReplyKind kind);
    void JoinFinished();

    const HttpSettings mSettings;
    Context mContext;
    std::atomic<bool> mStopping{false};
    mutable std::mutex mLock;
    std::vector<Worker> mWorkers;
};

}  // namespace fg
