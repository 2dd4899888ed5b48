// Wall-clock times on the command line: ISO 8601 in UTC ("2026-12-23T14:45:00Z") or whole
// seconds since 1970 ("1798037100").
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace fg {

inline constexpr std::int64_t kLatestUtc = 253402300799;  // 9999-12-31T23:59:59Z

// Seconds since 1970 for either form, from 1970 to the end of year 9999; nothing otherwise.
std::optional<std::int64_t> ParseUtc(std::string_view text);
// "YYYY-MM-DDThh:mm:ssZ"; a time outside 1970 to 9999 as its number of seconds.
std::string FormatUtc(std::int64_t seconds);

}  // namespace fg
