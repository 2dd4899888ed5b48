// The SMTP client on libcurl: each send runs on a worker thread of its own, over a session on
// the submission port that must switch to TLS (STARTTLS) before it logs in, with the server's
// certificate and host name checked against the trusted roots. A send takes at most the time
// limit of the settings, in real time. The password is read when a send starts and goes
// nowhere but into the session.
//
// Results reach the main thread as engine/net/transfer_workers.h says; a repeatable one is due
// at the game time of the send plus the time limit, which also bounds a frame's wait for it.
// A mail the server accepted (its reply to the end of DATA) is recorded as a "mail" output when
// its result reaches the main thread; a failed send records nothing.
// libcurl is loaded by the first send (engine/net/curl_library.h).
#pragma once

#include <functional>
#include <memory>

#include "engine/host/outputs.h"
#include "engine/host/settings.h"
#include "engine/net/awaited_requests.h"
#include "engine/net/client_context.h"
#include "engine/net/transfer_workers.h"
#include "platform/smtp.h"

namespace fg {

class CurlSmtpClient final : public SmtpClient {
public:
    using Delivery = NetDelivery;
    using Context = MailClientContext;

    CurlSmtpClient(MailSettings settings, Context context);
    // Stops the sends in flight (their results are dropped) and waits for their threads.
    ~CurlSmtpClient() override;
    CurlSmtpClient(const CurlSmtpClient&) = delete;
    CurlSmtpClient& operator=(const CurlSmtpClient&) = delete;

    const std::string& mailbox() const override { return mSettings.mailbox; }
    std::shared_ptr<const MailSend> Send(MailMessage message) override;
    // Worker threads not yet finished.
    std::size_t inFlight() const { return mWorkers.inFlight(); }
    // Main thread: sends whose results have not reached the game yet (the same count at the
    // same frame of a repeatable run).
    std::size_t unfinished() { return mSends.unfinished(); }
    // Main thread, at quit: waits for those sends, each within the time limit, and hands their
    // results over now (a mail accepted is recorded then).
    QuitOutcome FinishAtQuit();
    double timeLimit() const { return mSettings.timeLimit; }

private:
    void Start(const std::shared_ptr<MailSend>& send, MailMessage message, std::string password);

    const MailSettings mSettings;
    Context mContext;
    AwaitedRequests<MailSend> mSends;
    TransferWorkers mWorkers;  // last: its threads read the settings until they are joined
};

}  // namespace fg
