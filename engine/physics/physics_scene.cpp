// The physics world: one Bullet dynamics world per scene, its bodies kept in creation order so
// that the same inputs give bit-identical results.
#include "engine/physics/physics_scene.h"

#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <unordered_map>

#include "engine/core/trace.h"
#include "engine/physics/body_state.h"
#include "engine/physics/bullet_math.h"
#include "engine/physics/character_motion.h"
#include "engine/physics/contact_tracker.h"
#include "engine/physics/force_guard.h"
#include "engine/physics/force_trace.h"
#include "engine/physics/joints.h"
#include "platform/character.h"
#include "platform/log.h"
#include "platform/scene.h"

namespace fg {

namespace {
constexpr float kGravity = 9.81f;  // m/s^2, downwards
// A continuous body sweeps when it moves more than half its inner radius in one step.
constexpr float kCcdThresholdFactor = 0.5f;
// A character that moves less than this in one Move is not written: it stands.
constexpr float kStill = 1e-5f;  // m, as short as the shortest part of a move
// A grounded character that is not walking comes back to within a millimetre of where it stood
// (each stop backs off 1 mm, a push-out takes it back), often alternating between two heights:
// that much is not written either, so that it stands still and its rig is left alone.
constexpr float kStandJitter = 0.002f;  // m

bool BySerial(const BodyState* x, const BodyState* y) {
    return x->serial < y->serial;
}
// Bullet keeps the predictive contacts of continuous bodies from one step to the start of the
// next, and removing a body does not drop them: a body removed between steps would leave them
// pointing at freed memory. The world lets them go first; the next step makes them anew.
//
// Before each step Bullet works out every kinematic body's velocity from its move since the last
// step. A body left where it was gets the velocity it got in the step before when that step too
// found it unmoved (the same two poses give the same figures): the world skips it then.
class DynamicsWorld final : public btDiscreteDynamicsWorld {
public:
    using btDiscreteDynamicsWorld::btDiscreteDynamicsWorld;
    void RemoveBody(btRigidBody* body) {
        releasePredictiveContacts();
        removeRigidBody(body);
    }
    // Every kinematic body in the world, each with its BodyState::kinematicSaves. Must outlive
    // the world's steps.
    void KinematicBodies(const std::vector<BodyState*>* kinematic) { mKinematic = kinematic; }

    // A move (or a build) sets kinematicSaves to kSavesAfterMove: the move's velocity, then
    // the velocity at rest.
    static constexpr int kSavesAfterMove = 2;

protected:
    void saveKinematicState(btScalar timeStep) override {
        for (BodyState* state : *mKinematic) {
            if (state->kinematicSaves == 0) continue;
            --state->kinematicSaves;
            state->body->saveKinematicState(timeStep);
        }
    }

private:
    const std::vector<BodyState*>* mKinematic = nullptr;
};

// Whether the body's transform was written since `seen` was taken; `seen` takes the count.
bool WrittenSince(BodyState& state, std::uint64_t& seen) {
    if (state.moves.writes == seen) return false;
    seen = state.moves.writes;
    return true;
}

bool ParentsFirst(const BodyState* x, const BodyState* y) {
    return x->depth != y->depth ? x->depth < y->depth : x->serial < y->serial;
}

// Bullet's default pools hold 4096 contact manifolds and 4096 collision algorithms (4.4 MB,
// every page of it written when the pools are made), sized for worlds far bigger than a level.
// Past its pool the dispatcher takes memory from the heap, so these sizes bound only what a
// start costs, never what a scene may hold.
btDefaultCollisionConstructionInfo LevelSizedPools() {
    btDefaultCollisionConstructionInfo info;
    info.m_defaultMaxPersistentManifoldPoolSize = 256;
    info.m_defaultMaxCollisionAlgorithmPoolSize = 256;
    return info;
}
}  // namespace

struct PhysicsScene::Impl {
    Impl(const Tracer& tracer, Log& log);
    ~Impl();

    BodyState& Record(GameObject& object);
    BodyState* Find(const GameObject& object) const;
    void MarkDirty(BodyState& state);
    void Forget(GameObject& object);

    void Rebuild(BodyState& state);
    void Build(BodyState& state);
    void Teardown(BodyState& state);
    void RefreshOrders();

    void Step(float dt);
    void MarkMotionSwitches();
    void RebuildDirty();
    void PushKinematic(BodyState& state);
    void PushDynamic(BodyState& state);
    void SyncStatic(BodyState& state);
    void PrepareQueries();
    void PlaceFixed(BodyState& state);
    void SyncDynamic(BodyState& state);
    void Teleport(BodyState& state);
    void WakeTouching(const btCollisionObject& body);
    void ApplyForces(BodyState& state);
    void Damp(float dt);
    void WriteBack();
    bool Admits(const BodyState& state, std::string_view what, Vector3 value, Vector3 outcome);
    Vector3 VelocityAfter(const BodyState& state, const Rigidbody& rb, ForceMode mode,
                          Vector3 force) const;

    const Tracer& mTracer;
    Log& mLog;
    btDefaultCollisionConfiguration mConfig{LevelSizedPools()};
    btCollisionDispatcher mDispatcher{&mConfig};
    btDbvtBroadphase mBroadphase;
    btSequentialImpulseConstraintSolver mSolver;
    DynamicsWorld mWorld{&mDispatcher, &mBroadphase, &mSolver, &mConfig};
    // Looked up by object only; every walk goes through the ordered lists below.
    std::unordered_map<const GameObject*, std::unique_ptr<BodyState>> mRecords;
    JointSet mJoints{mWorld};  // after the records: its constraints go before their bodies
    std::vector<BodyState*> mDirty;
    std::vector<BodyState*> mInWorld;  // by serial; some taken out until RefreshOrders
    // The records of destroyed objects still in mInWorld, kept until RefreshOrders drops them.
    std::vector<std::unique_ptr<BodyState>> mForgotten;
    std::vector<BodyState*> mFixed;       // the static and kinematic ones, by serial
    std::vector<BodyState*> mStatic;      // the static ones, by serial
    std::vector<BodyState*> mKinematic;   // the kinematic ones, by serial
    std::vector<BodyState*> mWriteOrder;  // the dynamic ones, parents first
    bool mOrdersStale = false;
    ContactTracker mTracker;
    std::vector<ContactEvent> mBegan;
    // Steps on whenever a body is built or taken out: remembered character moves then lapse.
    std::uint64_t mBodiesVersion = 0;
    // Steps on whenever a static or kinematic body is placed, built or taken out: a remembered
    // move then needs its full check.
    std::uint64_t mPosesVersion = 0;
    // Counts writes to the transforms of static and kinematic bodies (each body's own watch,
    // BodyState::moves, counts in it): while it holds still, their poses need no look, neither
    // before a step nor before a query; when it moves, only the bodies whose own watch moved.
    TransformWatch mFixedMoves;
    std::uint64_t mFixedMovesStepped = ~std::uint64_t(0), mFixedMovesQueried = ~std::uint64_t(0);
    struct Standing {
        Handle<const CharacterController> controller;
        CapsuleMoveMemo memo;
    };
    std::vector<Standing> mStanding;  // the last standing move of each character

    CapsuleMoveMemo& MemoOf(const CharacterController& controller);
};

PhysicsScene::Impl::Impl(const Tracer& tracer, Log& log) : mTracer(tracer), mLog(log) {
    mWorld.KinematicBodies(&mKinematic);
    mWorld.setGravity(btVector3(0, -kGravity, 0));
    mWorld.getSolverInfo().m_solverMode &= ~SOLVER_RANDMIZE_ORDER;
    // Only moving bodies need new bounds each step; the scene refreshes a moved static one.
    mWorld.setForceUpdateAllAabbs(false);
}

PhysicsScene::Impl::~Impl() {
    mJoints.Clear();
    // Bullet's world touches its bodies when it ends: take them out first.
    for (BodyState* state : mInWorld) {
        if (!state->body) continue;  // taken out already
        mWorld.RemoveBody(state->body.get());
        if (state->rigidbody) state->rigidbody->state = nullptr;
    }
}

// --- Records ------------------------------------------------------------------------------------

BodyState& PhysicsScene::Impl::Record(GameObject& object) {
    auto& slot = mRecords[&object];
    if (!slot) slot = std::make_unique<BodyState>(object);
    return *slot;
}

BodyState* PhysicsScene::Impl::Find(const GameObject& object) const {
    auto it = mRecords.find(&object);
    return it == mRecords.end() ? nullptr : it->second.get();
}

void PhysicsScene::Impl::MarkDirty(BodyState& state) {
    if (state.dirty) return;
    state.dirty = true;
    mDirty.push_back(&state);
}

void PhysicsScene::Impl::Forget(GameObject& object) {
    BodyState* state = Find(object);
    if (!state) return;
    Teardown(*state);
    std::erase(mDirty, state);
    auto it = mRecords.find(&object);
    if (state->listed) mForgotten.push_back(std::move(it->second));
    mRecords.erase(it);
}

// --- Building -----------------------------------------------------------------------------------

void PhysicsScene::Impl::Rebuild(BodyState& state) {
    state.dirty = false;
    bool handedOver = state.body && state.motion == Motion::Kinematic;
    Teardown(state);
    if (!CollectLive(state)) {  // inactive: out of the world, and at rest when it comes back
        state.ClearMotion();
        return;
    }
    state.motion = MotionOf(state);
    if (handedOver && state.motion == Motion::Dynamic) state.ClearMotion();
    Build(state);
}

void PhysicsScene::Impl::Build(BodyState& state) {
    state.shape = state.parts.empty() ? PointShape()
                                      : BuildShape(state.parts, WorldScale(*state.object),
                                                   state.motion == Motion::Dynamic);
    state.body = CreateBody(state);
    mWorld.addRigidBody(state.body.get(), FilterGroup(state), FilterMask(state));
    if (state.motion == Motion::Dynamic) {
        SyncDynamic(state);
        state.body->setLinearVelocity(ToBullet(state.velocity));
        state.body->setAngularVelocity(ToBullet(state.angularVelocity));
    }
    state.version = state.placedVersion = state.object->transform().version();
    state.kinematicSaves = DynamicsWorld::kSavesAfterMove;
    state.moves.also = &mFixedMoves;
    state.object->transform().SetWatch(state.motion == Motion::Dynamic ? nullptr : &state.moves);
    state.movesStepped = state.movesQueried = state.moves.writes;
    state.depth = DepthOf(*state.object);
    if (state.rigidbody) state.rigidbody->state = &state;
    if (!state.listed)
        mInWorld.insert(std::upper_bound(mInWorld.begin(), mInWorld.end(), &state, BySerial),
                        &state);
    state.listed = true;
    mOrdersStale = true;
    ++mBodiesVersion;
    ++mPosesVersion;
    mJoints.Touch();
}

// Takes the body out of the world; a dynamic body's velocities wait in the record.
void PhysicsScene::Impl::Teardown(BodyState& state) {
    if (!state.body) return;
    if (state.motion == Motion::Dynamic) {
        state.velocity = FromBullet(state.body->getLinearVelocity());
        state.angularVelocity = FromBullet(state.body->getAngularVelocity());
    }
    WakeTouching(*state.body);
    mJoints.Release(*state.body);
    mWorld.RemoveBody(state.body.get());
    state.object->transform().SetWatch(nullptr);
    state.body.reset();
    state.shape = BuiltShape{};
    if (state.rigidbody) state.rigidbody->state = nullptr;
    mOrdersStale = true;
    ++mBodiesVersion;
    ++mPosesVersion;
}

CapsuleMoveMemo& PhysicsScene::Impl::MemoOf(const CharacterController& controller) {
    for (Standing& s : mStanding)
        if (s.controller.Get() == &controller) return s.memo;
    std::erase_if(mStanding, [](const Standing& s) { return !s.controller; });
    return mStanding.emplace_back(Standing{&controller, {}}).memo;
}

void PhysicsScene::Impl::RefreshOrders() {
    if (!mOrdersStale) return;
    std::erase_if(mInWorld, [](BodyState* state) {
        state->listed = state->body != nullptr;
        return !state->listed;
    });
    mForgotten.clear();
    mWriteOrder.clear();
    mFixed.clear();
    mStatic.clear();
    mKinematic.clear();
    for (BodyState* state : mInWorld) {
        if (state->motion == Motion::Dynamic) {
            mWriteOrder.push_back(state);
            continue;
        }
        mFixed.push_back(state);
        (state->motion == Motion::Static ? mStatic : mKinematic).push_back(state);
    }
    std::stable_sort(mWriteOrder.begin(), mWriteOrder.end(), ParentsFirst);
    mOrdersStale = false;
}

// --- The step -----------------------------------------------------------------------------------

// Bodies are pushed by kind, static ones first: only static ones touch the broadphase, and each
// kinematic or dynamic body's push is its own, so the order is kept where it can matter.
void PhysicsScene::Impl::Step(float dt) {
    RefreshOrders();  // a body may have left since the last step
    MarkMotionSwitches();
    if (!mDirty.empty()) RebuildDirty();
    if (mJoints.stale()) mJoints.Refresh([this](const GameObject& object) { return Find(object); });
    RefreshOrders();
    if (mFixedMoves.writes != mFixedMovesStepped) {
        mFixedMovesStepped = mFixedMoves.writes;
        for (BodyState* state : mStatic)
            if (WrittenSince(*state, state->movesStepped) &&
                state->object->transform().version() != state->version)
                SyncStatic(*state);
        for (BodyState* state : mKinematic)
            if (WrittenSince(*state, state->movesStepped)) PushKinematic(*state);
    }
    // Every static and kinematic body now holds its transform's pose: until one is written
    // again, a query finds nothing to place.
    mFixedMovesQueried = mFixedMovesStepped;
    for (BodyState* state : mWriteOrder) PushDynamic(*state);
    mWorld.stepSimulation(dt, 0);
    Damp(dt);
    WriteBack();
    mTracker.Gather(mDispatcher, mBegan);
}

// Game code may write Rigidbody::isKinematic directly instead of calling SetKinematic.
void PhysicsScene::Impl::MarkMotionSwitches() {
    for (BodyState* state : mKinematic)
        if (!state->rigidbody->isKinematic && MotionOf(*state) != state->motion) MarkDirty(*state);
    for (BodyState* state : mWriteOrder)
        if (state->rigidbody->isKinematic) MarkDirty(*state);
}

void PhysicsScene::Impl::RebuildDirty() {
    if (mDirty.empty()) return;
    std::vector<BodyState*> dirty;
    dirty.swap(mDirty);
    std::sort(dirty.begin(), dirty.end(), BySerial);
    for (BodyState* state : dirty)
        if (state->dirty) Rebuild(*state);
}

// Only the world transform: Bullet derives the kinematic velocity from the move. An unmoved
// object keeps the transform its body already holds (at rest, as before).
void PhysicsScene::Impl::PushKinematic(BodyState& state) {
    std::uint64_t version = state.object->transform().version();
    if (version == state.version) return;
    if (version != state.placedVersion) {
        state.body->setWorldTransform(BodyTransformOf(state));
        state.placedVersion = version;
    }
    state.version = version;
    state.kinematicSaves = DynamicsWorld::kSavesAfterMove;
    ++mPosesVersion;
}

void PhysicsScene::Impl::PushDynamic(BodyState& state) {
    SyncDynamic(state);
    if (state.object->transform().version() != state.version) Teleport(state);
    ApplyForces(state);
    state.awakeBeforeStep = state.body->isActive();
}

void PhysicsScene::Impl::SyncStatic(BodyState& state) {
    if (state.object->transform().version() == state.version) return;
    ++mPosesVersion;
    WakeTouching(*state.body);
    Teleport(state);
    mWorld.updateSingleAabb(state.body.get());
}

// Queries between steps see the colliders as game code left them: changed bodies rebuilt,
// moved static ones teleported and kinematic ones placed (their step velocity still comes
// from the whole move since the last step).
void PhysicsScene::Impl::PrepareQueries() {
    if (!mDirty.empty()) RebuildDirty();
    RefreshOrders();
    if (mFixedMoves.writes == mFixedMovesQueried) return;
    mFixedMovesQueried = mFixedMoves.writes;
    for (BodyState* state : mFixed)
        if (WrittenSince(*state, state->movesQueried) &&
            state->object->transform().version() != state->version)
            PlaceFixed(*state);
}

// A static or kinematic body whose object game code moved, for queries.
void PhysicsScene::Impl::PlaceFixed(BodyState& state) {
    if (state.motion == Motion::Static) {
        SyncStatic(state);
        return;
    }
    std::uint64_t version = state.object->transform().version();
    if (version == state.placedVersion) return;
    state.body->setWorldTransform(BodyTransformOf(state));
    state.placedVersion = version;
    mWorld.updateSingleAabb(state.body.get());
    ++mPosesVersion;
}

// Fields game code may change between steps.
void PhysicsScene::Impl::SyncDynamic(BodyState& state) {
    btRigidBody& body = *state.body;
    const Rigidbody& rb = *state.rigidbody;
    btVector3 gravity = rb.useGravity ? btVector3(0, -kGravity, 0) : btVector3(0, 0, 0);
    if (gravity != body.getGravity()) {
        body.setGravity(gravity);
        body.activate(true);  // a body asleep in mid-air starts to fall
    }
    float mass = SimulatedMass(rb);
    if (mass != state.builtMass) {
        btVector3 inertia(0, 0, 0);
        state.shape.root->calculateLocalInertia(mass, inertia);
        body.setMassProps(mass, inertia);
        body.updateInertiaTensor();
        state.builtMass = mass;
    }
    float radius = rb.continuous ? state.shape.innerRadius : 0;
    body.setCcdMotionThreshold(radius * kCcdThresholdFactor);
    body.setCcdSweptSphereRadius(radius);
}

void PhysicsScene::Impl::Teleport(BodyState& state) {
    btTransform t = BodyTransformOf(state);
    state.body->setWorldTransform(t);
    state.body->setInterpolationWorldTransform(t);
    if (state.motion == Motion::Dynamic) state.body->activate(true);
    state.version = state.object->transform().version();
}

// Bodies resting on one that moves away or leaves would otherwise sleep on in mid-air: Bullet
// wakes nothing for a static body's move.
void PhysicsScene::Impl::WakeTouching(const btCollisionObject& body) {
    for (int i = 0, n = mDispatcher.getNumManifolds(); i < n; ++i) {
        const btPersistentManifold* m = mDispatcher.getManifoldByIndexInternal(i);
        const btCollisionObject* other = m->getBody0() == &body   ? m->getBody1()
                                         : m->getBody1() == &body ? m->getBody0()
                                                                  : nullptr;
        if (!other) continue;
        auto* state = static_cast<BodyState*>(other->getUserPointer());
        if (state && state->dynamic()) state->body->activate(true);
    }
}

void PhysicsScene::Impl::ApplyForces(BodyState& state) {
    Vector3 total = state.force + state.acceleration * state.builtMass;
    state.force = state.acceleration = Vector3{};
    if (total == Vector3{}) return;
    Vector3 perSecond =
        FromBullet(state.body->getLinearVelocity()) + total * state.body->getInvMass();
    if (!Admits(state, "waiting force", total, perSecond)) return;
    state.body->applyCentralForce(ToBullet(total));
    state.body->activate(true);
}

void PhysicsScene::Impl::Damp(float dt) {
    for (BodyState* state : mWriteOrder) {
        const Rigidbody& rb = *state->rigidbody;
        btRigidBody& body = *state->body;
        if (rb.drag > 0) body.setLinearVelocity(body.getLinearVelocity() / (1 + rb.drag * dt));
        if (rb.angularDrag > 0)
            body.setAngularVelocity(body.getAngularVelocity() / (1 + rb.angularDrag * dt));
    }
}

// Parents first, so that a child's world pose is set after its parent's moved it; the versions
// are taken after every write, for a parent's write changes its children's versions too.
void PhysicsScene::Impl::WriteBack() {
    for (BodyState* state : mWriteOrder) {
        if (!state->awakeBeforeStep && !state->body->isActive()) continue;  // asleep: unmoved
        const btTransform& t = state->body->getWorldTransform();
        Transform& transform = state->object->transform();
        transform.SetPosition(ObjectPositionOf(*state, t));
        transform.SetRotation(FromBullet(t.getRotation()));
    }
    for (BodyState* state : mWriteOrder) state->version = state->object->transform().version();
}

// --- The guard against non-finite numbers ------------------------------------------------------

bool PhysicsScene::Impl::Admits(const BodyState& state, std::string_view what, Vector3 value,
                                Vector3 outcome) {
    if (IsFinite(value) && IsFinite(outcome)) return true;
    mLog.Warning(RefusedForceText(state.object->name(), what, value));
    return false;
}

// The velocity an Impulse or a VelocityChange leaves the body with.
Vector3 PhysicsScene::Impl::VelocityAfter(const BodyState& state, const Rigidbody& rb,
                                          ForceMode mode, Vector3 force) const {
    bool dynamic = state.dynamic();
    Vector3 now = dynamic ? FromBullet(state.body->getLinearVelocity()) : state.velocity;
    if (mode == ForceMode::VelocityChange) return now + force;
    return now + force * (dynamic ? state.body->getInvMass() : 1 / SimulatedMass(rb));
}

// --- PhysicsScene -------------------------------------------------------------------------------

PhysicsScene::PhysicsScene(const Tracer& tracer, Log& log)
    : mImpl(std::make_unique<Impl>(tracer, log)) {}
PhysicsScene::~PhysicsScene() = default;

void PhysicsScene::MarkDirty(GameObject& object) {
    mImpl->MarkDirty(mImpl->Record(object));
}
void PhysicsScene::Forget(GameObject& object) {
    mImpl->Forget(object);
}
void PhysicsScene::Step(float dt) {
    mImpl->Step(dt);
}
const std::vector<ContactEvent>& PhysicsScene::contacts() const {
    return mImpl->mBegan;
}
int PhysicsScene::bodyCount() const {
    return mImpl->mWorld.getNumCollisionObjects();
}

void PhysicsScene::AddForce(Rigidbody& rb, Vector3 force, ForceMode mode) {
    if (mImpl->mTracer.On(TraceKind::Forces))
        mImpl->mTracer.Line(TraceKind::Forces, ForceTraceLine(rb.gameObject().name(), mode, force));
    if (rb.isKinematic) return;
    BodyState& state = mImpl->Record(rb.gameObject());
    if (state.body && state.motion == Motion::Kinematic) return;  // a plane's: nothing moves it
    Vector3 outcome = mode == ForceMode::Force ? state.force + force
                      : mode == ForceMode::Acceleration
                          ? state.acceleration + force
                          : mImpl->VelocityAfter(state, rb, mode, force);
    if (!mImpl->Admits(state, ForceModeName(mode), force, outcome)) return;
    switch (mode) {
        case ForceMode::Force:
            state.force += force;
            break;
        case ForceMode::Acceleration:
            state.acceleration += force;
            break;
        case ForceMode::Impulse:
            if (state.dynamic())
                state.body->applyCentralImpulse(ToBullet(force));
            else
                state.velocity += force / SimulatedMass(rb);
            break;
        case ForceMode::VelocityChange:
            if (state.dynamic())
                state.body->setLinearVelocity(state.body->getLinearVelocity() + ToBullet(force));
            else
                state.velocity += force;
            break;
    }
    if (state.dynamic()) state.body->activate(true);
}

void PhysicsScene::SetVelocity(Rigidbody& rb, Vector3 velocity) {
    if (rb.isKinematic) return;
    BodyState& state = mImpl->Record(rb.gameObject());
    if (!mImpl->Admits(state, "velocity", velocity, velocity)) return;
    if (!state.dynamic()) {
        state.velocity = velocity;
        return;
    }
    state.body->setLinearVelocity(ToBullet(velocity));
    state.body->activate(true);
}

Vector3 PhysicsScene::Velocity(const Rigidbody& rb) const {
    const BodyState* state = rb.state ? rb.state : mImpl->Find(rb.gameObject());
    if (!state) return {};
    if (state->body && state->motion != Motion::Static)
        return FromBullet(state->body->getLinearVelocity());
    return state->velocity;
}

Vector3 PhysicsScene::AngularVelocity(const Rigidbody& rb) const {
    const BodyState* state = rb.state ? rb.state : mImpl->Find(rb.gameObject());
    if (!state) return {};
    if (state->body && state->motion != Motion::Static)
        return FromBullet(state->body->getAngularVelocity());
    return state->angularVelocity;
}

bool PhysicsScene::MoveCharacter(CharacterController& c, Vector3 displacement) {
    mImpl->PrepareQueries();
    Transform& t = c.transform();
    Vector3 offset = t.rotation() * c.center;
    CapsuleMove move{&c.gameObject(), c.radius, c.height, c.slopeLimit, c.stepOffset, c.skinWidth};
    btVector3 start = ToBullet(t.position() + offset), by = ToBullet(displacement);
    CapsuleMoveMemo& memo = mImpl->MemoOf(c);
    std::uint64_t bodies = mImpl->mBodiesVersion, poses = mImpl->mPosesVersion;
    if (const CapsuleMoveResult* same =
            memo.Recall(mImpl->mWorld, move, start, by, bodies, poses, mImpl->mWriteOrder))
        return same->grounded;  // it stood here last time, and nothing near it changed
    CapsuleMoveResult result = MoveCapsule(mImpl->mWorld, move, start, by);
    bool stands = result.grounded && btVector3(by.x(), 0, by.z()).length2() <= kStill * kStill;
    float still = stands ? kStandJitter : kStill;
    if (result.center.distance2(start) > still * still) {
        t.SetPosition(FromBullet(result.center) - offset);
        memo.Forget();
    } else {
        memo.Remember(mImpl->mWorld, move, start, by, bodies, result, poses);
    }
    return result.grounded;
}

void PhysicsScene::AddJoint(CharacterJoint& joint) {
    mImpl->mJoints.Add(joint);
}
void PhysicsScene::RemoveJoint(const CharacterJoint& joint) {
    mImpl->mJoints.Remove(joint);
}

void PhysicsScene::SetKinematic(Rigidbody& rb, bool kinematic) {
    bool handedOver = rb.isKinematic && !kinematic;
    rb.isKinematic = kinematic;
    BodyState* state = mImpl->Find(rb.gameObject());
    if (!state) return;
    if (handedOver) state->ClearMotion();
    if (state->body && state->rigidbody == &rb && MotionOf(*state) != state->motion)
        mImpl->Rebuild(*state);
}

}  // namespace fg
