#include "engine/net/mail_text.h"

#include <array>
#include <cstdio>
#include <ctime>
#include <random>

namespace fg {

namespace {

bool PlainAscii(std::string_view s) {
    for (unsigned char c : s)
        if (c < 0x20 || c > 0x7e) return false;
    return true;
}

std::string Base64(std::string_view bytes) {
    static constexpr char kDigits[] =
        "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string out;
    for (std::size_t i = 0; i < bytes.size(); i += 3) {
        std::uint32_t n = std::uint32_t(std::uint8_t(bytes[i])) << 16;
        if (i + 1 < bytes.size()) n |= std::uint32_t(std::uint8_t(bytes[i + 1])) << 8;
        if (i + 2 < bytes.size()) n |= std::uint8_t(bytes[i + 2]);
        out += kDigits[(n >> 18) & 63];
        out += kDigits[(n >> 12) & 63];
        out += i + 1 < bytes.size() ? kDigits[(n >> 6) & 63] : '=';
        out += i + 2 < bytes.size() ? kDigits[n & 63] : '=';
    }
    return out;
}

// One header line: no line break may end the field early and start a forged one.
std::string SubjectField(std::string subject) {
    for (char& c : subject)
        if (c == '\r' || c == '\n') c = ' ';
    if (PlainAscii(subject)) return subject;
    return "=?UTF-8?B?" + Base64(subject) + "?=";
}

std::string CrlfLines(std::string_view body) {
    std::string out;
    out.reserve(body.size() + body.size() / 16 + 2);
    for (std::size_t i = 0; i < body.size(); ++i) {
        char c = body[i];
        if (c == '\r' && i + 1 < body.size() && body[i + 1] == '\n') continue;  // CRLF: at '\n'
        if (c == '\n' || c == '\r') {
            out += "\r\n";
        } else {
            out += c;
        }
    }
    return out + "\r\n";
}

std::string Join(const std::vector<std::string>& addresses) {
    std::string out;
    for (const std::string& a : addresses) out += (out.empty() ? "" : ", ") + a;
    return out;
}
}  // namespace

std::string MailDate(std::int64_t unixTime) {
    static constexpr std::array<const char*, 7> kDays{"Sun", "Mon", "Tue", "Wed",
                                                      "Thu", "Fri", "Sat"};
    static constexpr std::array<const char*, 12> kMonths{"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                                         "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
    std::time_t t = std::time_t(unixTime);
    std::tm utc{};
    gmtime_r(&t, &utc);
    char buf[64];
    std::snprintf(buf, sizeof buf, "%s, %02d %s %04d %02d:%02d:%02d +0000", kDays[utc.tm_wday],
                  utc.tm_mday, kMonths[utc.tm_mon], utc.tm_year + 1900, utc.tm_hour, utc.tm_min,
                  utc.tm_sec);
    return buf;
}

std::string NewMessageId(std::string_view mailbox, std::int64_t unixTime) {
    auto at = mailbox.rfind('@');
    std::string_view domain = at == std::string_view::npos || at + 1 == mailbox.size()
                                  ? "localhost"
                                  : mailbox.substr(at + 1);
    std::random_device entropy;
    char buf[64];
    std::snprintf(buf, sizeof buf, "%08x%08x.%lld@", entropy(), entropy(), (long long)unixTime);
    return buf + std::string(domain);
}

std::string MailText(const MailMessage& message, const MailStamp& stamp) {
    std::string text;
    text += "From: " + message.from + "\r\n";
    text += "To: " + Join(message.to) + "\r\n";
    text += "Subject: " + SubjectField(message.subject) + "\r\n";
    text += "Date: " + MailDate(stamp.unixTime) + "\r\n";
    text += "Message-ID: <" + stamp.messageId + ">\r\n";
    text += "MIME-Version: 1.0\r\n";
    text += "Content-Type: text/plain; charset=UTF-8\r\n";
    text += "Content-Transfer-Encoding: 8bit\r\n";
    text += "\r\n";
    return text + CrlfLines(message.body);
}

}  // namespace fg
