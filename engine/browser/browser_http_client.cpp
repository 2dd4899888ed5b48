#include "engine/browser/browser_http_client.h"

#include <emscripten/emscripten.h>

#include <algorithm>
#include <fstream>
#include <iterator>

#include "engine/net/http_rules.h"

namespace fg {

namespace {

struct Outcome {
    std::string body;
    std::string error;
};

// One fetch in flight: where its result goes. Owned by the page's script from the start of the
// fetch until its end hands it back.
struct PendingFetch {
    std::shared_ptr<WebRequest> request;
    std::shared_ptr<BrowserHttpClient::Receiver> receiver;
    bool repeatable;
    double due;                    // the game time a repeatable result is due at, at the earliest
    BrowserHttpClient::Then then;  // may be empty
};

Outcome ReadPacked(const std::string& url, const std::filesystem::path& path, std::int64_t cap) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return {{}, "GET " + url + " failed: " + path.string() + " cannot be read"};
    std::string body;
    body.resize(std::size_t(cap) + 1);
    in.read(body.data(), std::streamsize(body.size()));
    body.resize(std::size_t(in.gcount()));
    if (std::int64_t(body.size()) > cap)
        return {{},
                "GET " + url + " failed: the reply is over its cap of " + std::to_string(cap) +
                    " bytes"};
    return {std::move(body), {}};
}

}  // namespace
}  // namespace fg

// True where the page's fetch is there: a browser's page or worker, not node.
EM_JS(int, fg_fetch_available, (), {
    var node = typeof process == "object" && typeof process.versions == "object" &&
               !!process.versions.node;
    return !node && typeof fetch == "function" && typeof AbortController == "function";
});

// Starts a fetch for `pending` (a PendingFetch), reading the texts before it returns; its end calls
// fg_browser_fetch_done with the reply"s status and the lengths of its body and of the error
// (one of them empty), which fg_fetch_take then copies into the game"s memory.
EM_JS(
    void, fg_fetch_start,
    (void* pending, const char* methodText, const char* urlText, const char* bodyText,
     const char* headerLines, double timeoutMs, double cap),
    {
        var fetches = Module["fgFetches"] = Module["fgFetches"] || new Map();
        var method = UTF8ToString(methodText), url = UTF8ToString(urlText);
        var headers = {};
        UTF8ToString(headerLines).split(String.fromCharCode(10)).forEach(function(line) {
            var colon = line.indexOf(": ");
            if (colon > 0) headers[line.slice(0, colon)] = line.slice(colon + 2);
        });
        var abort = new AbortController();
        var ended = false, timedOut = false;
        var timer = setTimeout(
            function() {
                timedOut = true;
                abort.abort();
            },
            timeoutMs);
        var failed =
            method + " " +
            url.split(String.fromCharCode(10)).join(" ").split(String.fromCharCode(13)).join(" ") +
            " failed: ";
        function finish(status, bytes, error) {
            if (ended) return;
            ended = true;
            clearTimeout(timer);
            var errorBytes = new TextEncoder().encode(error);
            fetches.set(pending, {bytes : bytes, error : errorBytes});
            _fg_browser_fetch_done(pending, status, bytes.length, errorBytes.length);
        }
        function fail(error) {
            finish(0, new Uint8Array(0), failed + error);
        }
        function overCap() {
            abort.abort();
            fail("the reply is over its cap of " + cap + " bytes");
        }
        var init = {
            method : method,
            headers : headers,
            signal : abort.signal,
            credentials : "omit",
            redirect : "follow"
        };
        if (method == "POST") {
            init.body = UTF8ToString(bodyText);
            init.keepalive = true;  // the browser finishes it should the page go meanwhile
        }
        fetch(url, init)
            .then(function(response) {
                if (response.redirected && !response.url.startsWith("https://"))
                    return fail("redirected to " + response.url + ", not an https:// address");
                if (Number(response.headers.get("Content-Length")) > cap) return overCap();
                var reader = response.body.getReader(), parts = [], size = 0;
                function next() {
                    return reader.read().then(function(part) {
                        if (ended) return;
                        if (!part.done) {
                            size += part.value.length;
                            if (size > cap) return overCap();
                            parts.push(part.value);
                            return next();
                        }
                        var bytes = new Uint8Array(size), at = 0;
                        parts.forEach(function(p) {
                            bytes.set(p, at);
                            at += p.length;
                        });
                        finish(response.status, bytes, "");
                    });
                }
                return next();
            })
            .catch(function(e) {
                if (timedOut)
                    return fail("Timeout was reached (no reply within " + timeoutMs / 1000 + " s)");
                fail("the fetch of the browser failed (" + e + "): the host is unreachable, " +
                     "its certificate is not trusted, or its reply does not allow the " +
                     "origin of this page (CORS)");
            });
    });

// Copies the body and the error of the fetch of `pending`, then forgets it.
EM_JS(void, fg_fetch_take, (void* pending, char* body, char* error), {
    var fetches = Module["fgFetches"];
    var result = fetches.get(pending);
    fetches.delete(pending);
    HEAPU8.set(result.bytes, body);
    HEAPU8.set(result.error, error);
});

extern "C" {

// The page's script, at the end of a fetch: hands its result over to the frame after.
EMSCRIPTEN_KEEPALIVE void fg_browser_fetch_done(void* pending, int status, int bodyLength,
                                                int errorLength) {
    std::unique_ptr<fg::PendingFetch> fetch(static_cast<fg::PendingFetch*>(pending));
    std::string body(std::size_t(bodyLength), '\0'), error(std::size_t(errorLength), '\0');
    fg_fetch_take(pending, body.data(), error.data());
    if (!fetch->receiver->handOver) return;  // the client is gone
    fg::HandOverQueue& queue = *fetch->receiver->handOver;
    double due = fetch->repeatable ? std::max(fetch->due, queue.time()) : queue.time();
    queue.Post(due, [request = std::move(fetch->request), then = std::move(fetch->then),
                     body = std::move(body), error = std::move(error), status]() mutable {
        request->Finish(std::move(body), status, std::move(error));
        if (then) then(*request);
    });
}
}

namespace fg {

BrowserHttpClient::BrowserHttpClient(HttpSettings settings, Context context)
    : mSettings(std::move(settings)),
      mContext(std::move(context)),
      mReceiver(std::make_shared<Receiver>(Receiver{&mContext.handOver})) {}

BrowserHttpClient::~BrowserHttpClient() {
    mReceiver->handOver = nullptr;
}

std::shared_ptr<const WebRequest> BrowserHttpClient::Get(std::string url, ReplyKind kind) {
    auto get = std::make_shared<WebRequest>();
    mContext.outputs.Record(mContext.gameTime(), OutputKind::Request, {{"url", url}});
    if (IsPlainFileName(url) && !mContext.shippedDocuments.empty())
        url = "file://" + (mContext.shippedDocuments / url).string();
    if (url.starts_with("file://")) {
        std::int64_t cap =
            kind == ReplyKind::Picture ? mSettings.pictureCap : mSettings.documentCap;
        Outcome outcome = ReadPacked(OneLine(url), url.substr(7), cap);
        Deliver(get, std::move(outcome.body), std::move(outcome.error));
    } else if (url.starts_with("https://")) {
        Fetch(get, "GET", {std::move(url), {}, {}}, kind);
    } else {
        get->Finish({}, 0,
                    "GET " + OneLine(url) + " refused: only https:// and file:// are fetched");
    }
    return get;
}

std::shared_ptr<const WebRequest> BrowserHttpClient::Post(JsonPost post, ReplyKind kind) {
    return PostThen(std::move(post), kind, {});
}

std::shared_ptr<const WebRequest> BrowserHttpClient::PostThen(JsonPost post, ReplyKind kind,
                                                              Then then) {
    auto request = std::make_shared<WebRequest>();
    mContext.outputs.Record(mContext.gameTime(), OutputKind::Request,
                            {{"url", post.url}, {"method", "POST"}});
    if (!post.url.starts_with("https://")) {
        request->Finish({}, 0, PostRefusal(post.url, "only https:// is posted to"));
        if (then) then(*request);
        return request;
    }
    for (const std::string& line : post.headers) {
        if (IsHeaderLine(line)) continue;
        request->Finish({}, 0, PostRefusal(post.url, "a header is not one \"Name: value\" line"));
        if (then) then(*request);
        return request;
    }
    mPosts.Add(request);
    Fetch(request, "POST", std::move(post), kind, std::move(then));
    return request;
}

void BrowserHttpClient::Fetch(const std::shared_ptr<WebRequest>& request, const char* method,
                              JsonPost transfer, ReplyKind kind, Then then) {
    if (!fg_fetch_available()) {
        Deliver(request, {},
                std::string(method) + " " + OneLine(transfer.url) +
                    " failed: the headless command under node fetches no network address (its"
                    " runs stay repeatable)",
                std::move(then));
        return;
    }
    std::string headers = "Content-Type: application/json\n";  // "Name: value" lines
    if (std::string_view(method) == "GET") headers.clear();
    for (const std::string& line : transfer.headers) headers += line + "\n";
    auto* pending =
        new PendingFetch{request, mReceiver, mContext.delivery == Delivery::Repeatable,
                         mContext.gameTime() + mSettings.repeatableLatency, std::move(then)};
    double cap = double(kind == ReplyKind::Picture ? mSettings.pictureCap : mSettings.documentCap);
    fg_fetch_start(pending, method, transfer.url.c_str(), transfer.body.c_str(), headers.c_str(),
                   mSettings.totalTimeout * 1000, cap);
}

void BrowserHttpClient::Deliver(const std::shared_ptr<WebRequest>& request, std::string body,
                                std::string error, Then then) {
    HandOverQueue& queue = mContext.handOver;
    double due = mContext.delivery == Delivery::Repeatable
                     ? mContext.gameTime() + mSettings.repeatableLatency
                     : queue.time();
    queue.Post(due, [request, then = std::move(then), body = std::move(body),
                     error = std::move(error)]() mutable {
        request->Finish(std::move(body), 0, std::move(error));
        if (then) then(*request);
    });
}

}  // namespace fg
