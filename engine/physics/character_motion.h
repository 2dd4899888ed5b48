// Collide-and-slide of an upright capsule through the Bullet world, for CharacterController
// (platform/character.h says what one move does). Internal to engine/physics.
#pragma once

#include <BulletCollision/CollisionDispatch/btCollisionWorld.h>

#include <cstdint>
#include <vector>

namespace fg {

class GameObject;
struct BodyState;

struct CapsuleMove {
    const GameObject* self = nullptr;  // its colliders and its children's are no obstacles
    float radius = 0.3f;               // m
    float height = 1.8f;               // m, caps included
    float slopeLimit = 45;             // degrees
    float stepOffset = 0.3f;           // m
    float skinWidth = 0.02f;           // m
};

struct CapsuleMoveResult {
    btVector3 center;  // the capsule's centre after the move
    bool grounded = false;
};

// Moves a capsule centred at `center` by `displacement`, at once, against the world's bodies as
// they are now.
CapsuleMoveResult MoveCapsule(btCollisionWorld& world, const CapsuleMove& move, btVector3 center,
                              btVector3 displacement);

// One move remembered with what it depended on: its inputs and every body about its path that
// blocks it, with its pose and its trigger colliders. MoveCapsule is a function of those alone,
// so a move with the same inputs among the same bodies, none moved, comes out as the remembered
// one: a character standing still each frame need not sweep again until something near it
// changes. `bodiesVersion` must change whenever a body is built or taken out of the world.
class CapsuleMoveMemo {
public:
    // The remembered result when it holds for this move, else null.
    const CapsuleMoveResult* Recall(btCollisionWorld& world, const CapsuleMove& move,
                                    const btVector3& center, const btVector3& displacement,
                                    std::uint64_t bodiesVersion);
    // The same, cheaply when nothing can have changed: `posesVersion` must change whenever a
    // static or kinematic body is placed (and whenever `bodiesVersion` does), and `dynamic`
    // holds every dynamic body in the world. When the poses are as remembered and no blocking
    // dynamic body comes near, the bodies near are as remembered too; else the full check runs.
    // The world's broadphase must be a btDbvtBroadphase.
    const CapsuleMoveResult* Recall(btCollisionWorld& world, const CapsuleMove& move,
                                    const btVector3& center, const btVector3& displacement,
                                    std::uint64_t bodiesVersion, std::uint64_t posesVersion,
                                    const std::vector<BodyState*>& dynamic);
    void Remember(btCollisionWorld& world, const CapsuleMove& move, const btVector3& center,
                  const btVector3& displacement, std::uint64_t bodiesVersion,
                  const CapsuleMoveResult& result, std::uint64_t posesVersion = 0);
    void Forget() { mHeld = false; }

    struct Near {
        const btCollisionObject* body = nullptr;
        btTransform pose;
        int flags = 0;               // Bullet's collision flags
        std::uint64_t triggers = 0;  // bit i: the body's collider i is a trigger
        friend bool operator==(const Near& a, const Near& b);
    };

private:
    bool SameInputs(const CapsuleMove& move, const btVector3& center, const btVector3& displacement,
                    std::uint64_t bodiesVersion) const;
    // Every blocking body whose bounds meet the box about the remembered move's path, by
    // address (the broadphase's own order changes as it rebalances); false when one cannot be
    // told apart (too many colliders).
    bool Gather(btCollisionWorld& world, std::vector<Near>& out);
    // Nothing near can have changed since the near set was taken (see the Recall above).
    bool Unchanged(std::uint64_t posesVersion, const std::vector<BodyState*>& dynamic) const;

    bool mHeld = false;
    CapsuleMove mMove;
    btVector3 mCenter{0, 0, 0}, mDisplacement{0, 0, 0};
    std::uint64_t mBodiesVersion = 0;
    std::uint64_t mPosesVersion = 0;  // when the near set was last found as remembered
    bool mDynamicNear = false;        // a dynamic body is in the near set
    btVector3 mLow{0, 0, 0},
        mHigh{0, 0, 0};  // the box about the path that the near set was taken in
    CapsuleMoveResult mResult;
    std::vector<Near> mNear, mScratch;
};

}  // namespace fg
