// The SMTP client: sends one mail to a submission server and reports how it went. The server,
// its port, the mailbox that logs in and its password are deployment facts the client holds;
// the game never sees the password.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/routine.h"

namespace fg {

struct MailMessage {
    std::string from;             // an address
    std::vector<std::string> to;  // addresses
    std::string subject;          // one line of UTF-8
    std::string body;             // plain UTF-8 text, '\n' between lines
};

// One send in flight. Its result reaches it on the main thread, at a point of a frame, so a step
// sequence can wait for it (co_await WaitFor{*send}); it stays valid for as long as the caller
// holds it, whatever becomes of the caller's component.
class MailSend final : public Request {
public:
    bool IsDone() const override { return mDone; }
    // Once done: empty when the server accepted the mail, otherwise what failed, in one line.
    const std::string& error() const { return mError; }
    // Main thread, by the client: the result, once.
    void Finish(std::string error) {
        mError = std::move(error);
        mDone = true;
    }

private:
    bool mDone = false;
    std::string mError;
};

class SmtpClient {
public:
    virtual ~SmtpClient() = default;
    // The mailbox the client logs in as; empty when the deployment configured none.
    virtual const std::string& mailbox() const = 0;
    // Main thread. Starts sending `message` and returns at once; the send never blocks a frame.
    // A send that cannot start (no mailbox, no password) is done at once with its error.
    virtual std::shared_ptr<const MailSend> Send(MailMessage message) = 0;
};

}  // namespace fg
