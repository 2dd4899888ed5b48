#include "messaging/MailHandler.h"

#include "platform/app.h"
#include "platform/log.h"
#include "platform/outside_failure.h"
#include "platform/smtp.h"
#include "platform/world.h"

namespace fg {

MailHandler* MailHandler::mee = nullptr;

namespace {
constexpr float kSendDelay = 1;  // s of game time between the request and the send
}

const TypeInfo& MailHandler::Type() {
    static const TypeInfo type =
        TypeBuilder<MailHandler>("MailHandler",
                                 "The feedback mail: sends each rating to the developers' "
                                 "mailbox over SMTP, one second after it is asked.")
            .ResetStatics(&MailHandler::ResetStatics)
            .Build();
    return type;
}

void MailHandler::Awake() {
    mee = this;
}

void MailHandler::OnDestroy() {
    if (mee == this) mee = nullptr;
}

void MailHandler::SendMail(const std::string& bodymsg, StarCount stars) {
    StartRoutine(SendMyMail(bodymsg, std::move(stars)));
}

Routine MailHandler::SendMyMail(std::string bodymsg, StarCount stars) {
    std::uint64_t request = mNextRequest++;
    mWaiting.emplace(request, Request{std::move(bodymsg), std::move(stars)});
    co_await WaitSeconds{kSendDelay};
    auto waiting = mWaiting.find(request);
    if (waiting == mWaiting.end()) co_return;  // a quit has sent it
    std::shared_ptr<const MailSend> send = Send(std::move(waiting->second));
    mWaiting.erase(waiting);
    if (!send) co_return;
    co_await WaitFor{*send};
    if (!send->error().empty()) {
        LogOutsideFailure(world().log(), FailureCost::PlayerLoses, send->error());
        co_return;
    }
    world().log().Info("success");
}

void MailHandler::SendWaitingAtQuit() {
    std::map<std::uint64_t, Request> waiting;
    waiting.swap(mWaiting);
    for (auto& [number, request] : waiting) {
        std::shared_ptr<const MailSend> send = Send(std::move(request));
        // A send that could not start is done already; the others are the quit's to wait for.
        if (send && send->IsDone() && !send->error().empty())
            LogOutsideFailure(world().log(), FailureCost::PlayerLoses, send->error());
    }
}

std::shared_ptr<const MailSend> MailHandler::Send(Request request) {
    SmtpClient* smtp = world().sdks().smtp;
    if (!smtp) {
        LogOutsideFailure(world().log(), FailureCost::PlayerLoses,
                          "mail not sent: this device has no SMTP client");
        return nullptr;
    }
    const std::string& mailbox = smtp->mailbox();
    MailMessage mail{mailbox,
                     {mailbox},
                     world().app().productName() + " Review : " + std::to_string(request.stars()),
                     std::move(request.body)};
    return smtp->Send(std::move(mail));
}

}  // namespace fg
