/*
 * Maps keys and axes to their names and back through two tables indexed by enum value.
 */
#include <array>

#include "platform/input.h"

namespace fg {

namespace {
// The order must match Key, because a name's index is the enum value.
constexpr std::array<std::string_view, std::size_t(Key::Count)> kKeyNames = {
    "Space", "Escape", "Left", "Right", "Up", "Down", "W", "A", "S", "D", "F1", "F2"};
constexpr std::array<std::string_view, std::size_t(Axis::Count)> kAxisNames = {
    "Horizontal", "Vertical", "Mouse X", "Mouse Y"};

template <class E, std::size_t N>
bool FromName(const std::array<std::string_view, N>& names, std::string_view name, E& out) {
    // The comparison is exact: "Mouse X" matches, "mouse x" does not. `out` stays untouched on
    // failure.
    for (std::size_t i = 0; i < N; ++i)
        if (names[i] == name) {
            out = E(i);
            return true;
        }
    return false;
}
}  // namespace

std::string_view KeyName(Key key) {
    // An out-of-range value such as Key::Count gives an empty text.
    return std::size_t(key) < kKeyNames.size() ? kKeyNames[std::size_t(key)] : "";
}
std::string_view AxisName(Axis axis) {
    return std::size_t(axis) < kAxisNames.size() ? kAxisNames[std::size_t(axis)] : "";
}
bool KeyFromName(std::string_view name, Key& out) {
    return FromName(kKeyNames, name, out);
}
bool AxisFromName(std::string_view name, Axis& out) {
    return FromName(kAxisNames, name, out);
}

}  // namespace fg
