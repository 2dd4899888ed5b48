// The long universal date-and-time pattern of en-US ("dddd, MMMM d, yyyy h:mm:ss tt"):
// "Wednesday, December 23, 2026 2:45:10 PM", in UTC.
#pragma once

#include <cstdint>
#include <string>

namespace fg {

std::string UniversalLongDateTime(std::int64_t unixSeconds);

}  // namespace fg
