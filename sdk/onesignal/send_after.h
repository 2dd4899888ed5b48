// The delivery time of a notification as the push service reads "send_after": the long
// universal date-and-time pattern of en-US, "Wednesday, December 23, 2026 2:45:10 PM", in UTC.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace fg {

// Seconds since 1970 of `text`; nullopt when it is not that pattern or names no real date
// (a wrong weekday, February 30, hour 13 PM).
std::optional<std::int64_t> ParseSendAfter(std::string_view text);

}  // namespace fg
