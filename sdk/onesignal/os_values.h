// The push SDK's JSON on a desktop: its values (platform/onesignal.h) to and from JSON text, and
// the additional data of a notification that arrives from outside.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "platform/onesignal.h"

namespace fg {

// Bounds on the additional data a notification may carry; larger or deeper data is dropped.
struct AdditionalDataLimits {
    static constexpr std::size_t kMaxBytes = 64 << 10;  // of its JSON text
    static constexpr int kMaxDepth = 32;                // lists and maps inside one another
};

// Additional data read from JSON text: a map, or nothing with the reason why.
struct ReadAdditionalData {
    std::optional<OSDictionary> data;
    std::string fault;  // empty when read; else what is wrong, in one line
};

// Reads a notification's additional data: a JSON object of at most kMaxBytes and kMaxDepth.
// Anything else (invalid JSON, another root type, too large, too deep) gives no data and the
// fault. Never throws; work and memory are linear in the text's size.
ReadAdditionalData ParseAdditionalData(std::string_view text);

// Compact JSON text of a map; members keep their order; numbers in their shortest form.
std::string ToJsonText(const OSDictionary& map);
// A JSON object's text as a map; a text that is not a JSON object gives nullopt.
std::optional<OSDictionary> FromJsonText(std::string_view text);

}  // namespace fg
