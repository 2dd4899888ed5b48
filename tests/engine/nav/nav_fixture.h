// Navigation scenes for tests: a flat 20 m x 20 m NavMeshSurface at the origin, agents and
// obstacles as inline JSON, and helpers to walk agents and watch where they go.
#pragma once

#include <cmath>
#include <functional>
#include <string>

#include "engine/core/engine.h"
#include "platform/nav.h"
#include "tests/support/headless.h"

namespace fg::test {

constexpr float kHalfArea = 10;  // m, half the side of the test surface

// Built by appending: GCC 12 misjudges a literal prepended to a temporary (-Wrestrict).
inline std::string Json(Vector3 v) {
    std::string text = "[";
    text += std::to_string(v.x) + ", " + std::to_string(v.y) + ", " + std::to_string(v.z) + "]";
    return text;
}

// `fields` that give a size replace the default one: a key may appear only once in an object.
inline std::string SurfaceObject(const std::string& fields = "") {
    std::string size = fields.find("\"size\"") == std::string::npos ? R"(, "size": [20, 20])" : "";
    return R"({"name": "Ground", "components": [{"type": "NavMeshSurface")" + size + fields + "}]}";
}

// An object with a NavMeshAgent; `fields` go into the agent (", \"speed\": 2"), `keys` into the
// object (", \"active\": false").
inline std::string AgentObject(const std::string& name, Vector3 at, const std::string& fields = "",
                               const std::string& keys = "") {
    return R"({"name": ")" + name + R"(", "position": )" + Json(at) + keys +
           R"(, "components": [{"type": "NavMeshAgent")" + fields + "}]}";
}

// An object with one collider: `component` is its JSON ({"type": "BoxCollider", ...}).
inline std::string ObstacleObject(const std::string& name, Vector3 at, const std::string& component,
                                  const std::string& keys = "") {
    return R"({"name": ")" + name + R"(", "position": )" + Json(at) + keys +
           R"(, "components": [)" + component + "]}";
}

// Objects, comma separated, after the surface (or instead of it: pass surface = "").
inline std::string NavScene(const std::string& objects,
                            const std::string& surface = SurfaceObject()) {
    std::string list = surface;
    if (!objects.empty()) list += (list.empty() ? "" : ", ") + objects;
    return R"({"objects": [)" + list + "]}";
}

// Names parameterised cases by their `name` member.
template <class Case>
std::string CaseName(const testing::TestParamInfo<Case>& info) {
    return info.param.name;
}

inline float FlatDistance(Vector3 a, Vector3 b) {
    return std::hypot(a.x - b.x, a.z - b.z);
}

class NavGame : public HeadlessGame {
public:
    explicit NavGame(const std::string& scene, std::shared_ptr<NavMeshCache> cache = nullptr)
        : HeadlessGame(GameSetup{{{"nav.json", scene}}, {}, nullptr, 0, "nav", std::move(cache)}) {
        Frame();  // Start
    }
    NavMeshAgent& agent(const std::string& name) { return Get<NavMeshAgent>(name); }
    Vector3 Position(const std::string& name) { return Get(name).transform().position(); }
    NavSystem& nav() { return engine().nav(); }

    // Frames until `name` has no path, for at most `seconds`; `each` sees its position after
    // every frame. False when it is still walking.
    bool WalkUntilArrived(const std::string& name, float seconds,
                          const std::function<void(Vector3)>& each = {}) {
        for (int i = 0; i < int(seconds / kDt); ++i) {
            Frame();
            if (each) each(Position(name));
            if (!agent(name).hasPath()) return true;
        }
        return false;
    }
};

}  // namespace fg::test
