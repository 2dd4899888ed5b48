// Bullet shapes from an object's colliders.
//
// Scale: the object's world scale (the product of the local scales up the hierarchy) is applied
// when the shape is built. Boxes and centers scale per axis; spheres take the largest axis and
// capsules the largest of their two cross axes, so uniform scale is exact and non-uniform
// scale gives the smallest round shape that holds the scaled one. A later change of scale
// takes effect when the body is rebuilt (a collider or the Rigidbody enabled again).
#pragma once

#include <BulletCollision/CollisionShapes/btCollisionShape.h>

#include <cstdint>
#include <memory>
#include <vector>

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
    // Where the body's frame sits in the object's frame (scaled): the origin, or the middle of
    // the colliders when built centred.
    Vector3 centerOfMass;
};

// `parts` must not be empty. Centred (for dynamic bodies), the shape is placed about the
// volume-weighted middle of its solid colliders, its centre of mass, so that gravity turns a
// body whose colliders lie off its origin (a limb about its joint); otherwise about the origin.
BuiltShape BuildShape(const std::vector<ColliderPart>& parts, Vector3 worldScale, bool centred);

// A tiny shape for a Rigidbody without colliders: it falls and turns but touches nothing.
BuiltShape PointShape();

}  // namespace fg
