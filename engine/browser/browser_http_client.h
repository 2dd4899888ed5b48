// The HTTP client of the browser build, for now without the network: a plain file name (a
// document shipped with the game) or a file:// address is read from the packed files; any other
// address fails, saying that the browser build fetches no network address yet, and so does every
// POST to an https:// address (others are refused at once, as on the desktop). Results reach the
// main thread through the hand-over queue exactly when the desktop client's would: in a
// repeatable run at the GET's game time plus the settings' repeatable latency, in a live one
// in the next frame.
#pragma once

#include <filesystem>
#include <functional>
#include <memory>

#include "engine/app/outputs.h"
#include "engine/app/settings.h"
#include "engine/core/hand_over.h"
#include "platform/http.h"

namespace fg {

class BrowserHttpClient final : public HttpClient {
public:
    enum class Delivery { Repeatable, Live };
    struct Context {
        HandOverQueue& handOver;
        Outputs& outputs;                  // each GET started is recorded as a "request"
        std::function<double()> gameTime;  // stamps the outputs and dates repeatable results
        Delivery delivery = Delivery::Repeatable;
        // The folder of the documents shipped with the game; a plain file name ("game.json":
        // no scheme, no '/', no '\\', not starting with '.') names a file there.
        std::filesystem::path shippedDocuments;
    };

    BrowserHttpClient(HttpSettings settings, Context context);

    std::shared_ptr<const WebRequest> Get(std::string url, ReplyKind kind) override;
    std::shared_ptr<const WebRequest> Post(JsonPost post, ReplyKind kind) override;

private:
    // Hands `request` its body or its error in the frame the desktop client's would reach it.
    void Deliver(const std::shared_ptr<WebRequest>& request, std::string body, std::string error);

    const HttpSettings mSettings;
    Context mContext;
};

}  // namespace fg
