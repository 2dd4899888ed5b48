// The SMTP client on libcurl: each send runs on a worker thread of its own, over a session on
// the submission port that must switch to TLS (STARTTLS) before it logs in, with the server's
// certificate and host name checked against the trusted roots. A send takes at most the time
// limit of the settings, in real time. The password is read when a send starts and goes
// nowhere but into the session.
//
// When a result reaches the main thread, through the hand-over queue (step 5 of a frame):
//   Repeatable (a headless clock: sim, tests, scripted runs): the result is due at the game time
//     of the send plus the time limit. The frame that reaches that time waits for the worker if
//     it is still busy, which the time limit bounds. Frames before it run freely, so however
//     fast or slow the server is, the same run hands the result over in the same frame.
//   Live (the window in real time): the result is handed over in the first frame after the
//     worker has it; no frame ever waits for a send.
#pragma once

#include <atomic>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "engine/app/outputs.h"
#include "engine/app/settings.h"
#include "engine/core/hand_over.h"
#include "platform/smtp.h"

namespace fg {

class CurlSmtpClient final : public SmtpClient {
public:
    enum class Delivery { Repeatable, Live };
    struct Context {
        HandOverQueue& handOver;
        Outputs& outputs;                  // each send started is recorded as a "mail"
        std::function<double()> gameTime;  // stamps the outputs and dates repeatable results
        Delivery delivery = Delivery::Repeatable;
    };

    CurlSmtpClient(MailSettings settings, Context context);
    // Stops the sends in flight (their results are dropped) and waits for their threads.
    ~CurlSmtpClient() override;
    CurlSmtpClient(const CurlSmtpClient&) = delete;
    CurlSmtpClient& operator=(const CurlSmtpClient&) = delete;

    const std::string& mailbox() const override { return mSettings.mailbox; }
    std::shared_ptr<const MailSend> Send(MailMessage message) override;
    // Worker threads not yet finished.
    std::size_t inFlight() const;

private:
    struct Worker {
        std::thread thread;
        std::shared_ptr<std::atomic<bool>> finished;
    };
    void Start(const std::shared_ptr<MailSend>& send, MailMessage message, std::string password);
    void JoinFinished();

    const MailSettings mSettings;
    Context mContext;
    std::atomic<bool> mStopping{false};
    mutable std::mutex mLock;
    std::vector<Worker> mWorkers;
};

}  // namespace fg
