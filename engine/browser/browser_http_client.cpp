#include "engine/browser/browser_http_client.h"

#include <fstream>
#include <iterator>

namespace fg {

namespace {

struct Outcome {
    std::string body;
    std::string error;
};

std::string OneLine(std::string text) {
    for (char& ch : text)
        if (ch == '\n' || ch == '\r') ch = ' ';
    return text;
}

bool IsPlainFileName(const std::string& name) {
    return !name.empty() && !name.starts_with('.') &&
           name.find_first_of("/\\:%") == std::string::npos;
}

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

BrowserHttpClient::BrowserHttpClient(HttpSettings settings, Context context)
    : mSettings(std::move(settings)), mContext(std::move(context)) {}

std::shared_ptr<const WebRequest> BrowserHttpClient::Get(std::string url, ReplyKind kind) {
    auto get = std::make_shared<WebRequest>();
    mContext.outputs.Record(mContext.gameTime(), "request", {{"url", url}});
    if (IsPlainFileName(url) && !mContext.shippedDocuments.empty())
        url = "file://" + (mContext.shippedDocuments / url).string();
    Outcome outcome;
    if (url.starts_with("file://")) {
        std::int64_t cap =
            kind == ReplyKind::Picture ? mSettings.pictureCap : mSettings.documentCap;
        outcome = ReadPacked(OneLine(url), url.substr(7), cap);
    } else if (url.starts_with("https://")) {
        outcome.error =
            "GET " + OneLine(url) + " failed: the browser build fetches no network address yet";
    } else {
        get->Finish({}, 0,
                    "GET " + OneLine(url) + " refused: only https:// and file:// are fetched");
        return get;
    }
    Deliver(get, std::move(outcome.body), std::move(outcome.error));
    return get;
}

std::shared_ptr<const WebRequest> BrowserHttpClient::Post(JsonPost post, ReplyKind) {
    auto request = std::make_shared<WebRequest>();
    mContext.outputs.Record(mContext.gameTime(), "request",
                            {{"url", post.url}, {"method", "POST"}});
    std::string url = OneLine(post.url);
    if (!post.url.starts_with("https://")) {
        request->Finish({}, 0, "POST " + url + " refused: only https:// is posted to");
        return request;
    }
    Deliver(request, {},
            "POST " + url + " failed: the browser build posts to no network address yet");
    return request;
}

void BrowserHttpClient::Deliver(const std::shared_ptr<WebRequest>& request, std::string body,
                                std::string error) {
    HandOverQueue& queue = mContext.handOver;
    double due = mContext.delivery == Delivery::Repeatable
                     ? mContext.gameTime() + mSettings.repeatableLatency
                     : queue.time();
    queue.Post(due, [request, body = std::move(body), error = std::move(error)]() mutable {
        request->Finish(std::move(body), 0, std::move(error));
    });
}

}  // namespace fg
