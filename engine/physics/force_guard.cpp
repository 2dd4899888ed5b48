/*
 * Tests vectors for NaN and infinity and words the warning for a refused one, using that same test
 * to choose the ending.
 */
#include "engine/physics/force_guard.h"

#include <cmath>
#include <cstdio>

namespace fg {

namespace {
std::string Number(float value) {
    char buffer[32];
    // %g keeps six significant digits and prints infinities as inf, so the buffer is ample.
    std::snprintf(buffer, sizeof buffer, "%g", double(value));
    return buffer;
}
}  // namespace

bool IsFinite(Vector3 v) {
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

std::string RefusedForceText(std::string_view objectName, std::string_view what, Vector3 value) {
    std::string text = "Rigidbody of '" + std::string(objectName) + "': dropped the " +
                       std::string(what) + " (" + Number(value.x) + ", " + Number(value.y) + ", " +
                       Number(value.z) + "): ";
    text += IsFinite(value) ? "what it leads to is not finite" : "not finite";
    return text;
}

}  // namespace fg
