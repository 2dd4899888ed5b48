// What the session gives each network client of either build (HTTP and mail; libcurl's on the
// desktop, the browser's in the web build).
#pragma once

#include <filesystem>
#include <functional>

#include "engine/core/hand_over.h"
#include "engine/host/outputs.h"
#include "platform/smtp.h"

namespace fg {

// When a result reaches the main thread through the hand-over queue: at a game time fixed when
// its transfer starts, whatever the server's speed (Repeatable: headless clocks), or in the
// first frame after it arrives (Live: the window). engine/net/transfer_workers.h has the details.
enum class NetDelivery { Repeatable, Live };

struct MailClientContext {
    HandOverQueue& handOver;
    Outputs& outputs;                  // each mail the server accepted is recorded as a "mail"
    std::function<double()> gameTime;  // stamps the outputs and dates repeatable results
    NetDelivery delivery = NetDelivery::Repeatable;
};

// Main thread, when the result of a send reaches the game and the server (or the browser's
// relay) has accepted `mail`: its "mail" output, at game time `time`.
inline void RecordMailAccepted(Outputs& outputs, double time, const MailMessage& mail) {
    outputs.Record(time, OutputKind::Mail,
                   {{"recipient", mail.to.empty() ? "" : mail.to.front()},
                    {"subject", mail.subject},
                    {"body", mail.body}});
}

struct HttpClientContext {
    HandOverQueue& handOver;
    Outputs& outputs;                  // each GET or POST started is recorded as a "request"
    std::function<double()> gameTime;  // stamps the outputs and dates repeatable results
    NetDelivery delivery = NetDelivery::Repeatable;
    // The folder of the documents shipped with the game. An address that is a plain file name
    // ("game.json": no scheme, no '/', no '\\', not starting with '.') names a file there;
    // nothing else of an address ever becomes a path.
    std::filesystem::path shippedDocuments;
};

}  // namespace fg
