// Bullet shapes from an object's colliders.
//
// Scale: the object's world scale (the product of the local scales up the hierarchy) is applied
// when the shape is built. Boxes and centers scale per axis; spheres take the largest axis and
// capsules the largest of their two cross axes, so uniform scale is exact and non-uniform
// scale gives the smallest round shape that holds the scaled one. A later change of scale
// takes effect when the body is rebuilt (a collider or the Rigidbody enabled again).
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include <BulletCollision/CollisionShapes/btCollisionShape.h>

#include "platform/math.h"

namespace fg {

class Collider;

// A live collider of an object and its index among the object's components (its stable id).
struct ColliderPart {
    Collider* collider = nullptr;
    std::uint32_t componentIndex = 0;
};

struct BuiltShape {
    // The body's shape: the single collider's own shape, or a compound whose child i is the
    // collider parts[i] when there are several colliders or a center offset.
    std::unique_ptr<btCollisionShape> root;
    std::vector<std::unique_ptr<btCollisionShape>> children;  // owned for the compound
    bool compound = false;
    bool hasPlane = false;  // planes cannot be dynamic
    // Radius of a sphere about the body's origin that lies inside the shape: the swept sphere
    // of continuous collision detection.
    float innerRadius = 0;
};

// `parts` must not be empty.
BuiltShape BuildShape(const std::vector<ColliderPart>& parts, Vector3 worldScale);

// A tiny shape for a Rigidbody without colliders: it falls and turns but touches nothing.
BuiltShape PointShape();

}  // namespace fg
