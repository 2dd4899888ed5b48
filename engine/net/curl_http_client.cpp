#include "engine/net/curl_http_client.h"

#include "engine/net/curl_library.h"
#include "engine/net/http_rules.h"

namespace fg {

namespace {

struct Download {
    std::string body;
    std::int64_t cap;
    bool overCap = false;
    const std::atomic<bool>* stop;
};

std::size_t Receive(char* data, std::size_t size, std::size_t count, void* userdata) {
    auto& d = *static_cast<Download*>(userdata);
    std::size_t n = size * count;
    if (std::int64_t(d.body.size() + n) > d.cap) {
        d.overCap = true;
        return 0;  // ends the transfer with CURLE_WRITE_ERROR
    }
    d.body.append(data, n);
    return n;
}

int StopWhenAsked(void* userdata, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
    return static_cast<Download*>(userdata)->stop->load() ? 1 : 0;
}

struct Outcome {
    std::string body;
    long status = 0;
    std::string error;
};

using HeaderList = std::unique_ptr<curl_slist, void (*)(curl_slist*)>;

// The POST's body and its header lines, on `c`; the list must outlive the transfer.
HeaderList SetPost(const CurlLibrary& lib, CURL* c, const JsonPost& post) {
    HeaderList headers(lib.slist_append(nullptr, "Content-Type: application/json"),
                       lib.slist_free_all);
    for (const std::string& line : post.headers)
        headers.reset(lib.slist_append(headers.release(), line.c_str()));
    lib.easy_setopt(c, CURLOPT_HTTPHEADER, headers.get());
    lib.easy_setopt(c, CURLOPT_POSTFIELDSIZE_LARGE, curl_off_t(post.body.size()));
    lib.easy_setopt(c, CURLOPT_POSTFIELDS, post.body.c_str());
    return headers;
}

// `method` is "GET" or "POST"; a GET sends nothing of `transfer` but its address.
Outcome Transfer(const HttpSettings& s, const std::string& method, const JsonPost& transfer,
                 std::int64_t cap, const std::atomic<bool>& stop) {
    const std::string& url = transfer.url;
    std::string loadError;
    const CurlLibrary* loaded = LoadCurl(loadError);
    if (!loaded) return {{}, 0, method + " " + OneLine(url) + " failed: " + loadError};
    const CurlLibrary& lib = *loaded;
    std::unique_ptr<CURL, void (*)(CURL*)> curl(lib.easy_init(), lib.easy_cleanup);
    if (!curl) return {{}, 0, "libcurl could not start a session"};
    CURL* c = curl.get();
    char detail[CURL_ERROR_SIZE] = "";
    Download download{{}, cap, false, &stop};

    lib.easy_setopt(c, CURLOPT_ERRORBUFFER, detail);
    lib.easy_setopt(c, CURLOPT_URL, url.c_str());
    lib.easy_setopt(c, CURLOPT_PROTOCOLS_STR, "https,file");
    lib.easy_setopt(c, CURLOPT_REDIR_PROTOCOLS_STR, "https");
    lib.easy_setopt(c, CURLOPT_FOLLOWLOCATION, 1L);
    lib.easy_setopt(c, CURLOPT_MAXREDIRS, long(s.maxRedirects));
    lib.easy_setopt(c, CURLOPT_SSLVERSION, long(CURL_SSLVERSION_TLSv1_2));
    lib.easy_setopt(c, CURLOPT_SSL_VERIFYPEER, 1L);
    lib.easy_setopt(c, CURLOPT_SSL_VERIFYHOST, 2L);
    if (!s.caBundle.empty()) lib.easy_setopt(c, CURLOPT_CAINFO, s.caBundle.c_str());
    lib.easy_setopt(c, CURLOPT_CONNECTTIMEOUT_MS, long(s.connectTimeout * 1000));
    lib.easy_setopt(c, CURLOPT_TIMEOUT_MS, long(s.totalTimeout * 1000));
    lib.easy_setopt(c, CURLOPT_MAXFILESIZE_LARGE, curl_off_t(cap));
    lib.easy_setopt(c, CURLOPT_WRITEFUNCTION, Receive);
    lib.easy_setopt(c, CURLOPT_WRITEDATA, &download);
    lib.easy_setopt(c, CURLOPT_NOSIGNAL, 1L);  // a worker thread: no SIGALRM for timeouts
    lib.easy_setopt(c, CURLOPT_NOPROGRESS, 0L);
    lib.easy_setopt(c, CURLOPT_XFERINFOFUNCTION, StopWhenAsked);
    lib.easy_setopt(c, CURLOPT_XFERINFODATA, &download);
    HeaderList headers(nullptr, lib.slist_free_all);
    if (method == "POST") headers = SetPost(lib, c, transfer);

    CURLcode result = lib.easy_perform(c);
    long status = 0;
    lib.easy_getinfo(c, CURLINFO_RESPONSE_CODE, &status);
    if (result == CURLE_OK) return {std::move(download.body), status, {}};
    if (download.overCap || result == CURLE_FILESIZE_EXCEEDED)
        return {{},
                0,
                method + " " + url + " failed: the reply is over its cap of " +
                    std::to_string(cap) + " bytes"};
    std::string error = method + " " + url + " failed: " + lib.easy_strerror(result);
    if (*detail) error += std::string(" (") + detail + ")";
    return {{}, 0, OneLine(std::move(error))};
}

bool Fetchable(const std::string& url) {
    return url.starts_with("https://") || url.starts_with("file://");
}

}  // namespace

CurlHttpClient::CurlHttpClient(HttpSettings settings, Context context)
    : mSettings(std::move(settings)),
      mContext(std::move(context)),
      mWorkers(mContext.handOver, mContext.delivery) {}

CurlHttpClient::~CurlHttpClient() = default;

std::shared_ptr<const WebRequest> CurlHttpClient::Get(std::string url, ReplyKind kind) {
    auto get = std::make_shared<WebRequest>();
    mContext.outputs.Record(mContext.gameTime(), OutputKind::Request, {{"url", url}});
    if (IsPlainFileName(url) && !mContext.shippedDocuments.empty())
        url = "file://" + (mContext.shippedDocuments / url).string();
    if (!Fetchable(url)) {
        get->Finish({}, 0,
                    "GET " + OneLine(url) + " refused: only https:// and file:// are fetched");
        return get;
    }
    Start(get, "GET", {std::move(url), {}, {}}, kind);
    return get;
}

std::shared_ptr<const WebRequest> CurlHttpClient::Post(JsonPost post, ReplyKind kind) {
    auto request = std::make_shared<WebRequest>();
    mContext.outputs.Record(mContext.gameTime(), OutputKind::Request,
                            {{"url", post.url}, {"method", "POST"}});
    if (!post.url.starts_with("https://")) {
        request->Finish({}, 0, PostRefusal(post.url, "only https:// is posted to"));
        return request;
    }
    for (const std::string& line : post.headers) {
        if (IsHeaderLine(line)) continue;
        request->Finish({}, 0, PostRefusal(post.url, "a header is not one \"Name: value\" line"));
        return request;
    }
    Start(request, "POST", std::move(post), kind);
    return request;
}

void CurlHttpClient::Start(const std::shared_ptr<WebRequest>& request, std::string method,
                           JsonPost transfer, ReplyKind kind) {
    std::int64_t cap = kind == ReplyKind::Picture ? mSettings.pictureCap : mSettings.documentCap;
    bool post = method == "POST";
    if (post) mPosts.Add(request);
    mWorkers.Start(
        mContext.gameTime() + mSettings.repeatableLatency,
        [this, request, method = std::move(method), transfer = std::move(transfer),
         cap](const std::atomic<bool>& stop) -> std::function<void()> {
            auto outcome =
                std::make_shared<Outcome>(Transfer(mSettings, method, transfer, cap, stop));
            return [request, outcome] {
                request->Finish(std::move(outcome->body), outcome->status,
                                std::move(outcome->error));
            };
        },
        post ? TransferWorkers::AtQuit::Finish : TransferWorkers::AtQuit::Stop);
}

QuitOutcome CurlHttpClient::FinishPostsAtQuit() {
    return mPosts.FinishAtQuit([this] { mWorkers.FinishAwaited(); });
}

}  // namespace fg
