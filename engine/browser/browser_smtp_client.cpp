#include "engine/browser/browser_smtp_client.h"

namespace fg {

BrowserSmtpClient::BrowserSmtpClient(MailSettings settings, Context)
    : mSettings(std::move(settings)) {}

std::shared_ptr<const MailSend> BrowserSmtpClient::Send(MailMessage) {
    auto send = std::make_shared<MailSend>();
    send->Finish("mail to " +
                 (mSettings.mailbox.empty() ? std::string("no mailbox") : mSettings.mailbox) +
                 " not sent: mail is unavailable in the browser (a page cannot open an SMTP "
                 "connection)");
    return send;
}

}  // namespace fg
