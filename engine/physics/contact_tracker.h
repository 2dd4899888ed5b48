// Which collider pairs touch, step after step, and which of them began touching in the last
// step. Reads Bullet's contact manifolds after the step; no callback runs inside Bullet.
//
// A pair begins touching when one of its contact points has a distance <= 0 while the pair was
// not touching in the step before. It stays touching while its manifold keeps any contact point
// (Bullet keeps points up to the contact breaking threshold, a few millimetres), so a body
// resting on another, whose distance jitters around zero, does not begin again every step.
//
// Pairs are identified by their colliders' stable ids (object creation order, component index),
// never by pointers, so the events of a step come in the same order on every run.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/physics/physics_scene.h"

class btDispatcher;

namespace fg {

struct BodyState;

struct ColliderId {
    std::uint64_t serial = 0;  // the object's creation order
    std::uint32_t index = 0;   // the collider's index among the object's components
    friend auto operator<=>(const ColliderId&, const ColliderId&) = default;
};

struct PairId {
    ColliderId a, b;  // a < b
    friend auto operator<=>(const PairId&, const PairId&) = default;
};

class ContactTracker {
public:
    // Replaces `began` with the pairs that began touching in the step just taken, ordered by
    // their ids. A pair of two non-dynamic bodies counts only when one side is a trigger.
    void Gather(btDispatcher& dispatcher, std::vector<ContactEvent>& began);
    // Forgets every pair (the world was emptied).
    void Clear() { mTouching.clear(); }

private:
    struct Sighting {
        PairId id;
        Collider* a = nullptr;
        Collider* b = nullptr;
        const BodyState* aState = nullptr;
        const BodyState* bState = nullptr;
        bool touching = false;  // a point at distance <= 0
        Vector3 point;
        std::uint32_t order = 0;  // position in manifold order, which breaks ties in Merge
    };

    void Collect(btDispatcher& dispatcher);
    void Merge();
    bool WasTouching(const PairId& id) const;
    static ContactEvent EventOf(const Sighting& s);
    static bool Reports(const Sighting& s);

    std::vector<PairId> mTouching;     // sorted: the pairs touching after the last step
    std::vector<PairId> mNext;         // Gather's scratch, kept so that a step allocates nothing
    std::vector<Sighting> mSightings;  // this step's, one per pair after Merge
};

}  // namespace fg
