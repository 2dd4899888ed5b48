// Writes what the bare start-up baseline (bare_level8.cpp) loads: level 8's colliders and
// agents as plain lines (BODIES) and its navigation mesh as Detour's tile data (MESH), read from
// the level as the engine loads it.
//
//   bake_level8 BODIES MESH
//
// A body line: "body KIND MASS KINEMATIC PX PY PZ QX QY QZ QW A B C", KIND box (A B C: half
// extents), sphere (A: radius), capsule (A: radius, B: height, C: axis) or plane; an agent line:
// "agent PX PY PZ RADIUS HEIGHT SPEED ACCELERATION".
#include <cstdio>
#include <fstream>
#include <iostream>

#include "app/session.h"
#include "engine/nav/nav_geometry.h"
#include "platform/nav.h"
#include "platform/physics.h"
#include "platform/world.h"

namespace {

constexpr int kLevel = 8;

const fg::Rigidbody* BodyOf(const fg::GameObject& o) {
    for (const fg::GameObject* p = &o; p; p = p->parent())
        if (auto* rb = p->GetComponent<fg::Rigidbody>()) return rb;
    return nullptr;
}

// The collider's kind and sizes, scaled by its object's scale; false for no shape we bake.
bool Shape(const fg::Collider& c, const char*& kind, fg::Vector3& size) {
    fg::Vector3 s = c.transform().localScale();
    if (auto* box = dynamic_cast<const fg::BoxCollider*>(&c)) {
        kind = "box", size = fg::Vector3::Scale(box->size, s) * 0.5f;
    } else if (auto* sphere = dynamic_cast<const fg::SphereCollider*>(&c)) {
        kind = "sphere", size = {sphere->radius * s.x, 0, 0};
    } else if (auto* capsule = dynamic_cast<const fg::CapsuleCollider*>(&c)) {
        kind = "capsule",
        size = {capsule->radius * s.x, capsule->height * s.y, float(capsule->direction)};
    } else if (dynamic_cast<const fg::PlaneCollider*>(&c)) {
        kind = "plane", size = {};
    } else {
        return false;
    }
    return true;
}

void WriteBody(std::ostream& out, const fg::Collider& c) {
    const char* kind;
    fg::Vector3 size;
    if (c.isTrigger || !c.isActiveAndEnabled() || !Shape(c, kind, size)) return;
    const fg::Rigidbody* rb = BodyOf(c.gameObject());
    fg::Vector3 p = c.transform().TransformPoint(c.center);
    fg::Quaternion q = c.transform().rotation();
    out << "body " << kind << ' ' << (rb ? rb->mass : 0) << ' ' << (rb && rb->isKinematic) << ' '
        << p.x << ' ' << p.y << ' ' << p.z << ' ' << q.x << ' ' << q.y << ' ' << q.z << ' ' << q.w
        << ' ' << size.x << ' ' << size.y << ' ' << size.z << '\n';
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::cerr << "usage: bake_level8 BODIES MESH\n";
        return 2;
    }
    fg::Session session(fg::ShippedSessionOptions());
    session.Launch(kLevel);
    std::ofstream bodies(argv[1]);
    bodies.precision(9);
    const fg::NavMeshSurface* surface = nullptr;
    for (fg::GameObject* o : session.world().objects()) {
        if (!o->activeInHierarchy()) continue;
        for (const auto& component : o->components())
            if (auto* c = dynamic_cast<const fg::Collider*>(component.get())) WriteBody(bodies, *c);
        if (auto* a = o->GetComponent<fg::NavMeshAgent>()) {
            fg::Vector3 p = o->transform().position();
            bodies << "agent " << p.x << ' ' << p.y << ' ' << p.z << ' ' << a->radius << ' '
                   << a->height << ' ' << a->speed << ' ' << a->acceleration << '\n';
        }
        if (auto* s = o->GetComponent<fg::NavMeshSurface>(); s && !surface) surface = s;
    }
    if (!surface) {
        std::cerr << "bake_level8: level " << kLevel << " has no NavMeshSurface\n";
        return 1;
    }
    fg::NavBuildSettings settings = fg::SettingsOf(*surface);
    std::string error;
    auto tile = fg::BuildNavTileData(
        settings, fg::CollectObstacles(session.world().objects(), settings), error);
    if (!tile) {
        std::cerr << "bake_level8: " << error << "\n";
        return 1;
    }
    std::ofstream(argv[2], std::ios::binary)
        .write(reinterpret_cast<const char*>(tile->data()), std::streamsize(tile->size()));
    return bodies ? 0 : 1;
}
