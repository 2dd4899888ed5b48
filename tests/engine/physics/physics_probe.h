// Helpers of the physics tests: a recording component that notes every contact call it gets,
// a registry that knows it, and small scene builders.
#pragma once

#include <string>
#include <vector>

#include "app/game_types.h"
#include "engine/physics/physics_scene.h"
#include "platform/physics.h"
#include "platform/registry.h"
#include "platform/world.h"
#include "tests/support/headless.h"

namespace fg::test {

// Notes "OWN: Trigger OTHER TAG" and "OWN: Collision OTHER" in one journal shared by all
// probes, with the own object's position at the moment of the call.
class ContactProbe : public Component {
public:
    static const TypeInfo& Type() {
        static const TypeInfo type =
            TypeBuilder<ContactProbe>("ContactProbe", "Notes the contact calls it receives.")
                .Build();
        return type;
    }
    struct Note {
        std::string text;
        Vector3 ownPosition;
    };
    static std::vector<Note>& journal() {
        static std::vector<Note> notes;
        return notes;
    }
    static std::vector<std::string> texts() {
        std::vector<std::string> out;
        for (const Note& n : journal()) out.push_back(n.text);
        return out;
    }

    void OnTriggerEnter(Collider& other) override {
        Add("Trigger " + other.gameObject().name() + " " + other.gameObject().tag());
    }
    void OnCollisionEnter(const Collision& c) override { Add("Collision " + c.gameObject.name()); }

private:
    void Add(const std::string& what) {
        journal().push_back({gameObject().name() + ": " + what, transform().position()});
    }
};

inline const TypeRegistry& PhysicsTestTypes() {
    static const TypeRegistry types = [] {
        TypeRegistry t;
        for (const TypeInfo* type : AllTypes().all()) t.Add(*type);
        t.Add(ContactProbe::Type());
        return t;
    }();
    return types;
}

// A scene of these objects (JSON object texts).
inline std::string Scene(const std::vector<std::string>& objects) {
    std::string s = R"({"objects": [)";
    for (std::size_t i = 0; i < objects.size(); ++i) s += (i ? ", " : "") + objects[i];
    return s + "]}";
}

// Appends rather than prefixing "[" to a temporary: GCC 12 at -O3 warns falsely (-Wrestrict)
// on `"literal" + std::string`.
inline std::string Vec(Vector3 v) {
    std::string s = "[";
    s.append(std::to_string(v.x)).append(", ").append(std::to_string(v.y)).append(", ");
    return s.append(std::to_string(v.z)).append("]");
}

inline const std::string kGround =
    R"({"name": "Ground", "components": [{"type": "PlaneCollider"}]})";

// A ball of the game's size at `position`; `rigidbody` adds fields to its Rigidbody.
inline std::string Ball(Vector3 position, const std::string& rigidbody = "",
                        const std::string& name = "Ball") {
    return R"({"name": ")" + name + R"(", "position": )" + Vec(position) +
           R"(, "components": [{"type": "Rigidbody", "mass": 0.45)" + rigidbody +
           R"(}, {"type": "SphereCollider", "radius": 0.11}, {"type": "ContactProbe"}]})";
}

class PhysicsGame : public HeadlessGame {
public:
    explicit PhysicsGame(const std::vector<std::string>& objects)
        : HeadlessGame(Scene(objects), &PhysicsTestTypes()) {
        ContactProbe::journal().clear();
    }
    explicit PhysicsGame(GameSetup setup) : HeadlessGame(std::move(setup)) {
        ContactProbe::journal().clear();
    }
    Rigidbody& body(const std::string& name) { return Get<Rigidbody>(name); }
    Vector3 position(const std::string& name) { return Get(name).transform().position(); }
    int bodyCount() { return world().physics().bodyCount(); }
};

}  // namespace fg::test
