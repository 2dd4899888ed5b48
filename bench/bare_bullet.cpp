/*
 * Turns game objects into Bullet rigid bodies, then moves them one fixed step at a time. The
 * constructor sends each active object through Add, which gathers its live colliders and
 * Rigidbody, builds one shape from them, settles on static, kinematic or dynamic, and registers
 * the body with its filter bits. Kinematic and dynamic bodies are also listed by raw pointer, so
 * later calls reach them without a search. A frame is Kick when wanted, PlaceKinematic, then Step,
 * which simulates, damps and compares the touching pairs with those gathered before.
 */
#include "bench/bare_bullet.h"

#include <algorithm>
#include <cmath>

namespace fg::bench {

namespace {

constexpr float kGravity = 9.81f;        // m/s^2
// Two such bodies in contact get 0.7745967 x 0.7745967, about 0.6.
constexpr float kFriction = 0.7745967f;  // per side; Bullet multiplies the two
constexpr float kSleepLinear = 0.1f;     // m/s
constexpr float kSleepAngular = 0.1f;    // rad/s
constexpr float kMinMass = 1e-7f;        // kg
constexpr float kCcdThresholdFactor = 0.5f;
constexpr float kBoxMargin = 0.04f;  // m, at most: a quarter of the smallest half extent
constexpr float kMinExtent = 1e-4f;  // m
enum FilterBit : int { kDynamicBit = 1, kKinematicBit = 2, kStaticBit = 4, kTriggerBit = 8 };

// --- Shapes, by the engine's rules (engine/physics/shapes.cpp) ----------------------------------

Vector3 Abs(Vector3 v) {
    return {std::fabs(v.x), std::fabs(v.y), std::fabs(v.z)};
}
float MaxOf(Vector3 v) {
    return std::max({v.x, v.y, v.z});
}

// The product of the local scales up the hierarchy, without signs.
Vector3 WorldScale(const GameObject& object) {
    // Multiplied axis by axis, ignoring rotations between parent and child: (1, -2, 1) under (3,
    // 3, 3) gives (3, 6, 3).
    Vector3 scale = object.transform().localScale();
    for (const GameObject* p = object.parent(); p; p = p->parent())
        scale = Vector3::Scale(scale, p->transform().localScale());
    return Abs(scale);
}

// innerRadius is that of a sphere about the shape's own centre that fits inside it, 0 for a plane;
// BuildShape derives the swept sphere from it.
struct Leaf {
    std::unique_ptr<btCollisionShape> shape;
    float innerRadius = 0;
};

Leaf BoxLeaf(const BoxCollider& c, Vector3 scale) {
    Vector3 half = Vector3::Scale(Abs(c.size), scale) * 0.5f;
    half = {std::max(half.x, kMinExtent), std::max(half.y, kMinExtent),
            std::max(half.z, kMinExtent)};
    float smallest = std::min({half.x, half.y, half.z});
    auto box = std::make_unique<btBoxShape>(ToBt(half));
    // A half extent of 0.1 gives a margin of 0.025; from 0.16 up the cap of 0.04 holds. Bullet's
    // box keeps its outer size when the margin changes.
    box->setMargin(std::min(kBoxMargin, smallest * 0.25f));
    return {std::move(box), smallest};
}

Leaf CapsuleLeaf(const CapsuleCollider& c, Vector3 s) {
    int axis = std::clamp(c.direction, 0, 2);
    float cross = axis == 0   ? std::max(s.y, s.z)
                  : axis == 1 ? std::max(s.x, s.z)
                              : std::max(s.x, s.y);
    float r = std::max(c.radius * cross, kMinExtent);
    float along = axis == 0 ? s.x : axis == 1 ? s.y : s.z;
    // The collider's height includes both caps, while Bullet wants only the part between their
    // centres: radius 0.5 and height 2 leave 1. A height below two radii leaves 0, which is a
    // sphere.
    float straight = std::max(c.height * along - 2 * r, 0.0f);
    if (axis == 0) return {std::make_unique<btCapsuleShapeX>(r, straight), r};
    if (axis == 1) return {std::make_unique<btCapsuleShape>(r, straight), r};
    return {std::make_unique<btCapsuleShapeZ>(r, straight), r};
}

// A plane through the object (moved along its normal by `offsetY`), facing its up.
Leaf LeafOf(const Collider& c, Vector3 scale, float offsetY = 0) {
    if (auto* s = dynamic_cast<const SphereCollider*>(&c)) {
        float r = std::max(s->radius * MaxOf(scale), kMinExtent);
        return {std::make_unique<btSphereShape>(r), r};
    }
    if (auto* b = dynamic_cast<const BoxCollider*>(&c)) return BoxLeaf(*b, scale);
    if (auto* k = dynamic_cast<const CapsuleCollider*>(&c)) return CapsuleLeaf(*k, scale);
    return {std::make_unique<btStaticPlaneShape>(btVector3(0, 1, 0), offsetY), 0};
}

// --- Bodies --------------------------------------------------------------------------------------

// The live colliders and the first live Rigidbody of an object, as the engine collects them.
struct Live {
    std::vector<const Collider*> parts;
    const Rigidbody* rb = nullptr;
    bool plane = false;
    bool allTriggers = false;
    // A plane is never dynamic, since Bullet's plane shape is for bodies that do not move; with a
    // Rigidbody it counts as kinematic. Without a Rigidbody both tests are false and the body is
    // static.
    bool kinematic() const { return rb && (rb->isKinematic || plane); }
    bool dynamic() const { return rb && !kinematic(); }
};

Live CollectLive(const GameObject& object) {
    Live live;
    bool triggers = true;
    for (const auto& component : object.components()) {
        const Component* c = component.get();
        if (!c->isActiveAndEnabled()) continue;
        if (auto* collider = dynamic_cast<const Collider*>(c)) {
            live.parts.push_back(collider);
            live.plane = live.plane || dynamic_cast<const PlaneCollider*>(c);
            triggers = triggers && collider->isTrigger;
        } else if (auto* rb = dynamic_cast<const Rigidbody*>(c); rb && !live.rb) {
            live.rb = rb;
        }
    }
    // One solid collider makes the whole body solid. The empty check is needed because `triggers`
    // is still true when no collider was seen.
    live.allTriggers = triggers && !live.parts.empty();
    return live;
}

// The engine's broadphase filter: pairs form where one side is dynamic, or one side is a
// trigger and the other not static.
int GroupOf(const Live& live) {
    if (live.parts.empty()) return 0;
    int motion = live.dynamic() ? kDynamicBit : live.kinematic() ? kKinematicBit : kStaticBit;
    return motion | (live.allTriggers ? kTriggerBit : 0);
}

// Bullet pairs two bodies only if each one's mask meets the other's group, so a change here must
// hold from both sides. A static solid (group 4, mask 3) meets a kinematic trigger (group 10, mask
// 7), but not a kinematic solid, whose mask 9 lacks bit 4.
int MaskOf(const Live& live) {
    if (live.parts.empty()) return 0;
    if (live.dynamic()) return kDynamicBit | kKinematicBit | kStaticBit | kTriggerBit;
    if (!live.kinematic()) return kDynamicBit | kKinematicBit;
    return live.allTriggers ? kDynamicBit | kKinematicBit | kStaticBit : kDynamicBit | kTriggerBit;
}

}  // namespace

// A btTransform here carries no scale; BuildShape puts the scale into the shapes instead.
btTransform PoseOf(const GameObject& object) {
    Quaternion q = object.transform().rotation();
    return btTransform(btQuaternion(q.x, q.y, q.z, q.w), ToBt(object.transform().position()));
}

BareBullet::BareBullet(const std::vector<GameObject*>& objects, const GameObject& ball) {
    mWorld.setGravity(btVector3(0, -kGravity, 0));
    mWorld.getSolverInfo().m_solverMode &= ~SOLVER_RANDMIZE_ORDER;
    // Bounding boxes are refreshed for active bodies only, which spares the static ones; kinematic
    // bodies are kept active in Add, so theirs still follow their poses.
    mWorld.setForceUpdateAllAabbs(false);
    for (const GameObject* o : objects)
        if (o->activeInHierarchy()) Add(*o, o == &ball);
}

BareBullet::~BareBullet() {
    // mBodies is destroyed before mWorld, being declared after it, so the world must let go of the
    // bodies first.
    for (auto& b : mBodies) mWorld.removeRigidBody(b->body.get());
}

void BareBullet::Add(const GameObject& object, bool ball) {
    Live live = CollectLive(object);
    if (!live.rb && live.parts.empty()) return;
    auto body = std::make_unique<Body>();
    BuildShape(*body, live.parts, WorldScale(object));
    bool dynamic = live.dynamic();
    // Mass 0 is how Bullet marks a body it must not move by forces.
    float mass = dynamic ? std::max(live.rb->mass, kMinMass) : 0;
    btVector3 inertia(0, 0, 0);
    if (dynamic) body->shape->calculateLocalInertia(mass, inertia);
    // No motion state is given: Bullet would read a kinematic body's pose from it each step and
    // override PlaceKinematic.
    btRigidBody::btRigidBodyConstructionInfo info(mass, nullptr, body->shape.get(), inertia);
    info.m_startWorldTransform = PoseOf(object);
    info.m_friction = kFriction;
    info.m_restitution = 0;
    body->body = std::make_unique<btRigidBody>(info);
    btRigidBody& b = *body->body;
    int flags = b.getCollisionFlags();
    if (live.kinematic()) flags |= btCollisionObject::CF_KINEMATIC_OBJECT;
    if (live.allTriggers) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
    b.setCollisionFlags(flags);
    if (live.kinematic()) {
        b.setActivationState(DISABLE_DEACTIVATION);
        mKinematic.push_back(&b);
        mKinematicObjects.push_back(&object);
    }
    b.setSleepingThresholds(kSleepLinear, kSleepAngular);
    mWorld.addRigidBody(&b, GroupOf(live), MaskOf(live));
    if (dynamic) StartMoving(*body, *live.rb, ball);
    // Each Body has its own heap block, so the pointers in mDynamic and mBall stay valid as
    // mBodies grows.
    mBodies.push_back(std::move(body));
}

void BareBullet::StartMoving(Body& body, const Rigidbody& rb, bool ball) {
    btRigidBody& b = *body.body;
    // A radius of 0 turns continuous detection off. With 0.1 the threshold is 0.05 m per step, so
    // at 0.02 s the sweep starts above 2.5 m/s.
    float radius = rb.continuous ? body.innerRadius : 0;
    b.setCcdMotionThreshold(radius * kCcdThresholdFactor);
    b.setCcdSweptSphereRadius(radius);
    b.setLinearVelocity(ToBt(rb.velocity()));
    b.setAngularVelocity(ToBt(rb.angularVelocity()));
    body.drag = rb.drag;
    body.angularDrag = rb.angularDrag;
    mDynamic.push_back(&body);
    if (ball) mBall = &body;
}

// One collider without an offset (or a plane) is the shape itself; several, or an offset, make a
// compound whose child i is parts[i].
void BareBullet::BuildShape(Body& body, const std::vector<const Collider*>& parts, Vector3 scale) {
    if (parts.empty()) {  // a Rigidbody without colliders: a speck that touches nothing
        body.shape = std::make_unique<btSphereShape>(0.01f);
        body.innerRadius = 0.01f;
        return;
    }
    const Collider& first = *parts.front();
    bool plane = dynamic_cast<const PlaneCollider*>(&first) != nullptr;
    if (parts.size() == 1 && (plane || first.center == Vector3{})) {
        // The offset matters only to a plane: centre y 0.5 at scale 2 lifts it by 1. Sideways
        // offsets are dropped, as they slide an endless plane along itself.
        Leaf leaf = LeafOf(first, scale, first.center.y * scale.y);
        body.shape = std::move(leaf.shape);
        body.innerRadius = leaf.innerRadius;
        return;
    }
    auto compound = std::make_unique<btCompoundShape>(true, int(parts.size()));
    float inside = 0, smallest = -1;
    for (const Collider* c : parts) {
        Leaf leaf = LeafOf(*c, scale);
        Vector3 offset = Vector3::Scale(c->center, scale);
        btTransform local(btQuaternion::getIdentity(), ToBt(offset));
        compound->addChildShape(local, leaf.shape.get());
        // How far a sphere about the body's origin can reach within this leaf: radius 0.5 at
        // offset 0.2 gives 0.3. A leaf that does not hold the origin gives a negative value, which
        // max discards.
        inside = std::max(inside, leaf.innerRadius - offset.Length());
        if (leaf.innerRadius > 0 && (smallest < 0 || leaf.innerRadius < smallest))
            smallest = leaf.innerRadius;
        // The compound keeps only raw pointers to its children, so the Body must own them.
        body.children.push_back(std::move(leaf.shape));
    }
    body.shape = std::move(compound);
    // When no leaf surrounds the origin, half the smallest inner radius stands in; with planes
    // alone that is 0, and so no sweep.
    body.innerRadius = inside > 0 ? inside : std::max(smallest, 0.0f) * 0.5f;
}

// Needs ready(): mBall is set only if the ball object became a dynamic body.
void BareBullet::Kick(Vector3 spot, Vector3 velocity) {
    btRigidBody& b = *mBall->body;
    btTransform t(b.getWorldTransform().getRotation(), ToBt(spot));
    b.setWorldTransform(t);
    b.setInterpolationWorldTransform(t);
    b.setLinearVelocity(ToBt(velocity));
    // A sleeping body would ignore its new velocity.
    b.activate(true);
}

// The game's drag law: each step the velocities are divided by 1 + drag x step.
void BareBullet::Damp() {
    for (Body* d : mDynamic) {
        btRigidBody& b = *d->body;
        // Drag 0.5 divides by 1.01, so 10 m/s becomes about 9.90. Dividing cannot reverse the
        // motion, however large the drag.
        if (d->drag > 0) b.setLinearVelocity(b.getLinearVelocity() / (1 + d->drag * kBareStep));
        if (d->angularDrag > 0)
            b.setAngularVelocity(b.getAngularVelocity() / (1 + d->angularDrag * kBareStep));
    }
}

// A pair begins when a point of its manifold reaches distance <= 0 while it was not touching;
// it stays touching while its manifold keeps any point (the engine's rule).
void BareBullet::GatherBegins() {
    mNext.clear();
    for (int i = 0, n = mDispatcher.getNumManifolds(); i < n; ++i) {
        const btPersistentManifold* m = mDispatcher.getManifoldByIndexInternal(i);
        if (m->getNumContacts() == 0) continue;
        bool touching = false;
        for (int j = 0; j < m->getNumContacts() && !touching; ++j)
            touching = m->getContactPoint(j).getDistance() <= 0;
        // Ordered by address, so a pair matches whichever body comes first. It must be a Pair, not
        // auto: std::minmax returns references to temporaries that end with this statement.
        Pair pair = std::minmax(m->getBody0(), m->getBody1());
        bool was = std::binary_search(mTouching.begin(), mTouching.end(), pair);
        // Distances 0.01, -0.001, 0.005 in three steps count one begin, at the second; the third
        // keeps the pair without counting it again.
        if (touching || was) mNext.push_back(pair);
        if (touching && !was) ++mBegan;
    }
    // The binary search of the next call relies on this order.
    std::sort(mNext.begin(), mNext.end());
    mTouching.swap(mNext);
}

void BareBullet::PlaceKinematic(const btTransform* poses) {
    // `poses` must hold at least one entry for each kinematic body.
    for (std::size_t i = 0; i < mKinematic.size(); ++i) mKinematic[i]->setWorldTransform(poses[i]);
}

void BareBullet::Step(bool contacts) {
    // With 0 substeps Bullet advances by exactly the given time, with no accumulator or
    // interpolation.
    mWorld.stepSimulation(kBareStep, 0);
    Damp();
    if (contacts) GatherBegins();
}

}  // namespace fg::bench
