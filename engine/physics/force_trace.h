// The "forces" trace line of one AddForce call.
#pragma once

#include <string>
#include <string_view>

#include "platform/physics.h"

namespace fg {

// "force Ball Impulse (30, 500, 800)": each number with at most three decimals, trailing zeros
// and a trailing point dropped, and no negative zero.
std::string ForceTraceLine(std::string_view objectName, ForceMode mode, Vector3 force);
std::string TraceNumber(float value);

}  // namespace fg
