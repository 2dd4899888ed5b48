// The scene's character joints and the Bullet constraints that realise them. Internal to
// engine/physics; the PhysicsScene owns one JointSet and tells it when bodies come and go.
#pragma once

#include <BulletDynamics/ConstraintSolver/btConeTwistConstraint.h>
#include <BulletDynamics/Dynamics/btDiscreteDynamicsWorld.h>

#include <functional>
#include <memory>
#include <unordered_map>
#include <vector>

#include "platform/handle.h"

namespace fg {

class CharacterJoint;
class GameObject;
class Rigidbody;
struct BodyState;

class JointSet {
public:
    // The body record of an object, or null; only called from Refresh.
    using Finder = std::function<BodyState*(const GameObject&)>;

    explicit JointSet(btDiscreteDynamicsWorld& world) : mWorld(world) {}
    ~JointSet() { Clear(); }
    JointSet(const JointSet&) = delete;
    JointSet& operator=(const JointSet&) = delete;

    // The joint became live, or stopped being live; it takes hold at the next Refresh.
    void Add(CharacterJoint& joint);
    void Remove(const CharacterJoint& joint);
    // The body is about to leave the world: every constraint on it goes first.
    void Release(btRigidBody& body);
    // A body entered the world: a joint may take hold at the next Refresh.
    void Touch() { mStale = true; }
    // Whether the next Refresh has work to do.
    bool stale() const { return mStale; }
    // Creates the constraints of joints whose two bodies are in the world, one of them dynamic,
    // and drops those that may no longer hold. Does nothing unless a body or joint changed.
    void Refresh(const Finder& find);
    // Drops every constraint and forgets every joint (the world ends).
    void Clear();

private:
    struct Entry {
        CharacterJoint* joint = nullptr;
        LifeWatch life;
        const Rigidbody* connected = nullptr;  // the rest frames below were taken against it
        bool framesTaken = false;
        // In each body's own frame; set with framesTaken.
        btTransform ownFrame = btTransform::getIdentity();
        btTransform connectedFrame = btTransform::getIdentity();
        std::unique_ptr<btConeTwistConstraint> constraint;
        btRigidBody* ownBody = nullptr;
        btRigidBody* connectedBody = nullptr;
    };

    void Drop(Entry& entry);
    void Hold(Entry& entry, BodyState& own, BodyState& connected);

    void Compact();

    btDiscreteDynamicsWorld& mWorld;
    // In the order the joints became live, which is the order their constraints are made in.
    // A removed joint leaves a hole (a null joint) until holes are half of the entries: a scene
    // of hundreds of ragdolls ends without moving the rest down for every joint.
    std::vector<Entry> mEntries;
    std::unordered_map<const CharacterJoint*, std::size_t> mIndex;  // into mEntries
    std::size_t mHoles = 0;
    bool mStale = false;
};

}  // namespace fg
