// The check that keeps NaN and infinity out of Bullet. Bullet has no defence against them: one
// such number on a body spreads through the solver to every body it touches, and on to the
// transforms. Forces, impulses and velocities from game code pass here first.
#pragma once

#include <string>
#include <string_view>

#include "platform/math.h"

namespace fg {

bool IsFinite(Vector3 v);

// The warning of a refused `value` (a force of the kind `what`, or a velocity), naming the
// body: "Rigidbody of 'Ball': dropped the Impulse (-inf, inf, 909.091): not finite". A finite
// value was refused for what it leads to (the body's velocity or its waiting force).
std::string RefusedForceText(std::string_view objectName, std::string_view what, Vector3 value);

}  // namespace fg
