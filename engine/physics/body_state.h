// The engine's side of one scene object in the physics world: which of its components it was
// built from, its Bullet body, and what game code asked for while no body existed.
// Internal to engine/physics.
#pragma once

#include <BulletDynamics/Dynamics/btRigidBody.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/physics/shapes.h"
#include "platform/handle.h"
#include "platform/math.h"

namespace fg {

class GameObject;
class Rigidbody;

enum class Motion {
    Static,     // no Rigidbody: moves only when game code moves its transform
    Kinematic,  // follows its transform every step, pushes dynamic bodies
    Dynamic,    // moved by the simulation, written back to its transform
};

struct BodyState {
    explicit BodyState(GameObject& object);

    GameObject* object;
    std::uint64_t serial;  // the object's creation order: the stable id of events and of order

    // What the body was last built from. `parts` are the live colliders in component order; a
    // compound shape's child i is parts[i].
    Rigidbody* rigidbody = nullptr;
    std::vector<ColliderPart> parts;
    Motion motion = Motion::Static;
    int depth = 0;  // parents above the object: dynamic bodies are written back parents first
    BuiltShape shape;
    std::unique_ptr<btRigidBody> body;  // null while the object is not in the world
    float builtMass = 0;

    // The transform version physics last read or wrote; any other value is a move by game code.
    std::uint64_t version = 0;
    // A kinematic body: the transform version whose pose it was last given, so that a pose
    // placed for queries between steps is not worked out again by the step.
    std::uint64_t placedVersion = 0;
    // A kinematic body: the steps in which Bullet must still work out its velocity from its
    // move. Unmoved again, it would only work out the same velocity as in the last step.
    int kinematicSaves = 0;
    bool awakeBeforeStep = false;
    bool dirty = false;  // to be rebuilt before the next step
    // In the scene's list of bodies in the world; a body taken out stays listed until the list
    // is next brought up to date.
    bool listed = false;

    // Velocities while there is no dynamic body; a new dynamic body starts with them.
    Vector3 velocity, angularVelocity;
    // Force and Acceleration requests, applied in the next step and then cleared.
    Vector3 force, acceleration;

    bool dynamic() const { return body && motion == Motion::Dynamic; }
    // Forgets velocities and waiting forces: the body starts at rest.
    void ClearMotion();
};

// Reads the object's live components into `rigidbody` and `parts`; false when none is live.
bool CollectLive(BodyState& state);
// How a body built from the collected components moves. A plane cannot be dynamic: an object
// with a PlaneCollider and a non-kinematic Rigidbody is kinematic.
Motion MotionOf(const BodyState& state);
// The Bullet body for the collected components and `state.shape`, at the object's transform;
// not yet in any world.
std::unique_ptr<btRigidBody> CreateBody(BodyState& state);
// Broadphase filter: pairs form only where an event can come of them, that is where one side
// is dynamic, or one side is a trigger and the other not static.
int FilterGroup(const BodyState& state);
int FilterMask(const BodyState& state);

btTransform WorldTransformOf(const GameObject& object);
// Where the state's Bullet body belongs for its object's transform: the object's transform
// moved to the shape's centre of mass.
btTransform BodyTransformOf(const BodyState& state);
// The object's world position for the Bullet body's transform.
Vector3 ObjectPositionOf(const BodyState& state, const btTransform& body);
// The product of the local scales from the object up to the root.
Vector3 WorldScale(const GameObject& object);
int DepthOf(const GameObject& object);

// The mass a dynamic body is simulated with: Bullet needs a positive one.
float SimulatedMass(const Rigidbody& rigidbody);

}  // namespace fg
