/*
 * Converts between text and whole seconds since 1970 in UTC. ParseUtc tries the calendar form
 * first and a plain number second, then holds both to the range 0 to kLatestUtc; FormatUtc goes
 * the other way.
 */
#include "app/utc_time.h"

#include <charconv>
#include <chrono>
#include <cstdio>
#include <string>

namespace fg {

namespace {

using namespace std::chrono;

// The whole number at text[at, at + width), or nothing.
std::optional<int> Digits(std::string_view text, std::size_t at, std::size_t width) {
    if (at + width > text.size()) return std::nullopt;
    int value = 0;
    for (std::size_t i = at; i < at + width; ++i) {
        // Signs and spaces are refused here too, so "+1" is no two-digit field.
        if (text[i] < '0' || text[i] > '9') return std::nullopt;
        value = value * 10 + (text[i] - '0');
    }
    return value;
}

std::optional<std::int64_t> ParseIso(std::string_view t) {
    // YYYY-MM-DDThh:mm:ssZ
    if (t.size() != 20 || t[4] != '-' || t[7] != '-' || t[10] != 'T' || t[13] != ':' ||
        t[16] != ':' || t[19] != 'Z')
        return std::nullopt;
    auto y = Digits(t, 0, 4), mo = Digits(t, 5, 2), d = Digits(t, 8, 2);
    auto h = Digits(t, 11, 2), mi = Digits(t, 14, 2), s = Digits(t, 17, 2);
    if (!y || !mo || !d || !h || !mi || !s || *h > 23 || *mi > 59 || *s > 59) return std::nullopt;
    year_month_day date{year(*y), month(unsigned(*mo)), day(unsigned(*d))};
    // Refuses dates the calendar lacks, such as month 13 or 30 February.
    if (!date.ok()) return std::nullopt;
    // For 2026-12-23T14:45:00Z: 20810 days * 86400 + 14 * 3600 + 45 * 60 = 1798037100.
    return sys_days(date).time_since_epoch().count() * std::int64_t(86400) + *h * 3600 + *mi * 60 +
           *s;
}

}  // namespace

std::optional<std::int64_t> ParseUtc(std::string_view text) {
    std::optional<std::int64_t> seconds = ParseIso(text);
    if (!seconds) {
        std::int64_t n = 0;
        auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), n);
        // The end test refuses trailing text such as "12s", and ec reports a number too large for
        // 64 bits.
        if (text.empty() || ec != std::errc() || end != text.data() + text.size())
            return std::nullopt;
        seconds = n;
    }
    if (*seconds < 0 || *seconds > kLatestUtc) return std::nullopt;
    return seconds;
}

std::string FormatUtc(std::int64_t seconds) {
    // The range keeps the year to four digits and the division below free of negative values,
    // which would round towards zero and give the wrong day.
    if (seconds < 0 || seconds > kLatestUtc) return std::to_string(seconds) + " s since 1970";
    sys_days days{std::chrono::days(seconds / 86400)};
    std::int64_t rest = seconds - days.time_since_epoch().count() * std::int64_t(86400);
    year_month_day date(days);
    char buf[40];
    std::snprintf(buf, sizeof buf, "%04d-%02u-%02uT%02d:%02d:%02dZ", int(date.year()),
                  unsigned(date.month()), unsigned(date.day()), int(rest / 3600),
                  int(rest / 60 % 60), int(rest % 60));
    return buf;
}

}  // namespace fg
