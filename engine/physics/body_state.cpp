/*
 * Turns a scene object's live components into a Bullet body and maps transforms between the two.
 * CollectLive fills the parts that the other functions read, and MotionOf judges the motion from
 * them. CreateBody and the filter functions read the motion stored in the state, so that and the
 * shape must be set first. The body's origin is the centre of mass, not the object's origin, hence
 * the paired conversions near the end.
 */
#include "engine/physics/body_state.h"

#include <algorithm>

#include "engine/physics/bullet_math.h"
#include "platform/physics.h"

namespace fg {

namespace {

// Bullet takes a mass of zero to mean an immovable body, so a dynamic one never goes below this.
constexpr float kMinMass = 1e-7f;  // kg
// Bullet multiplies the two sides' friction; sqrt(0.6) on both gives the usual 0.6 of two
// default materials.
constexpr float kFriction = 0.7745967f;
// Below these speeds for two seconds a body sleeps (Bullet's own defaults, 0.8 m/s and
// 1 rad/s, would stop a slowly rolling ball).
constexpr float kSleepLinear = 0.1f;   // m/s
constexpr float kSleepAngular = 0.1f;  // rad/s

enum FilterBit : int { kDynamicBit = 1, kKinematicBit = 2, kStaticBit = 4, kTriggerBit = 8 };

bool AllTriggers(const BodyState& state) {
    // Without this an object with no colliders would count as a trigger, since the loop finds
    // nothing solid.
    if (state.parts.empty()) return false;
    for (const ColliderPart& p : state.parts)
        if (!p.collider->isTrigger) return false;
    return true;
}

int MotionBit(Motion motion) {
    switch (motion) {
        case Motion::Dynamic:
            return kDynamicBit;
        case Motion::Kinematic:
            return kKinematicBit;
        case Motion::Static:
            return kStaticBit;
    }
    return kStaticBit;
}

}  // namespace

BodyState::BodyState(GameObject& o) : object(&o), serial(o.serial()) {}

void BodyState::ClearMotion() {
    velocity = angularVelocity = force = acceleration = Vector3{};
}

// Starts afresh on each call. The first live Rigidbody wins, and each collider keeps its index
// among all components, not among the parts: with a Rigidbody at 0, a disabled collider at 1 and a
// live one at 2, the single part holds 2.
bool CollectLive(BodyState& state) {
    state.rigidbody = nullptr;
    state.parts.clear();
    const auto& components = state.object->components();
    for (std::size_t i = 0; i < components.size(); ++i) {
        Component* c = components[i].get();
        if (!c->isActiveAndEnabled()) continue;
        if (auto* collider = dynamic_cast<Collider*>(c))
            state.parts.push_back({collider, std::uint32_t(i)});
        else if (auto* rb = dynamic_cast<Rigidbody*>(c); rb && !state.rigidbody)
            state.rigidbody = rb;
    }
    return state.rigidbody || !state.parts.empty();
}

Motion MotionOf(const BodyState& state) {
    if (!state.rigidbody) return Motion::Static;
    if (state.rigidbody->isKinematic) return Motion::Kinematic;
    for (const ColliderPart& p : state.parts)
        if (dynamic_cast<const PlaneCollider*>(p.collider)) return Motion::Kinematic;
    return Motion::Dynamic;
}

float SimulatedMass(const Rigidbody& rigidbody) {
    return std::max(rigidbody.mass, kMinMass);
}

std::unique_ptr<btRigidBody> CreateBody(BodyState& state) {
    // Static and kinematic bodies get mass and inertia zero, which is how Bullet knows that forces
    // must not move them.
    bool dynamic = state.motion == Motion::Dynamic;
    float mass = dynamic ? SimulatedMass(*state.rigidbody) : 0;
    btVector3 inertia(0, 0, 0);
    if (dynamic) state.shape.root->calculateLocalInertia(mass, inertia);
    btRigidBody::btRigidBodyConstructionInfo info(mass, nullptr, state.shape.root.get(), inertia);
    info.m_startWorldTransform = BodyTransformOf(state);
    info.m_friction = kFriction;
    info.m_restitution = 0;
    info.m_linearDamping = 0;  // drag is applied by the scene after each step, by its own law
    info.m_angularDamping = 0;
    auto body = std::make_unique<btRigidBody>(info);
    int flags = body->getCollisionFlags();
    if (state.motion == Motion::Kinematic) flags |= btCollisionObject::CF_KINEMATIC_OBJECT;
    if (AllTriggers(state)) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
    body->setCollisionFlags(flags);
    // Its motion comes from its transform, so Bullet must not put it to sleep for seeming slow.
    if (state.motion == Motion::Kinematic) body->setActivationState(DISABLE_DEACTIVATION);
    // Gravity is the scene's to set per body (useGravity), not the world's.
    body->setFlags(body->getFlags() | BT_DISABLE_WORLD_GRAVITY);
    body->setSleepingThresholds(kSleepLinear, kSleepAngular);
    // The body keeps this address and the capsule sweeps read it back, so the state must stay in
    // place while the body is in use.
    body->setUserPointer(&state);
    state.builtMass = mass;
    return body;
}

int FilterGroup(const BodyState& state) {
    if (state.parts.empty()) return 0;  // a Rigidbody without colliders touches nothing
    return MotionBit(state.motion) | (AllTriggers(state) ? kTriggerBit : 0);
}

// Bullet pairs two bodies only if each one's group meets the other's mask. A solid kinematic
// (group 2, mask 9) and a solid static (group 4, mask 3) fail, as 4 & 9 is 0. Make the static a
// trigger and its group is 12: 12 & 9 and 2 & 3 are both nonzero, so they pair.
int FilterMask(const BodyState& state) {
    if (state.parts.empty()) return 0;
    bool trigger = AllTriggers(state);
    switch (state.motion) {
        case Motion::Dynamic:
            return kDynamicBit | kKinematicBit | kStaticBit | kTriggerBit;
        case Motion::Kinematic:
            return trigger ? kDynamicBit | kKinematicBit | kStaticBit : kDynamicBit | kTriggerBit;
        case Motion::Static:
            return kDynamicBit | kKinematicBit;
    }
    return 0;
}

btTransform WorldTransformOf(const GameObject& object) {
    const Transform& t = object.transform();
    return btTransform(ToBullet(t.rotation()), ToBullet(t.position()));
}

btTransform BodyTransformOf(const BodyState& state) {
    btTransform t = WorldTransformOf(*state.object);
    if (state.shape.centerOfMass == Vector3{}) return t;
    // Multiplying on the right turns the offset with the object: at (10, 0, 0), turned 90 degrees
    // about z, a centre of mass (0, 1, 0) puts the body at (9, 0, 0).
    return t * btTransform(btQuaternion::getIdentity(), ToBullet(state.shape.centerOfMass));
}

// Undoes BodyTransformOf: the negated offset goes through the body's rotation, which equals the
// object's, so the body at (9, 0, 0) in that example gives (10, 0, 0) again.
Vector3 ObjectPositionOf(const BodyState& state, const btTransform& body) {
    if (state.shape.centerOfMass == Vector3{}) return FromBullet(body.getOrigin());
    return FromBullet(body * ToBullet(-state.shape.centerOfMass));
}

// Multiplies per axis and leaves rotations out, so the skew of a turned child under an unevenly
// scaled parent is not represented. A scale of (3, 1, 1) under (2, 1, 1) gives (6, 1, 1).
Vector3 WorldScale(const GameObject& object) {
    Vector3 scale = object.transform().localScale();
    for (const GameObject* p = object.parent(); p; p = p->parent())
        scale = Vector3::Scale(scale, p->transform().localScale());
    return scale;
}

int DepthOf(const GameObject& object) {
    int depth = 0;
    for (const GameObject* p = object.parent(); p; p = p->parent()) ++depth;
    return depth;
}

}  // namespace fg
