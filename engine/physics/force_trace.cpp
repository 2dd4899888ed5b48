/*
 * Formats one force call as a compact trace line.
 */
#include "engine/physics/force_trace.h"

#include <cstdio>

namespace fg {

std::string TraceNumber(float value) {
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%.3f", double(value));
    // The point stops the zero stripping, so 500.000 becomes 500 rather than 5. A value of -0.0004
    // prints as -0.000, shrinks to -0 and ends as 0.
    std::string text = buffer;
    while (text.back() == '0') text.pop_back();
    if (text.back() == '.') text.pop_back();
    if (text == "-0") text = "0";
    return text;
}

std::string ForceTraceLine(std::string_view objectName, ForceMode mode, Vector3 force) {
    std::string line = "force ";
    line += objectName;
    line += ' ';
    line += ForceModeName(mode);
    line += " (" + TraceNumber(force.x) + ", " + TraceNumber(force.y) + ", " +
            TraceNumber(force.z) + ")";
    return line;
}

}  // namespace fg
