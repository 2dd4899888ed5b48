#include "engine/physics/shapes.h"

#include <BulletCollision/CollisionShapes/btBoxShape.h>
#include <BulletCollision/CollisionShapes/btCapsuleShape.h>
#include <BulletCollision/CollisionShapes/btCompoundShape.h>
#include <BulletCollision/CollisionShapes/btSphereShape.h>
#include <BulletCollision/CollisionShapes/btStaticPlaneShape.h>

#include <algorithm>
#include <cmath>

#include "engine/physics/bullet_math.h"
#include "platform/physics.h"

namespace fg {

namespace {

// Bullet's default box margin (0.04 m) would round the corners of small boxes away; a quarter
// of the smallest half extent keeps them.
constexpr float kBoxMargin = 0.04f;
constexpr float kMinExtent = 1e-4f;

constexpr float kBallVolume = 4.18879f;  // 4/3 pi: of a ball of radius 1

struct LeafShape {
    std::unique_ptr<btCollisionShape> shape;
    float innerRadius = 0;
    float volume = 0;  // m^3; 0 for a plane
};

Vector3 Abs(Vector3 v) {
    return {std::fabs(v.x), std::fabs(v.y), std::fabs(v.z)};
}
float MaxOf(Vector3 v) {
    return std::max({v.x, v.y, v.z});
}
float Axis(Vector3 v, int axis) {
    return axis == 0 ? v.x : axis == 2 ? v.z : v.y;
}

LeafShape Sphere(const SphereCollider& c, Vector3 scale) {
    float r = std::max(c.radius * MaxOf(scale), kMinExtent);
    return {std::make_unique<btSphereShape>(r), r, kBallVolume * r * r * r};
}

LeafShape Box(const BoxCollider& c, Vector3 scale) {
    Vector3 half = Vector3::Scale(Abs(c.size), scale) * 0.5f;
    half = {std::max(half.x, kMinExtent), std::max(half.y, kMinExtent),
            std::max(half.z, kMinExtent)};
    float smallest = std::min({half.x, half.y, half.z});
    auto box = std::make_unique<btBoxShape>(ToBullet(half));
    box->setMargin(std::min(kBoxMargin, smallest * 0.25f));
    return {std::move(box), smallest, 8 * half.x * half.y * half.z};
}

LeafShape Capsule(const CapsuleCollider& c, Vector3 scale) {
    int axis = std::clamp(c.direction, 0, 2);
    float cross = axis == 0   ? std::max(scale.y, scale.z)
                  : axis == 1 ? std::max(scale.x, scale.z)
                              : std::max(scale.x, scale.y);
    float r = std::max(c.radius * cross, kMinExtent);
    float straight = std::max(c.height * Axis(scale, axis) - 2 * r, 0.0f);
    std::unique_ptr<btCollisionShape> shape;
    if (axis == 0)
        shape = std::make_unique<btCapsuleShapeX>(r, straight);
    else if (axis == 1)
        shape = std::make_unique<btCapsuleShape>(r, straight);
    else
        shape = std::make_unique<btCapsuleShapeZ>(r, straight);
    return {std::move(shape), r, SIMD_PI * r * r * straight + kBallVolume * r * r * r};
}

// The plane through the local point `offset` (y only matters), facing local up.
LeafShape Plane(float offsetY) {
    return {std::make_unique<btStaticPlaneShape>(btVector3(0, 1, 0), offsetY), 0, 0};
}

LeafShape Leaf(const Collider& c, Vector3 scale) {
    if (auto* s = dynamic_cast<const SphereCollider*>(&c)) return Sphere(*s, scale);
    if (auto* b = dynamic_cast<const BoxCollider*>(&c)) return Box(*b, scale);
    if (auto* k = dynamic_cast<const CapsuleCollider*>(&c)) return Capsule(*k, scale);
    return Plane(0);
}

bool IsPlane(const Collider& c) {
    return dynamic_cast<const PlaneCollider*>(&c) != nullptr;
}

// One collider as the whole shape: possible without an offset, and for a plane always (its
// offset moves the plane along its normal; sideways it is infinite anyway).
BuiltShape Single(const Collider& c, Vector3 scale) {
    BuiltShape built;
    LeafShape leaf = IsPlane(c) ? Plane(c.center.y * scale.y) : Leaf(c, scale);
    built.root = std::move(leaf.shape);
    built.hasPlane = IsPlane(c);
    built.innerRadius = leaf.innerRadius;
    return built;
}

// The volume-weighted middle of the solid colliders (of all, when every one is a trigger).
Vector3 MiddleOf(const std::vector<ColliderPart>& parts, const std::vector<LeafShape>& leaves,
                 Vector3 scale) {
    for (bool solidOnly : {true, false}) {
        Vector3 sum;
        float volume = 0;
        for (std::size_t i = 0; i < parts.size(); ++i) {
            if (solidOnly && parts[i].collider->isTrigger) continue;
            sum += Vector3::Scale(parts[i].collider->center, scale) * leaves[i].volume;
            volume += leaves[i].volume;
        }
        if (volume > 0) return sum / volume;
    }
    return {};
}

BuiltShape Compound(const std::vector<ColliderPart>& parts, Vector3 scale, bool centred) {
    BuiltShape built;
    std::vector<LeafShape> leaves;
    for (const ColliderPart& part : parts) {
        leaves.push_back(Leaf(*part.collider, scale));
        built.hasPlane = built.hasPlane || IsPlane(*part.collider);
    }
    if (centred && !built.hasPlane) built.centerOfMass = MiddleOf(parts, leaves, scale);
    auto compound = std::make_unique<btCompoundShape>(true, int(parts.size()));
    float inside = 0, smallest = -1;
    for (std::size_t i = 0; i < parts.size(); ++i) {
        const Collider& c = *parts[i].collider;
        LeafShape& leaf = leaves[i];
        Vector3 offset = Vector3::Scale(c.center, scale) - built.centerOfMass;
        btTransform local(btQuaternion::getIdentity(), ToBullet(offset));
        compound->addChildShape(local, leaf.shape.get());
        inside = std::max(inside, leaf.innerRadius - offset.Length());
        if (leaf.innerRadius > 0 && (smallest < 0 || leaf.innerRadius < smallest))
            smallest = leaf.innerRadius;
        built.children.push_back(std::move(leaf.shape));
    }
    built.root = std::move(compound);
    built.compound = true;
    // When no child holds the origin, half the smallest child still keeps the swept sphere
    // from snagging on what lies just outside the body.
    built.innerRadius = inside > 0 ? inside : std::max(smallest, 0.0f) * 0.5f;
    return built;
}

}  // namespace

BuiltShape BuildShape(const std::vector<ColliderPart>& parts, Vector3 worldScale, bool centred) {
    Vector3 scale = Abs(worldScale);
    const Collider& first = *parts.front().collider;
    if (parts.size() == 1 && (IsPlane(first) || first.center == Vector3{}))
        return Single(first, scale);
    return Compound(parts, scale, centred);
}

BuiltShape PointShape() {
    BuiltShape built;
    built.root = std::make_unique<btSphereShape>(0.01f);
    built.innerRadius = 0.01f;
    return built;
}

}  // namespace fg
