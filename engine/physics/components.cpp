// The physics components' tables and moments. Their work is the PhysicsScene's: a component
// only tells it when its object's body must be rebuilt or forgotten.
#include "engine/physics/physics_scene.h"
#include "platform/physics.h"
#include "platform/registry.h"
#include "platform/world.h"

namespace fg {

// Each name is a string literal, so the returned view stays valid for the whole run.
// ForceTraceLine writes these names into the trace, so a changed spelling changes trace output
// too.
std::string_view ForceModeName(ForceMode mode) {
    switch (mode) {
        case ForceMode::Force:
            return "Force";
        case ForceMode::Acceleration:
            return "Acceleration";
        case ForceMode::Impulse:
            return "Impulse";
        case ForceMode::VelocityChange:
            return "VelocityChange";
    }
    // Reached only when mode holds a value that no case names, such as one cast from an integer;
    // without it the function would run off its end with no result.
    return "?";
}

// --- Rigidbody ----------------------------------------------------------------------------------

const TypeInfo& Rigidbody::Type() {
    // Built on the first call and kept until the program ends, so callers may hold on to the
    // reference. By the drag law in the text, a drag of 5 over a step of 0.02 s divides the
    // velocity by 1.1.
    static const TypeInfo type =
        TypeBuilder<Rigidbody>(
            "Rigidbody",
            "Makes the object's colliders a moving body: dynamic (moved by "
            "forces, gravity and contacts) or kinematic (moved by its transform).")
            .Field("mass", &Rigidbody::mass, "mass of the body", "kg", Above(0, 1e6))
            .Field("drag", &Rigidbody::drag,
                   "linear damping: each step the velocity is divided by 1 + drag x step", "1/s",
                   Between(0, 1000))
            .Field("angularDrag", &Rigidbody::angularDrag,
                   "angular damping, the same law on the angular velocity", "1/s", Between(0, 1000))
            .Field("isKinematic", &Rigidbody::isKinematic,
                   "follows its transform; pushes dynamic bodies and feels nothing")
            .Field("useGravity", &Rigidbody::useGravity, "falls at 9.81 m/s^2")
            .Field("continuous", &Rigidbody::continuous,
                   "continuous collision detection, so that a small fast body cannot pass "
                   "through thin colliders")
            .Build();
    return type;
}

// Nothing is stored in the component: it passes itself to its world's scene, as the velocity calls
// below do too.
void Rigidbody::AddForce(Vector3 force, ForceMode mode) {
    world().physics().AddForce(*this, force, mode);
}
Vector3 Rigidbody::velocity() const {
    return world().physics().Velocity(*this);
}
void Rigidbody::SetVelocity(Vector3 v) {
    world().physics().SetVelocity(*this, v);
}
Vector3 Rigidbody::angularVelocity() const {
    return world().physics().AngularVelocity(*this);
}
// Does not write isKinematic itself; the change is left wholly to the scene, which receives both
// the component and the wanted value.
void Rigidbody::SetKinematic(bool kinematic) {
    world().physics().SetKinematic(*this, kinematic);
}

// Marks the game object rather than this component, because the Rigidbody and the colliders on one
// object share a body. OnDisable makes the same call, so the mark does not tell which way the
// state changed.
void Rigidbody::OnEnable() {
    world().physics().MarkDirty(gameObject());
}
void Rigidbody::OnDisable() {
    world().physics().MarkDirty(gameObject());
}
// Destruction takes Forget where enabling and disabling take MarkDirty; the argument is again the
// whole object.
void Rigidbody::OnDestroy() {
    world().physics().Forget(gameObject());
}

// --- Colliders ----------------------------------------------------------------------------------

void Collider::OnEnable() {
    // These hooks sit in the base class, so a sphere, box, capsule or plane that does not override
    // them reports changes alike.
    world().physics().MarkDirty(gameObject());
}
void Collider::OnDisable() {
    world().physics().MarkDirty(gameObject());
}
void Collider::OnDestroy() {
    world().physics().Forget(gameObject());
}

namespace {
// The fields every collider type shares.
template <class T>
TypeBuilder<T> ColliderType(std::string name, std::string doc) {
    // The builder is typed on the concrete collider, so each Type() below can go on chaining
    // fields of its own class after the shared ones.
    TypeBuilder<T> builder(std::move(name), std::move(doc));
    // The chain changes builder in place, so its result can be dropped and the local returned. The
    // shared fields are added first, ahead of those a collider type adds itself.
    builder
        .Field("isTrigger", &Collider::isTrigger,
               "reports overlaps (trigger-enter) instead of colliding")
        .Field("center", &Collider::center, "offset of the shape in the object's local frame", "m",
               Between(-1e5, 1e5));
    return builder;
}
}  // namespace

// By the scaling rule in the text, a radius of 0.5 under a world scale of (1, 2, 3) becomes 1.5.
const TypeInfo& SphereCollider::Type() {
    static const TypeInfo type =
        ColliderType<SphereCollider>("SphereCollider",
                                     "A sphere; scaled by the largest axis of the world scale.")
            .Field("radius", &SphereCollider::radius, "radius before scale", "m", Between(0, 1e4))
            .Build();
    return type;
}

const TypeInfo& BoxCollider::Type() {
    static const TypeInfo type =
        ColliderType<BoxCollider>("BoxCollider", "A box along the object's axes; scaled per axis.")
            .Field("size", &BoxCollider::size, "edge lengths before scale", "m", Between(0, 1e4))
            .Build();
    return type;
}

// Because height counts both caps, a radius of 0.5 with a height of 2 leaves a straight part 1
// long between them.
const TypeInfo& CapsuleCollider::Type() {
    static const TypeInfo type =
        ColliderType<CapsuleCollider>(
            "CapsuleCollider",
            "A capsule along a local axis; its radius scales by the larger cross axis.")
            .Field("radius", &CapsuleCollider::radius, "radius of the caps before scale", "m",
                   Between(0, 1e4))
            .Field("height", &CapsuleCollider::height, "length including both caps, before scale",
                   "m", Between(0, 1e4))
            .Field("direction", &CapsuleCollider::direction, "local axis: 0 x, 1 y, 2 z", "",
                   Between(0, 2))
            .Build();
    return type;
}

// Adds no field of its own: the table holds just the shared isTrigger and center.
const TypeInfo& PlaneCollider::Type() {
    static const TypeInfo type =
        ColliderType<PlaneCollider>("PlaneCollider",
                                    "An infinite plane through the object's position (moved "
                                    "along its normal by center), facing the object's up; static "
                                    "or kinematic only.")
            .Build();
    return type;
}

// --- CharacterJoint -----------------------------------------------------------------------------

const TypeInfo& CharacterJoint::Type() {
    // The table accepts a swingLimit up to 180, but JointSet clamps it to 170 when it builds the
    // constraint. Both limits are read at that moment, so a later change to them waits until the
    // constraint is built anew.
    static const TypeInfo type =
        TypeBuilder<CharacterJoint>(
            "CharacterJoint",
            "A ragdoll joint at the object's origin: joins its Rigidbody to the parent part's, "
            "limiting the bone's swing about its rest direction (local up) and its twist. Holds "
            "while one of the two bodies is dynamic; the joined bodies do not collide.")
            .Field("connectedBody", &CharacterJoint::connectedBody, "the parent body part")
            .Field("swingLimit", &CharacterJoint::swingLimit,
                   "largest angle of the bone from its rest direction", "deg", Between(0, 180))
            .Field("twistLimit", &CharacterJoint::twistLimit,
                   "largest turn of the bone about itself, either way", "deg", Between(0, 180))
            .Build();
    return type;
}

void CharacterJoint::OnEnable() {
    world().physics().AddJoint(*this);
}
// OnDestroy asks for the same removal, so a joint can be removed twice. JointSet::Remove returns
// at once for a joint it does not hold, which makes the second request harmless there.
void CharacterJoint::OnDisable() {
    world().physics().RemoveJoint(*this);
}
void CharacterJoint::OnDestroy() {
    world().physics().RemoveJoint(*this);
}

}  // namespace fg
