// The engine's physics world on Bullet. One per engine; the frame loop steps it, the physics
// components register with it, and it hands back the contacts that began in the last step.
#pragma once

#include <memory>
#include <vector>

#include "platform/handle.h"
#include "platform/math.h"

namespace fg {

class Collider;
class GameObject;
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
    explicit PhysicsScene(const Tracer& tracer);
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
    void Step(float dt);
    const std::vector<ContactEvent>& contacts() const;

    // Number of bodies in the world (static, kinematic and dynamic), for reports and benchmarks.
    int bodyCount() const;

    struct Impl;

private:
    std::unique_ptr<Impl> mImpl;
};

}  // namespace fg
