#include "engine/physics/joints.h"

#include <algorithm>

#include "engine/physics/body_state.h"
#include "platform/physics.h"

namespace fg {

namespace {
// Bullet's cone misbehaves as its half-angle nears 180 degrees.
constexpr float kMaxSwing = 170;  // degrees
constexpr float kMaxTwist = 180;  // degrees

// A swing of 180 degrees is cut to 170, about 2.97 radians; negative limits become 0.
float Radians(float degrees, float most) {
    return std::clamp(degrees, 0.0f, most) * SIMD_RADS_PER_DEG;
}
}  // namespace

void JointSet::Add(CharacterJoint& joint) {
    if (!mIndex.try_emplace(&joint, mEntries.size()).second) return;
    Entry& e = mEntries.emplace_back();
    e.joint = &joint;
    e.life = joint.life();
    mStale = true;
}

void JointSet::Remove(const CharacterJoint& joint) {
    auto it = mIndex.find(&joint);
    if (it == mIndex.end()) return;
    Entry& e = mEntries[it->second];
    mIndex.erase(it);
    Drop(e);
    e = Entry{};
    if (++mHoles * 2 > mEntries.size()) Compact();
}

void JointSet::Compact() {
    std::erase_if(mEntries, [](const Entry& e) { return e.joint == nullptr; });
    mHoles = 0;
    mIndex.clear();
    for (std::size_t i = 0; i < mEntries.size(); ++i) mIndex.emplace(mEntries[i].joint, i);
}

// The body lists its own constraints, so that a world of many bodies ends without a walk of
// every joint for each of them; they are dropped in the order of the entries, as a walk would.
void JointSet::Release(btRigidBody& body) {
    mStale = true;
    if (body.getNumConstraintRefs() == 0) return;
    std::vector<std::size_t> held;
    for (int i = 0; i < body.getNumConstraintRefs(); ++i) {
        const auto* joint =
            static_cast<const CharacterJoint*>(body.getConstraintRef(i)->getUserConstraintPtr());
        if (auto it = mIndex.find(joint); it != mIndex.end()) held.push_back(it->second);
    }
    std::sort(held.begin(), held.end());
    for (std::size_t i : held) Drop(mEntries[i]);
}

void JointSet::Clear() {
    for (Entry& e : mEntries) Drop(e);
    mEntries.clear();
    mIndex.clear();
    mHoles = 0;
}

void JointSet::Refresh(const Finder& find) {
    if (!mStale) return;
    mStale = false;
    for (Entry& e : mEntries) {
        if (!e.joint || e.life.expired()) continue;  // a hole; or its OnDestroy removes it
        const Rigidbody* connected = e.joint->connectedBody.Get();
        BodyState* own = find(e.joint->gameObject());
        BodyState* other = connected ? find(connected->gameObject()) : nullptr;
        bool holds = own && other && own != other && own->body && other->body && own->rigidbody &&
                     other->rigidbody == connected && (own->dynamic() || other->dynamic());
        if (e.constraint &&
            (!holds || e.ownBody != own->body.get() || e.connectedBody != other->body.get()))
            Drop(e);
        if (holds && !e.constraint) Hold(e, *own, *other);
    }
}

void JointSet::Drop(Entry& e) {
    if (!e.constraint) return;
    mWorld.removeConstraint(e.constraint.get());
    e.constraint.reset();
    e.ownBody = e.connectedBody = nullptr;
}

// Bullet's cone-twist constraint twists about the x axis of its frames: the frames turn x onto
// the joint object's local up. They are taken from the bodies' transforms, so they stay right
// whatever offset a body keeps from its object.
void JointSet::Hold(Entry& e, BodyState& own, BodyState& connected) {
    btRigidBody& a = *connected.body;
    btRigidBody& b = *own.body;
    if (!e.framesTaken || e.connected != connected.rigidbody) {
        btTransform pivot = WorldTransformOf(*own.object) *
                            btTransform(btQuaternion(btVector3(0, 0, 1), SIMD_HALF_PI));
        e.ownFrame = b.getWorldTransform().inverse() * pivot;
        e.connectedFrame = a.getWorldTransform().inverse() * pivot;
        e.connected = connected.rigidbody;
        e.framesTaken = true;
    }
    float swing = Radians(e.joint->swingLimit, kMaxSwing);
    e.constraint = std::make_unique<btConeTwistConstraint>(a, b, e.connectedFrame, e.ownFrame);
    e.constraint->setLimit(swing, swing, Radians(e.joint->twistLimit, kMaxTwist));
    e.constraint->setUserConstraintPtr(e.joint);  // the way from a body back to its entries
    mWorld.addConstraint(e.constraint.get(), /*disableCollisionsBetweenLinkedBodies=*/true);
    e.ownBody = &b;
    e.connectedBody = &a;
    a.activate(true);
    b.activate(true);
}

}  // namespace fg
