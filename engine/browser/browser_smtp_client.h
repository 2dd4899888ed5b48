// The mail client of the browser build. A page has no sockets, so it cannot speak SMTP: a mail
// goes to the deployment's HTTP mail relay instead (setting mail.relayUrl, https://, none by
// default), posted as JSON ({"from", "to": [...], "subject", "body"}) through the browser's
// HTTP client. A 2xx reply is a mail sent; any other reply, or no reply within mail.timeLimit,
// a failure that says what the relay answered. With no relay (or no mailbox) a send fails at
// once, saying so and naming the setting. Results reach the game as the HTTP client's do, a
// repeatable run's at the send's game time plus mail.timeLimit, as on the desktop; a mail the
// relay took (2xx) is recorded as a "mail" output then.
#pragma once

#include <functional>
#include <memory>

#include "engine/browser/browser_http_client.h"
#include "engine/core/hand_over.h"
#include "engine/host/outputs.h"
#include "engine/host/settings.h"
#include "engine/net/awaited_requests.h"
#include "platform/smtp.h"

namespace fg {

class BrowserSmtpClient final : public SmtpClient {
public:
    using Delivery = NetDelivery;
    using Context = MailClientContext;

    BrowserSmtpClient(MailSettings settings, Context context);

    const std::string& mailbox() const override { return mSettings.mailbox; }
    std::shared_ptr<const MailSend> Send(MailMessage message) override;
    // Main thread: sends whose results have not reached the game yet.
    std::size_t unfinished() { return mSends.unfinished(); }
    // Main thread, at quit: a page cannot wait, so this says how the sends stand and ends none.
    QuitOutcome FinishAtQuit();
    double timeLimit() const { return mSettings.timeLimit; }

private:
    const MailSettings mSettings;
    Context mContext;
    BrowserHttpClient mRelay;
    AwaitedRequests<MailSend> mSends;
};

}  // namespace fg
