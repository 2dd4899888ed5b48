/*
 * Turns the contact points Bullet holds after a step into one sighting per collider pair, then
 * compares those with the pairs touching a step earlier to find the new contacts. Gather drives
 * it: Collect reads the manifolds, Merge sorts and reduces the sightings, and the final loop
 * builds both the events and the next touching set. That set must stay sorted, since the lookup is
 * a binary search.
 */
#include "engine/physics/contact_tracker.h"

#include <BulletCollision/BroadphaseCollision/btDispatcher.h>
#include <BulletCollision/CollisionDispatch/btCollisionObject.h>
#include <BulletCollision/NarrowPhaseCollision/btPersistentManifold.h>

#include <algorithm>

#include "engine/physics/body_state.h"
#include "engine/physics/bullet_math.h"
#include "platform/physics.h"

namespace fg {

namespace {

// The cast is unchecked: a collision object's user pointer must be null or point to a BodyState.
const BodyState* StateOf(const btCollisionObject* object) {
    return static_cast<const BodyState*>(object->getUserPointer());
}

// The collider a contact point belongs to: a compound's child index, else the only collider.
const ColliderPart* PartOf(const BodyState& state, int childIndex) {
    if (state.parts.empty()) return nullptr;
    // An index outside the parts falls back to the first one: in a compound of three, 2 picks the
    // third part, while -1 or 3 picks the first.
    if (!state.shape.compound || childIndex < 0 || childIndex >= int(state.parts.size()))
        return &state.parts.front();
    return &state.parts[std::size_t(childIndex)];
}

ColliderId IdOf(const BodyState& state, const ColliderPart& part) {
    return {state.serial, part.componentIndex};
}

}  // namespace

void ContactTracker::Collect(btDispatcher& dispatcher) {
    btPersistentManifold* const* manifolds = dispatcher.getInternalManifoldPointer();
    for (int i = 0, n = dispatcher.getNumManifolds(); i < n; ++i) {
        const btPersistentManifold* m = manifolds[i];
        const BodyState* s0 = StateOf(m->getBody0());
        const BodyState* s1 = StateOf(m->getBody1());
        // Objects without a body record have no stable id to be tracked by.
        if (!s0 || !s1) continue;
        for (int j = 0; j < m->getNumContacts(); ++j) {
            const btManifoldPoint& pt = m->getContactPoint(j);
            const ColliderPart* p0 = PartOf(*s0, pt.m_index0);
            const ColliderPart* p1 = PartOf(*s1, pt.m_index1);
            if (!p0 || !p1) continue;
            Sighting s{{IdOf(*s0, *p0), IdOf(*s1, *p1)},
                       p0->collider,
                       p1->collider,
                       s0,
                       s1,
                       pt.getDistance() <= 0,
                       FromBullet((pt.getPositionWorldOnA() + pt.getPositionWorldOnB()) * 0.5f),
                       std::uint32_t(mSightings.size())};
            // Either body may come first in a manifold. Without one fixed order, the same pair
            // could look new when its sides trade places. Colliders and states are swapped along
            // with the ids so that each side stays matched.
            if (s.id.b < s.id.a) {
                std::swap(s.id.a, s.id.b);
                std::swap(s.a, s.b);
                std::swap(s.aState, s.bState);
            }
            mSightings.push_back(s);
        }
    }
}

// One sighting per pair; the pair touches if any of its points does, and its point is the
// first touching one in manifold order. Sorting by id, then manifold order, gives what a stable
// sort would without the buffer std::stable_sort allocates every step; sightings often come in
// that order already (one manifold's points share their pair).
void ContactTracker::Merge() {
    if (mSightings.size() < 2) return;
    auto before = [](const Sighting& x, const Sighting& y) {
        return x.id != y.id ? x.id < y.id : x.order < y.order;
    };
    if (!std::is_sorted(mSightings.begin(), mSightings.end(), before))
        std::sort(mSightings.begin(), mSightings.end(), before);
    std::size_t out = 0;
    for (std::size_t i = 0; i < mSightings.size(); ++i) {
        const Sighting& s = mSightings[i];
        if (out > 0 && mSightings[out - 1].id == s.id) {
            Sighting& kept = mSightings[out - 1];
            // The whole sighting is replaced, so the point comes along with the flag. For one pair
            // with distances 0.01, -0.002 and -0.01, the second point is kept.
            if (!kept.touching && s.touching) kept = s;
            continue;
        }
        // out never passes i, so compacting in place overwrites no sighting still to be read.
        mSightings[out++] = s;
    }
    mSightings.resize(out);
}

bool ContactTracker::WasTouching(const PairId& id) const {
    return std::binary_search(mTouching.begin(), mTouching.end(), id);
}

bool ContactTracker::Reports(const Sighting& s) {
    return s.a->isTrigger || s.b->isTrigger || s.aState->motion == Motion::Dynamic ||
           s.bState->motion == Motion::Dynamic;
}

ContactEvent ContactTracker::EventOf(const Sighting& s) {
    ContactEvent e;
    e.a = s.a;
    e.b = s.b;
    e.aLife = s.a->life();
    e.bLife = s.b->life();
    e.trigger = s.a->isTrigger || s.b->isTrigger;
    e.point = e.trigger ? s.a->transform().position() : s.point;
    return e;
}

void ContactTracker::Gather(btDispatcher& dispatcher, std::vector<ContactEvent>& began) {
    mSightings.clear();
    Collect(dispatcher);
    Merge();
    began.clear();
    mNext.clear();  // stays sorted: the sightings are
    for (const Sighting& s : mSightings) {
        bool was = WasTouching(s.id);
        // Collect records points at any distance, so a pair that was touching stays so while a
        // point remains. Distances of -0.001, 0.002 and -0.001 over three steps give one event,
        // not two.
        if (s.touching || was) mNext.push_back(s.id);
        // Pairs that Reports rejects are still remembered as touching, so one that becomes
        // reportable during the same contact raises no late event.
        if (s.touching && !was && Reports(s)) began.push_back(EventOf(s));
    }
    // Swapped only after the loop, because WasTouching needs the previous step's set throughout.
    mTouching.swap(mNext);
}

}  // namespace fg
