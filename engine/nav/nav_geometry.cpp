#include "engine/nav/nav_geometry.h"

#include <algorithm>

#include "platform/nav.h"
#include "platform/physics.h"

namespace fg {

NavBuildSettings SettingsOf(const NavMeshSurface& surface) {
    NavBuildSettings s;
    s.center = surface.transform().position();
    s.size = surface.size;
    s.agentRadius = surface.agentRadius;
    s.agentHeight = surface.agentHeight;
    s.cellSize = surface.cellSize;
    return s;
}

namespace {

bool MovesWithPhysics(const GameObject& object) {
    for (const GameObject* o = &object; o; o = o->parent())
        if (o->GetComponent<Rigidbody>()) return true;
    return false;
}

// Half extents of the collider's local box, or false for a shape that is no obstacle.
bool HalfExtents(const Collider& c, Vector3& half) {
    if (auto* box = dynamic_cast<const BoxCollider*>(&c)) {
        half = box->size * 0.5f;
    } else if (auto* sphere = dynamic_cast<const SphereCollider*>(&c)) {
        half = {sphere->radius, sphere->radius, sphere->radius};
    } else if (auto* capsule = dynamic_cast<const CapsuleCollider*>(&c)) {
        half = {capsule->radius, capsule->radius, capsule->radius};
        float along = std::max(capsule->height / 2, capsule->radius);
        if (capsule->direction == 0)
            half.x = along;
        else if (capsule->direction == 2)
            half.z = along;
        else
            half.y = along;
    } else {
        return false;
    }
    return true;
}

NavBox WorldBox(const Collider& c, Vector3 half) {
    NavBox box;
    const Transform& t = c.transform();
    for (int i = 0; i < 8; ++i) {
        Vector3 sign{i & 1 ? 1.f : -1.f, i & 2 ? 1.f : -1.f, i & 4 ? 1.f : -1.f};
        box[std::size_t(i)] = t.TransformPoint(c.center + Vector3::Scale(half, sign));
    }
    return box;
}

bool ReachesInto(const NavBox& box, const NavBuildSettings& s) {
    float minX = box[0].x, maxX = box[0].x, minZ = box[0].z, maxZ = box[0].z;
    for (Vector3 p : box) {
        minX = std::min(minX, p.x), maxX = std::max(maxX, p.x);
        minZ = std::min(minZ, p.z), maxZ = std::max(maxZ, p.z);
    }
    return maxX >= s.center.x - s.size.x / 2 && minX <= s.center.x + s.size.x / 2 &&
           maxZ >= s.center.z - s.size.y / 2 && minZ <= s.center.z + s.size.y / 2;
}

}  // namespace

std::vector<NavBox> CollectObstacles(const std::vector<GameObject*>& objects,
                                     const NavBuildSettings& settings) {
    std::vector<NavBox> boxes;
    for (const GameObject* o : objects) {
        if (!o->activeInHierarchy() || MovesWithPhysics(*o)) continue;
        for (const auto& component : o->components()) {
            auto* collider = dynamic_cast<const Collider*>(component.get());
            Vector3 half;
            if (!collider || collider->isTrigger || !collider->isActiveAndEnabled() ||
                !HalfExtents(*collider, half))
                continue;
            NavBox box = WorldBox(*collider, half);
            if (ReachesInto(box, settings)) boxes.push_back(box);
        }
    }
    return boxes;
}

}  // namespace fg
