// The bodies of a loaded level in a bare btDiscreteDynamicsWorld, set up as engine/physics sets
// up its own (physics_scene.cpp, body_state.cpp, shapes.cpp: keep in step), for the benchmarks
// that weigh an engine frame against the bare Bullet work of the same match.
//
// What the bare world does each step is what a user of Bullet alone must do to play the match,
// and no more: hand the kinematic bodies their poses, stepSimulation(0.02, 0), the game's drag
// law on the dynamic bodies (needed for the same motion; Bullet's own damping would cost the
// same), and a walk of the contact manifolds that finds the pairs which began touching (the
// game cannot go without those events).
#pragma once

#include <btBulletDynamicsCommon.h>

#include <memory>
#include <utility>
#include <vector>

#include "platform/physics.h"
#include "platform/scene.h"

namespace fg::bench {

constexpr float kBareStep = 0.02f;  // s

inline btVector3 ToBt(Vector3 v) {
    return {v.x, v.y, v.z};
}
inline Vector3 FromBt(const btVector3& v) {
    return {v.x(), v.y(), v.z()};
}
// The object's world pose as Bullet holds it.
btTransform PoseOf(const GameObject& object);

class BareBullet {
public:
    // One body per object of `objects` (in creation order, the engine's) that is active and has
    // live colliders or a live Rigidbody, at the object's pose and with its velocities.
    BareBullet(const std::vector<GameObject*>& objects, const GameObject& ball);
    ~BareBullet();
    BareBullet(const BareBullet&) = delete;
    BareBullet& operator=(const BareBullet&) = delete;

    int bodyCount() const { return mWorld.getNumCollisionObjects(); }
    bool ready() const { return mBall != nullptr; }
    btVector3 ballPosition() const { return mBall->body->getWorldTransform().getOrigin(); }
    // How many pairs began touching in all steps so far.
    long began() const { return mBegan; }
    // The objects of the kinematic bodies, in the order PlaceKinematic takes their poses.
    const std::vector<const GameObject*>& kinematicObjects() const { return mKinematicObjects; }

    // The ball back on `spot`, keeping its turn and spin, as the engine teleports a moved body,
    // rolling at `velocity`.
    void Kick(Vector3 spot, Vector3 velocity);
    // Kinematic body i is handed poses[i], as an animated rig's bones are handed theirs.
    void PlaceKinematic(const btTransform* poses);
    // One step and the drag law; with `contacts`, the walk that finds the pairs which began.
    void Step(bool contacts = true);

private:
    struct Body {
        std::unique_ptr<btCollisionShape> shape;
        std::vector<std::unique_ptr<btCollisionShape>> children;  // of a compound shape
        float innerRadius = 0;  // the swept sphere of continuous collision detection
        std::unique_ptr<btRigidBody> body;
        float drag = 0, angularDrag = 0;
    };
    using Pair = std::pair<const btCollisionObject*, const btCollisionObject*>;

    void Add(const GameObject& object, bool ball);
    void StartMoving(Body& body, const Rigidbody& rb, bool ball);
    static void BuildShape(Body& body, const std::vector<const Collider*>& parts, Vector3 scale);
    void Damp();
    void GatherBegins();

    btDefaultCollisionConfiguration mConfig;
    btCollisionDispatcher mDispatcher{&mConfig};
    btDbvtBroadphase mBroadphase;
    btSequentialImpulseConstraintSolver mSolver;
    btDiscreteDynamicsWorld mWorld{&mDispatcher, &mBroadphase, &mSolver, &mConfig};
    std::vector<std::unique_ptr<Body>> mBodies;
    std::vector<Body*> mDynamic;
    std::vector<btRigidBody*> mKinematic;
    std::vector<const GameObject*> mKinematicObjects;
    Body* mBall = nullptr;
    std::vector<Pair> mTouching, mNext;  // sorted
    long mBegan = 0;
};

}  // namespace fg::bench
