// Sweeps use the capsule grown by the skin width, so that stopping where the grown capsule
// touches leaves the real one a skin away; each stop backs off a further millimetre along the
// surface normal, so that the next sweep does not start touching.
#include "engine/physics/character_motion.h"

#include <BulletCollision/BroadphaseCollision/btDbvtBroadphase.h>
#include <BulletCollision/CollisionShapes/btCapsuleShape.h>

#include <algorithm>
#include <cmath>
#include <functional>

#include "engine/physics/body_state.h"
#include "platform/physics.h"
#include "platform/scene.h"

namespace fg {

namespace {

constexpr int kSlides = 3;           // sweeps per part of a move
constexpr int kRecoveries = 4;       // push-outs of an overlap at the start
constexpr float kBackoff = 0.001f;   // m, kept beyond the skin after each stop
constexpr float kMinMove = 1e-5f;    // m, shorter remainders are dropped
constexpr float kEdgeProbe = 0.05f;  // m, past an edge (box edges are rounded by their margin)

// Whether a collider of this Bullet body (and, for a compound, of its child `child`) blocks
// the capsule: solid colliders of other objects than the character's own and its children.
bool Blocks(const btCollisionObject& body, int child, const GameObject& self) {
    if (body.getCollisionFlags() & btCollisionObject::CF_NO_CONTACT_RESPONSE) return false;
    const auto* state = static_cast<const BodyState*>(body.getUserPointer());
    if (!state || state->parts.empty()) return false;
    if (state->shape.compound && child >= 0 && std::size_t(child) < state->parts.size() &&
        state->parts[std::size_t(child)].collider->isTrigger)
        return false;
    for (const GameObject* o = state->object; o; o = o->parent())
        if (o == &self) return false;
    return true;
}

class SweepCallback : public btCollisionWorld::ClosestConvexResultCallback {
public:
    SweepCallback(const GameObject& self, const btVector3& from, const btVector3& to)
        : ClosestConvexResultCallback(from, to), mSelf(self) {}

    bool needsCollision(btBroadphaseProxy* proxy) const override {
        return Blocks(*static_cast<const btCollisionObject*>(proxy->m_clientObject), -1, mSelf);
    }
    btScalar addSingleResult(btCollisionWorld::LocalConvexResult& result,
                             bool normalInWorldSpace) override {
        int child = result.m_localShapeInfo ? result.m_localShapeInfo->m_triangleIndex : -1;
        if (!Blocks(*result.m_hitCollisionObject, child, mSelf)) return m_closestHitFraction;
        return ClosestConvexResultCallback::addSingleResult(result, normalInWorldSpace);
    }

private:
    const GameObject& mSelf;
};

class RayCallback : public btCollisionWorld::ClosestRayResultCallback {
public:
    RayCallback(const GameObject& self, const btVector3& from, const btVector3& to)
        : ClosestRayResultCallback(from, to), mSelf(self) {}

    bool needsCollision(btBroadphaseProxy* proxy) const override {
        return Blocks(*static_cast<const btCollisionObject*>(proxy->m_clientObject), -1, mSelf);
    }
    btScalar addSingleResult(btCollisionWorld::LocalRayResult& result,
                             bool normalInWorldSpace) override {
        int child = result.m_localShapeInfo ? result.m_localShapeInfo->m_triangleIndex : -1;
        if (!Blocks(*result.m_collisionObject, child, mSelf)) return m_closestHitFraction;
        return ClosestRayResultCallback::addSingleResult(result, normalInWorldSpace);
    }

private:
    const GameObject& mSelf;
};

// The deepest overlap of the capsule with what blocks it.
class OverlapCallback : public btCollisionWorld::ContactResultCallback {
public:
    OverlapCallback(const GameObject& self, const btCollisionObject& probe)
        : mSelf(self), mProbe(probe) {}

    bool needsCollision(btBroadphaseProxy* proxy) const override {
        return Blocks(*static_cast<const btCollisionObject*>(proxy->m_clientObject), -1, mSelf);
    }
    btScalar addSingleResult(btManifoldPoint& point, const btCollisionObjectWrapper* a, int,
                             int indexA, const btCollisionObjectWrapper* b, int,
                             int indexB) override {
        bool probeIsA = a->getCollisionObject() == &mProbe;
        const btCollisionObject& other = *(probeIsA ? b : a)->getCollisionObject();
        if (!Blocks(other, probeIsA ? indexB : indexA, mSelf)) return 0;
        if (point.getDistance() < depth) {
            depth = point.getDistance();
            // The normal on b points from b towards a.
            out = probeIsA ? point.m_normalWorldOnB : -point.m_normalWorldOnB;
        }
        return 0;
    }

    btScalar depth = 0;  // negative when overlapping
    btVector3 out{0, 0, 0};

private:
    const GameObject& mSelf;
    const btCollisionObject& mProbe;
};

enum class Part { Up, Sideways, Down };

class Mover {
public:
    Mover(btCollisionWorld& world, const CapsuleMove& move)
        : mWorld(world),
          mMove(move),
          mCosSlope(std::cos(std::clamp(move.slopeLimit, 0.0f, 90.0f) * SIMD_RADS_PER_DEG)),
          mShape(std::max(move.radius, 1e-3f),
                 std::max(move.height - 2 * std::max(move.radius, 1e-3f), 0.0f)),
          mGrown(mShape.getRadius() + std::max(move.skinWidth, 0.0f), 2 * mShape.getHalfHeight()) {}

    void Recover(btVector3& center) {
        btCollisionObject probe;
        probe.setCollisionShape(&mShape);
        for (int i = 0; i < kRecoveries; ++i) {
            probe.setWorldTransform(btTransform(btQuaternion::getIdentity(), center));
            OverlapCallback overlap(*mMove.self, probe);
            mWorld.contactTest(&probe, overlap);
            if (overlap.depth >= 0) return;
            center += overlap.out * (-overlap.depth + mMove.skinWidth);
        }
    }

    // Moves by `motion`, sliding; returns the distance travelled and whether ground stopped
    // the downward part.
    float Slide(btVector3& center, btVector3 motion, Part part, bool& grounded) {
        btVector3 start = center;
        for (int i = 0; i < kSlides && motion.length() > kMinMove; ++i) {
            SweepCallback hit(*mMove.self, center, center + motion);
            mWorld.convexSweepTest(&mGrown, At(center), At(center + motion), hit);
            if (!hit.hasHit()) {
                center += motion;
                break;
            }
            btVector3 normal = hit.m_hitNormalWorld.normalized();
            if (normal.dot(motion) > 0) normal = -normal;
            center += motion * hit.m_closestHitFraction + normal * kBackoff;
            motion *= 1 - hit.m_closestHitFraction;
            bool ground = normal.y() >= mCosSlope ||
                          (part == Part::Down && OnStepEdge(hit.m_hitPointWorld, center));
            if (part == Part::Up) break;  // a ceiling
            if (part == Part::Down && ground) {
                grounded = true;
                break;
            }
            motion = Along(motion, normal, part == Part::Sideways && !ground);
        }
        return (center - start).length();
    }

    // The foot height the move started from, against which a step's height is measured.
    void SetStart(const btVector3& center) {
        mStartFoot = center.y() - mShape.getHalfHeight() - mShape.getRadius();
    }

private:
    // Coming down on the edge of a step, the capsule's round bottom meets a slanted normal; the
    // step is ground when its top, just past the edge, is, and the edge is within stepOffset of
    // the foot the move started from.
    bool OnStepEdge(const btVector3& point, const btVector3& center) const {
        if (point.y() > mStartFoot + mMove.stepOffset + mMove.skinWidth) return false;
        btVector3 out(point.x() - center.x(), 0, point.z() - center.z());
        if (out.length2() < SIMD_EPSILON) return false;
        btVector3 probe = point + out.normalized() * kEdgeProbe;
        btVector3 from = probe + btVector3(0, kEdgeProbe, 0),
                  to = probe - btVector3(0, kEdgeProbe, 0);
        RayCallback ray(*mMove.self, from, to);
        mWorld.rayTest(from, to, ray);
        return ray.hasHit() && ray.m_hitNormalWorld.normalized().y() >= mCosSlope;
    }

    static btTransform At(const btVector3& center) {
        return btTransform(btQuaternion::getIdentity(), center);
    }

    // What is left of `motion` along the surface; a wall takes only its horizontal normal, so
    // that sliding along it never climbs it.
    static btVector3 Along(const btVector3& motion, btVector3 normal, bool wall) {
        if (wall) {
            normal.setY(0);
            if (normal.length2() < SIMD_EPSILON) return btVector3(0, 0, 0);
            normal.normalize();
        }
        return motion - normal * motion.dot(normal);
    }

    btCollisionWorld& mWorld;
    const CapsuleMove& mMove;
    float mCosSlope;
    btCapsuleShape mShape;
    btCapsuleShape mGrown;
    float mStartFoot = 0;
};

}  // namespace

CapsuleMoveResult MoveCapsule(btCollisionWorld& world, const CapsuleMove& move, btVector3 center,
                              btVector3 displacement) {
    Mover mover(world, move);
    CapsuleMoveResult result;
    mover.Recover(center);
    mover.SetStart(center);
    btVector3 sideways(displacement.x(), 0, displacement.z());
    bool walks = sideways.length() > kMinMove;
    float up = std::max(displacement.y(), 0.0f);
    float down = std::max(-displacement.y(), 0.0f);
    float step = walks ? std::max(move.stepOffset, 0.0f) : 0;
    bool unused = false;
    float lifted = mover.Slide(center, btVector3(0, up + step, 0), Part::Up, unused);
    if (walks) mover.Slide(center, sideways, Part::Sideways, unused);
    float drop = std::max(lifted - up, 0.0f) + down;
    mover.Slide(center, btVector3(0, -drop, 0), Part::Down, result.grounded);
    result.center = center;
    return result;
}

// --- Remembered moves ---------------------------------------------------------------------------

namespace {
// How far beyond the capsule, its step and its displacement a body still counts as near: more
// than any probe, backoff or skin of a move reaches.
constexpr float kNearMargin = 0.1f;  // m

// Bit i: the body's collider i is a trigger; `tooMany` when it has more than 64.
std::uint64_t TriggerBits(const btCollisionObject& body, bool& tooMany) {
    std::uint64_t bits = 0;
    const auto* state = static_cast<const BodyState*>(body.getUserPointer());
    if (!state) return bits;
    if (state->parts.size() > 64) tooMany = true;
    for (std::size_t i = 0; i < state->parts.size() && i < 64; ++i)
        if (state->parts[i].collider->isTrigger) bits |= std::uint64_t(1) << i;
    return bits;
}

class NearCallback : public btBroadphaseAabbCallback {
public:
    NearCallback(const GameObject& self, std::vector<CapsuleMoveMemo::Near>& out)
        : mSelf(self), mOut(out) {}
    bool process(const btBroadphaseProxy* proxy) override {
        const auto* body = static_cast<const btCollisionObject*>(proxy->m_clientObject);
        // What cannot block (the character's own rig, triggers) cannot change the move; a
        // body that starts or stops blocking comes into the list or leaves it.
        if (!Blocks(*body, -1, mSelf)) return true;
        mOut.push_back({body, body->getWorldTransform(), body->getCollisionFlags(),
                        TriggerBits(*body, mTooMany)});
        return true;
    }
    bool tooMany() const { return mTooMany; }

private:
    const GameObject& mSelf;
    std::vector<CapsuleMoveMemo::Near>& mOut;
    bool mTooMany = false;
};
}  // namespace

bool operator==(const CapsuleMoveMemo::Near& a, const CapsuleMoveMemo::Near& b) {
    return a.body == b.body && a.pose.getOrigin() == b.pose.getOrigin() &&
           a.pose.getBasis() == b.pose.getBasis() && a.flags == b.flags && a.triggers == b.triggers;
}

bool CapsuleMoveMemo::SameInputs(const CapsuleMove& m, const btVector3& center,
                                 const btVector3& displacement, std::uint64_t version) const {
    return mHeld && version == mBodiesVersion && center == mCenter &&
           displacement == mDisplacement && m.self == mMove.self && m.radius == mMove.radius &&
           m.height == mMove.height && m.slopeLimit == mMove.slopeLimit &&
           m.stepOffset == mMove.stepOffset && m.skinWidth == mMove.skinWidth;
}

bool CapsuleMoveMemo::Gather(btCollisionWorld& world, std::vector<Near>& out) {
    btVector3 reach(mMove.radius + mMove.skinWidth, 0.5f * mMove.height + mMove.skinWidth, 0);
    reach.setZ(reach.x());
    reach += btVector3(1, 1, 1) *
             (mDisplacement.length() + std::max(mMove.stepOffset, 0.0f) + kNearMargin);
    btVector3 low = mCenter, high = mCenter;
    low.setMin(mResult.center);
    high.setMax(mResult.center);
    mLow = low - reach;
    mHigh = high + reach;
    out.clear();
    NearCallback near(*mMove.self, out);
    world.getBroadphase()->aabbTest(mLow, mHigh, near);
    std::sort(out.begin(), out.end(),
              [](const Near& a, const Near& b) { return std::less<>()(a.body, b.body); });
    return !near.tooMany();
}

const CapsuleMoveResult* CapsuleMoveMemo::Recall(btCollisionWorld& world, const CapsuleMove& move,
                                                 const btVector3& center,
                                                 const btVector3& displacement,
                                                 std::uint64_t bodiesVersion) {
    if (!SameInputs(move, center, displacement, bodiesVersion)) return nullptr;
    if (!Gather(world, mScratch) || mScratch != mNear) return nullptr;
    return &mResult;
}

// Static and kinematic bodies are as they were when the near set was taken, so only a dynamic
// body can have come near (the broadphase finds a body by its tree volume, which holds its
// bounds) or have moved while near; a collider's trigger flag is read live.
bool CapsuleMoveMemo::Unchanged(std::uint64_t posesVersion,
                                const std::vector<BodyState*>& dynamic) const {
    if (posesVersion != mPosesVersion || mDynamicNear) return false;
    const btDbvtVolume box = btDbvtVolume::FromMM(mLow, mHigh);
    for (const BodyState* state : dynamic) {
        const auto* proxy = static_cast<const btDbvtProxy*>(state->body->getBroadphaseHandle());
        if (!proxy || !proxy->leaf) return false;
        if (Intersect(proxy->leaf->volume, box) && Blocks(*state->body, -1, *mMove.self))
            return false;
    }
    // Only a compound's trigger colliders are told apart from its solid ones (Blocks).
    bool tooMany = false;
    for (const Near& n : mNear) {
        const auto* state = static_cast<const BodyState*>(n.body->getUserPointer());
        if (state && state->shape.compound && TriggerBits(*n.body, tooMany) != n.triggers)
            return false;
    }
    return !tooMany;
}

const CapsuleMoveResult* CapsuleMoveMemo::Recall(btCollisionWorld& world, const CapsuleMove& move,
                                                 const btVector3& center,
                                                 const btVector3& displacement,
                                                 std::uint64_t bodiesVersion,
                                                 std::uint64_t posesVersion,
                                                 const std::vector<BodyState*>& dynamic) {
    if (!SameInputs(move, center, displacement, bodiesVersion)) return nullptr;
    if (Unchanged(posesVersion, dynamic)) return &mResult;
    if (!Recall(world, move, center, displacement, bodiesVersion)) return nullptr;
    mPosesVersion = posesVersion;
    return &mResult;
}

void CapsuleMoveMemo::Remember(btCollisionWorld& world, const CapsuleMove& move,
                               const btVector3& center, const btVector3& displacement,
                               std::uint64_t bodiesVersion, const CapsuleMoveResult& result,
                               std::uint64_t posesVersion) {
    mMove = move;
    mCenter = center;
    mDisplacement = displacement;
    mBodiesVersion = bodiesVersion;
    mPosesVersion = posesVersion;
    mResult = result;
    mHeld = move.self && Gather(world, mNear);
    mDynamicNear = std::any_of(mNear.begin(), mNear.end(),
                               [](const Near& n) { return !n.body->isStaticOrKinematicObject(); });
}

}  // namespace fg
