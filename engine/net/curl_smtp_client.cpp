#include "engine/net/curl_smtp_client.h"

#include <curl/curl.h>

#include <chrono>
#include <cstring>
#include <mutex>

#include "engine/net/mail_text.h"
#include "engine/net/smtp_password.h"

namespace fg {

namespace {

std::string ServerUrl(const MailSettings& s) {
    bool ipv6 = s.smtpHost.find(':') != std::string::npos;
    return "smtp://" + (ipv6 ? "[" + s.smtpHost + "]" : s.smtpHost) + ":" +
           std::to_string(s.smtpPort);
}

struct Upload {
    std::string_view text;
    const std::atomic<bool>* stop;
};

std::size_t ReadUpload(char* buffer, std::size_t size, std::size_t count, void* data) {
    auto& up = *static_cast<Upload*>(data);
    std::size_t n = std::min(size * count, up.text.size());
    std::memcpy(buffer, up.text.data(), n);
    up.text.remove_prefix(n);
    return n;
}

int StopWhenAsked(void* data, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
    return static_cast<Upload*>(data)->stop->load() ? 1 : 0;
}

struct Recipients {
    curl_slist* list = nullptr;
    ~Recipients() { curl_slist_free_all(list); }
};

// One SMTP session that submits `text`; empty on success, otherwise what failed.
std::string Transfer(const MailSettings& s, const std::string& password, const MailMessage& m,
                     const std::string& text, const std::atomic<bool>& stop) {
    std::unique_ptr<CURL, void (*)(CURL*)> curl(curl_easy_init(), curl_easy_cleanup);
    if (!curl) return "libcurl could not start a session";
    CURL* c = curl.get();
    char detail[CURL_ERROR_SIZE] = "";
    Upload upload{text, &stop};
    Recipients to;
    for (const std::string& address : m.to)
        to.list = curl_slist_append(to.list, ("<" + address + ">").c_str());
    std::string from = "<" + m.from + ">";
    std::string url = ServerUrl(s);
    long limitMs = long(s.timeLimit * 1000);

    curl_easy_setopt(c, CURLOPT_ERRORBUFFER, detail);
    curl_easy_setopt(c, CURLOPT_URL, url.c_str());
    curl_easy_setopt(c, CURLOPT_PROTOCOLS_STR, "smtp");
    curl_easy_setopt(c, CURLOPT_USE_SSL, long(CURLUSESSL_ALL));  // STARTTLS or nothing
    curl_easy_setopt(c, CURLOPT_SSLVERSION, long(CURL_SSLVERSION_TLSv1_2));
    curl_easy_setopt(c, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(c, CURLOPT_SSL_VERIFYHOST, 2L);
    if (!s.caBundle.empty()) curl_easy_setopt(c, CURLOPT_CAINFO, s.caBundle.c_str());
    curl_easy_setopt(c, CURLOPT_USERNAME, s.mailbox.c_str());
    curl_easy_setopt(c, CURLOPT_PASSWORD, password.c_str());
    curl_easy_setopt(c, CURLOPT_MAIL_FROM, from.c_str());
    curl_easy_setopt(c, CURLOPT_MAIL_RCPT, to.list);
    curl_easy_setopt(c, CURLOPT_UPLOAD, 1L);
    curl_easy_setopt(c, CURLOPT_READFUNCTION, ReadUpload);
    curl_easy_setopt(c, CURLOPT_READDATA, &upload);
    curl_easy_setopt(c, CURLOPT_TIMEOUT_MS, limitMs);
    curl_easy_setopt(c, CURLOPT_CONNECTTIMEOUT_MS, limitMs);
    curl_easy_setopt(c, CURLOPT_NOSIGNAL, 1L);  // a worker thread: no SIGALRM for timeouts
    curl_easy_setopt(c, CURLOPT_NOPROGRESS, 0L);
    curl_easy_setopt(c, CURLOPT_XFERINFOFUNCTION, StopWhenAsked);
    curl_easy_setopt(c, CURLOPT_XFERINFODATA, &upload);

    CURLcode result = curl_easy_perform(c);
    if (result == CURLE_OK) return {};
    std::string error = "mail to " + url + " not sent: " + curl_easy_strerror(result);
    if (*detail) error += std::string(" (") + detail + ")";
    for (char& ch : error)
        if (ch == '\n' || ch == '\r') ch = ' ';
    return error;
}

std::int64_t WallClock() {
    using namespace std::chrono;
    return duration_cast<seconds>(system_clock::now().time_since_epoch()).count();
}
}  // namespace

CurlSmtpClient::CurlSmtpClient(MailSettings settings, Context context)
    : mSettings(std::move(settings)), mContext(std::move(context)) {
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

CurlSmtpClient::~CurlSmtpClient() {
    mStopping = true;
    std::lock_guard lock(mLock);
    for (Worker& w : mWorkers) w.thread.join();
}

std::shared_ptr<const MailSend> CurlSmtpClient::Send(MailMessage message) {
    auto send = std::make_shared<MailSend>();
    if (mSettings.mailbox.empty() || mSettings.smtpHost.empty()) {
        send->Finish(
            "mail not sent: no mailbox configured (settings mail.mailbox and "
            "mail.smtpHost)");
        return send;
    }
    PasswordLookup password = ReadSmtpPassword(mSettings.passwordFile);
    if (!password.password) {
        send->Finish("mail not sent: " + password.error);
        return send;
    }
    mContext.outputs.Record(mContext.gameTime(), "mail",
                            {{"recipient", message.to.empty() ? "" : message.to.front()},
                             {"subject", message.subject},
                             {"body", message.body}});
    Start(send, std::move(message), std::move(*password.password));
    return send;
}

void CurlSmtpClient::Start(const std::shared_ptr<MailSend>& send, MailMessage message,
                           std::string password) {
    JoinFinished();
    HandOverQueue& queue = mContext.handOver;
    bool repeatable = mContext.delivery == Delivery::Repeatable;
    HandOverQueue::Ticket ticket =
        repeatable ? queue.Reserve(mContext.gameTime() + mSettings.timeLimit) : 0;
    auto finished = std::make_shared<std::atomic<bool>>(false);
    std::int64_t now = WallClock();
    std::string text = MailText(message, {now, NewMessageId(mSettings.mailbox, now)});
    std::thread thread([this, send, message = std::move(message), text = std::move(text),
                        password = std::move(password), ticket, repeatable, finished, &queue] {
        std::string error = Transfer(mSettings, password, message, text, mStopping);
        auto hand = [send, error = std::move(error)] { send->Finish(error); };
        if (repeatable)
            queue.Fulfil(ticket, std::move(hand));
        else
            queue.Post(queue.time(), std::move(hand));
        finished->store(true);
    });
    std::lock_guard lock(mLock);
    mWorkers.push_back({std::move(thread), std::move(finished)});
}

void CurlSmtpClient::JoinFinished() {
    std::lock_guard lock(mLock);
    std::erase_if(mWorkers, [](Worker& w) {
        if (!w.finished->load()) return false;
        w.thread.join();
        return true;
    });
}

std::size_t CurlSmtpClient::inFlight() const {
    std::lock_guard lock(mLock);
    std::size_t n = 0;
    for (const Worker& w : mWorkers) n += !w.finished->load();
    return n;
}

}  // namespace fg
