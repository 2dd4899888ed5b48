// Rigid bodies and colliders. The physics engine steps every 0.02 s of game time; bodies follow
// their objects' transforms and write their results back after each step.
//
// An object's colliders form its shape. With a Rigidbody on the same object it moves; without
// one it is static (moved only when game code moves its transform). A trigger collider reports
// overlaps instead of colliding. Collision-begin and trigger-enter calls are gathered during the
// step and delivered after it, in the order the contacts were found (see Component).
#pragma once

#include "platform/math.h"
#include "platform/scene.h"

namespace fg {

enum class ForceMode {
    Force,           // continuous force (mass x distance / time^2), applied over the next step
    Acceleration,    // continuous acceleration, ignoring mass, over the next step
    Impulse,         // change of momentum, at once
    VelocityChange,  // change of velocity, at once, ignoring mass
};
std::string_view ForceModeName(ForceMode mode);

struct BodyState;  // the engine's side of a body

class Rigidbody : public Component {
public:
    static const TypeInfo& Type();

    float mass = 1;             // kg
    float drag = 0;             // linear damping per second: v *= 1 / (1 + drag * dt)
    float angularDrag = 0.05f;  // angular damping per second, same law
    bool isKinematic = false;   // moved by its transform only; pushes others, feels nothing
    bool useGravity = true;     // 9.81 m/s^2 downwards
    bool continuous = false;    // continuous collision detection, for small fast bodies

    void AddForce(Vector3 force, ForceMode mode = ForceMode::Force);
    Vector3 velocity() const;
    void SetVelocity(Vector3 v);
    Vector3 angularVelocity() const;
    void SetKinematic(bool kinematic);

    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

    BodyState* state = nullptr;  // engine-owned; null while not in the physics world
};

class Collider : public Component {
public:
    bool isTrigger = false;
    Vector3 center;  // offset in the object's local frame

    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
};

class SphereCollider : public Collider {
public:
    static const TypeInfo& Type();
    float radius = 0.5f;
};

class BoxCollider : public Collider {
public:
    static const TypeInfo& Type();
    Vector3 size{1, 1, 1};
};

// A capsule along the local axis `direction` (0 x, 1 y, 2 z); `height` includes the caps.
class CapsuleCollider : public Collider {
public:
    static const TypeInfo& Type();
    float radius = 0.5f;
    float height = 2;
    int direction = 1;
};

// An infinite plane through the object's position, facing the object's up; static only.
class PlaneCollider : public Collider {
public:
    static const TypeInfo& Type();
};

// A ragdoll joint: joins this object's Rigidbody to `connectedBody` (the parent body part) with
// a ball and socket at this object's origin, whose cone and twist are limited.
//
// The twist axis is this object's local up (the rig's bones lie along their local y): the bone
// may leave its rest direction by up to swingLimit in any direction and turn about itself by up
// to twistLimit either way. The rest pose is the two bodies' pose at the moment the joint takes
// hold (normally the ragdoll's handover from kinematic to dynamic); the limits are read then too.
//
// The joint holds while both bodies are in the physics world and at least one is dynamic: it
// does nothing while both are kinematic and takes hold in the first step after either becomes
// dynamic. It lets go while either body is out of the world (disabled, destroyed) and holds
// again, with the same rest pose, when both are back; rebuilding a body keeps it. Disabling the
// joint itself forgets its rest pose. The two joined bodies never collide with each other.
class CharacterJoint : public Component {
public:
    static const TypeInfo& Type();

    Handle<Rigidbody> connectedBody;  // the parent part; none, or its own object: no joint
    float swingLimit = 45;            // degrees, cone half-angle of the bone about its rest
    float twistLimit = 30;            // degrees, either way about the bone

    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
};

// The physics world of the engine: the game reaches it only through its components.
class PhysicsScene;

}  // namespace fg
