// The engine's physics world on Bullet. One per engine; the frame loop steps it, the physics
// components register with it, and it hands back the contacts that began in the last step.
//
// One body per object, built from its live colliders (engine/physics/shapes.h). A dynamic body's
// centre of mass is the volume-weighted middle of its solid colliders, so that a limb turns
// about its joint under gravity; a static or kinematic one's is the object's origin. Forces act
// at the centre of mass, and velocity() is its velocity. Friction combines to 0.6 between any
// two bodies, restitution 0.
// An object whose colliders are all triggers is a trigger; one that mixes triggers and solid
// colliders collides with all of them, its trigger colliders still reporting trigger-enter.
// Collider fields, scale and the place in the hierarchy are read when the body is built: when a
// collider or the Rigidbody becomes live or stops being live, or the body changes kinematic.
#pragma once

#include <memory>
#include <vector>

#include "platform/handle.h"
#include "platform/math.h"
#include "platform/physics.h"

namespace fg {

class CharacterController;
class CharacterJoint;
class Collider;
class GameObject;
class Log;
class Rigidbody;
class Tracer;

// A contact or trigger overlap that began during the last step. Delivered by the frame loop
// after the step; `aLife`/`bLife` tell whether each side still exists at delivery.
struct ContactEvent {
    Collider* a = nullptr;
    Collider* b = nullptr;
    LifeWatch aLife, bLife;
    bool trigger = false;  // at least one side is a trigger
    Vector3 point;         // a world point of the contact (for triggers, a's position)
};

class PhysicsScene {
public:
    // `log` receives the warning of each force or velocity refused for not being finite.
    PhysicsScene(const Tracer& tracer, Log& log);
    ~PhysicsScene();
    PhysicsScene(const PhysicsScene&) = delete;
    PhysicsScene& operator=(const PhysicsScene&) = delete;

    // The object's body must be (re)built before the next step: its rigid body or colliders
    // were enabled, disabled, added or removed. Called from those components' moments.
    void MarkDirty(GameObject& object);
    // The object's body is gone for good (its object is being destroyed).
    void Forget(GameObject& object);

    // One physics step: reads transforms that game code moved (and every kinematic body),
    // advances the simulation by `dt`, writes the dynamic bodies back to their transforms and
    // gathers the contacts that began. Never calls game code.
    //
    // In one step, in this order: bodies whose components changed are rebuilt; joints take hold
    // or let go; kinematic bodies
    // take their objects' transforms; a static or dynamic body whose object game code moved
    // (its Transform::version differs from the one physics last saw) is teleported there,
    // keeping its velocity; waiting forces are applied; Bullet advances exactly one step of
    // `dt` (no substeps, no interpolation); drag scales each dynamic body's velocities by
    // 1 / (1 + drag * dt); dynamic bodies are written to their objects, parents first.
    void Step(float dt);
    // The pairs that began touching in the last step, ordered by their colliders' ids (object
    // creation order, then component index; `a` has the lower id). Valid until the next Step.
    const std::vector<ContactEvent>& contacts() const;

    // Number of bodies in the world (static, kinematic and dynamic), for reports and benchmarks.
    int bodyCount() const;

    // The operations behind Rigidbody's methods (platform/physics.h). They work whether or not
    // the body is built yet: until it is, velocities and forces wait in the scene and a new
    // dynamic body starts with them. Forces and velocities of kinematic bodies are ignored.
    // A force or velocity that is not finite, or would make the body's velocity or waiting
    // force not finite, is dropped with one warning naming the body: no NaN or infinity
    // reaches Bullet. With TraceKind::Forces on, AddForce emits "force OBJECT MODE (x, y, z)"
    // for every call, dropped or not.
    void AddForce(Rigidbody& body, Vector3 force, ForceMode mode);
    void SetVelocity(Rigidbody& body, Vector3 velocity);
    Vector3 Velocity(const Rigidbody& body) const;
    Vector3 AngularVelocity(const Rigidbody& body) const;
    // Switches at once, so that forces added right after reach the new body: a kinematic body
    // handed to physics starts at rest; a dynamic one made kinematic follows its transform.
    void SetKinematic(Rigidbody& body, bool kinematic);

    // CharacterController::Move (platform/character.h): moves the controller's object at once
    // and tells whether ground stopped its downward part. First brings the colliders up to
    // date with game code's changes, as the next step would.
    bool MoveCharacter(CharacterController& controller, Vector3 displacement);

    // A CharacterJoint became live, or stopped being live (platform/physics.h says when it
    // holds). Constraints are made and dropped at the start of a step, after the rebuilds.
    void AddJoint(CharacterJoint& joint);
    void RemoveJoint(const CharacterJoint& joint);

    struct Impl;

private:
    std::unique_ptr<Impl> mImpl;
};

}  // namespace fg
