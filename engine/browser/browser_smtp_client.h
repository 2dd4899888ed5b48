// The mail client of the browser build. A page has no sockets, so it cannot speak SMTP: every
// send is done at once with an error that says so, and nothing is handed to any server.
#pragma once

#include <functional>
#include <memory>

#include "engine/app/outputs.h"
#include "engine/app/settings.h"
#include "engine/core/hand_over.h"
#include "platform/smtp.h"

namespace fg {

class BrowserSmtpClient final : public SmtpClient {
public:
    enum class Delivery { Repeatable, Live };
    struct Context {
        HandOverQueue& handOver;
        Outputs& outputs;
        std::function<double()> gameTime;
        Delivery delivery = Delivery::Repeatable;
    };

    BrowserSmtpClient(MailSettings settings, Context context);

    const std::string& mailbox() const override { return mSettings.mailbox; }
    std::shared_ptr<const MailSend> Send(MailMessage message) override;

private:
    const MailSettings mSettings;
};

}  // namespace fg
