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
#include "platform/scene.h"

namespace fg {

class GameObject;
class Rigidbody;

enum class Motion : std::uint8_t {
    Static,     // no Rigidbody: moves only when game code moves its transform
    Kinematic,  // follows its transform every step, pushes dynamic bodies
    Dynamic,    // moved by the simulation, written back to its transform
};

// The fields every step reads of every body come first, in one cache line of their own: a step
// walks the bodies in turn, and a body whose line it must fetch again costs more than its work.
struct alignas(64) BodyState {
    explicit BodyState(GameObject& object);

    // A static or kinematic body: counts the writes to its transform while it is in the world
    // (and counts them in the scene's watch of all of them). Until it counts another, the
    // transform is as the last step and the last query preparation left it (`movesStepped`,
    // `movesQueried`), and neither needs to read it.
    TransformWatch moves;
    std::uint64_t movesStepped = 0, movesQueried = 0;
    GameObject* object;
    Rigidbody* rigidbody = nullptr;     // what the body was last built from, with `parts`
    std::unique_ptr<btRigidBody> body;  // null while the object is not in the world
    // A kinematic body: the steps in which Bullet must still work out its velocity from its
    // move. Unmoved again, it would only work out the same velocity as in the last step.
    int kinematicSaves = 0;
    Motion motion = Motion::Static;
    bool awakeBeforeStep = false;
    bool dirty = false;  // to be rebuilt before the next step
    // In the scene's list of bodies in the world; a body taken out stays listed until the list
    // is next brought up to date.
    bool listed = false;

    // The transform version physics last read or wrote; any other value is a move by game code.
    std::uint64_t version = 0;
    // A kinematic body: the transform version whose pose it was last given, so that a pose
    // placed for queries between steps is not worked out again by the step.
    std::uint64_t placedVersion = 0;
    std::uint64_t serial;  // the object's creation order: the stable id of events and of order
    int depth = 0;  // parents above the object: dynamic bodies are written back parents first

    // The live colliders in component order; a compound shape's child i is parts[i].
    std::vector<ColliderPart> parts;
    BuiltShape shape;
    float builtMass = 0;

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
