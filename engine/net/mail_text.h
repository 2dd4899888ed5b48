// The text of one mail as it goes over SMTP (RFC 5322): the header fields, a blank line and the
// body, every line ended by CRLF. Dot-stuffing is the SMTP client's part, not this text's.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "platform/smtp.h"

namespace fg {

struct MailStamp {
    std::int64_t unixTime = 0;  // the Date field, seconds since 1970 (written in UTC)
    std::string messageId;      // the Message-ID field without its angle brackets
};

// From, To, Subject, Date, Message-ID, MIME-Version and a text/plain UTF-8 body. A subject
// that is not plain ASCII is encoded (RFC 2047); line breaks in it become spaces.
std::string MailText(const MailMessage& message, const MailStamp& stamp);

// "Thu, 01 Jan 2026 00:00:00 +0000", whatever the locale.
std::string MailDate(std::int64_t unixTime);
// A fresh id "RANDOM.TIME@DOMAIN", the domain taken from `mailbox` ("localhost" without one).
std::string NewMessageId(std::string_view mailbox, std::int64_t unixTime);

}  // namespace fg
