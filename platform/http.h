// The HTTP client: GET of an address or POST of a JSON body, the reply as text, and whether the
// transfer failed. The
// status code is handed on but decides nothing: a reply with an error status and a body is a
// reply. Addresses are https:// (the certificate and host name checked against the trusted
// roots) or file:// (documents shipped with the game).
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/routine.h"

namespace fg {

// What a reply is for; each kind has its own size cap (deployment settings).
enum class ReplyKind { Document, Picture };

// A POST of a JSON document, with the header lines it carries ("X-Authorization: ticket").
struct JsonPost {
    std::string url;
    std::string body;
    std::vector<std::string> headers;
};

// One GET or POST in flight. Its result reaches it on the main thread, at a point of a frame, so a
// step sequence can wait for it (co_await WaitFor{*get}); it stays valid while the caller holds it.
class WebRequest final : public Request {
public:
    bool IsDone() const override { return mDone; }
    // Once done: true when no reply arrived (refused, unresolved, timed out, TLS failure, reply
    // over its cap, too many redirects); error() then says what failed, in one line.
    bool failed() const { return !mError.empty(); }
    const std::string& error() const { return mError; }
    const std::string& text() const { return mText; }  // the reply body, whatever its status
    long status() const { return mStatus; }            // 0 for file:// and failures
    // Main thread, by the client: the result, once.
    void Finish(std::string text, long status, std::string error) {
        mText = std::move(text);
        mStatus = status;
        mError = std::move(error);
        mDone = true;
    }

private:
    bool mDone = false;
    long mStatus = 0;
    std::string mText, mError;
};

class HttpClient {
public:
    virtual ~HttpClient() = default;
    // Main thread. Starts a GET of `url` and returns at once; no frame waits for the transfer
    // in a live run. An address the client will not fetch (another scheme) is done at once
    // with its error.
    virtual std::shared_ptr<const WebRequest> Get(std::string url, ReplyKind kind) = 0;
    // Main thread. Starts a POST of `post.body` (as application/json) to `post.url`, which
    // must be https://, and returns at once, as Get does; redirects are followed as for a GET.
    // A header line that is not "Name: value" on one line is refused at once with its error,
    // so nothing from outside can add lines to the request.
    virtual std::shared_ptr<const WebRequest> Post(JsonPost post, ReplyKind kind) = 0;
};

}  // namespace fg
