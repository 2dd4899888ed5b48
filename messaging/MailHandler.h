// The feedback mail: one second after it is asked, mails a rating to the developers' mailbox,
// from and to that mailbox, with the product name and the star count in the subject.
#pragma once

#include <string>

#include "platform/registry.h"
#include "platform/routine.h"
#include "platform/scene.h"

namespace fg {

class MailHandler : public Component {
public:
    static const TypeInfo& Type();
    static MailHandler* mee;  // the live instance, set when it wakes; null before and after

    void Awake() override;
    void OnDestroy() override;

    // Asks for one mail with this body and returns at once. Each request is its own mail.
    void SendMail(const std::string& bodymsg);
    // The request's steps: wait 1 s of game time, read the star count, send, then log
    // "success" or the error. The send runs off the main thread; the sequence waits for its
    // result across frames. Destroying the component drops the sequence and its result.
    Routine SendMyMail(std::string bodymsg);

private:
    static void ResetStatics() { mee = nullptr; }
};

}  // namespace fg
