// The feedback mail: one second after it is asked, mails a rating to the developers' mailbox,
// from and to that mailbox, with the product name and the star count in the subject.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>

#include "platform/registry.h"
#include "platform/routine.h"
#include "platform/scene.h"
#include "platform/smtp.h"

namespace fg {

class MailHandler : public Component {
public:
    static const TypeInfo& Type();
    static MailHandler* mee;  // the live instance, set when it wakes; null before and after

    void Awake() override;
    void OnDestroy() override;

    // The rating's star count for the subject. Called on the main thread when the mail is
    // built (1 s of game time after the request, or at the quit), so a rating changed in
    // that second is the one mailed; it must stay callable until then.
    using StarCount = std::function<int()>;

    // Asks for one mail with this body and returns at once. Each request is its own mail.
    void SendMail(const std::string& bodymsg, StarCount stars);
    // The request's steps: wait 1 s of game time, read the star count, send, then log
    // "success" or the error. The send runs off the main thread; the sequence waits for its
    // result across frames. Destroying the component drops the sequence and its result.
    Routine SendMyMail(std::string bodymsg, StarCount stars);
    // Main thread, by the host as the app quits, after the last frame: the requests still in
    // their second are sent now, reading the star count now, so that a rating given just
    // before quitting is not lost; the quit then waits for them as for any send in flight.
    void SendWaitingAtQuit();

private:
    static void ResetStatics() { mee = nullptr; }
    // Builds the mail (the star count read now) and starts its send; null without a client,
    // which it logs.
    struct Request {
        std::string body;
        StarCount stars;
    };
    std::shared_ptr<const MailSend> Send(Request request);
    // Requests in their second, by number; a quit takes them, and their sequences then end.
    std::map<std::uint64_t, Request> mWaiting;
    std::uint64_t mNextRequest = 0;
};

}  // namespace fg
