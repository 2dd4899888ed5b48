/*
 * Switches on trace kinds from a comma-separated list of names.
 */
#include "engine/core/trace.h"

namespace fg {

bool Tracer::EnableList(std::string_view list, std::string& bad) {
    // In the order of TraceKind, since a name's index is cast to the kind.
    static constexpr std::string_view kNames[] = {"forces", "calls", "scenes", "nav", "anim"};
    while (!list.empty()) {
        auto comma = list.find(',');
        std::string_view name = list.substr(0, comma);
        list = comma == std::string_view::npos ? std::string_view{} : list.substr(comma + 1);
        bool known = false;
        for (int k = 0; k < int(TraceKind::Count); ++k)
            if (kNames[k] == name) {
                Enable(TraceKind(k));
                known = true;
            }
        if (!known) {
            // Kinds named earlier stay enabled: "calls,x" turns on Calls and sets `bad` to "x".
            bad = std::string(name);
            return false;
        }
    }
    return true;
}

}  // namespace fg
