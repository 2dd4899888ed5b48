// One frame of level 1, headless, against the bare Bullet step of the same bodies.
//
//   BM_Level1Frame              Engine::Frame of 0.02 s: input, user interface, starts, the fixed
//                               update of the game code, one physics step with its contact
//                               events, updates, timed calls, end of frame.
//   BM_Level1BareBullet         a btDiscreteDynamicsWorld set up as engine/physics sets up its own,
//                               holding the bodies read from the engine's loaded level 1.
//   BM_Level1FrameVsBareBullet  both, in alternating chunks of frames, in one run; "ratio" is the
//                               frame's cost over the bare step's. Target: at most 1.25.
//
// The bare step does what a user of Bullet alone must do to play the same match, and no more:
// stepSimulation(0.02, 0), the game's drag law on the dynamic bodies (needed for the same motion;
// Bullet's own damping would cost the same), and a walk of the contact manifolds that finds the
// pairs which began touching. The game cannot go without those events (goal, borders, the
// defenders' legs), so a baseline without them would flatter Bullet; "ratio_step_only" shows the
// figure against stepSimulation alone as well. Reading poses back into game objects, input, the
// user interface and the game code are the engine's overhead and are left out of the baseline.
//
// The ball keeps moving in both worlds the same way: every kKickFrames frames it is put back on
// its spot and given the next velocity of kKicks, so that it flies, lands and rolls without
// reaching a trigger, and never sleeps. "ball_gap_m" is how far apart the two balls ended up:
// zero when the two worlds really hold the same bodies.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <memory>
#include <utility>
#include <vector>

#include <btBulletDynamicsCommon.h>

#include "app/session.h"
#include "platform/physics.h"
#include "platform/world.h"

namespace {

constexpr double kFrame = 0.02;         // s: one physics step per frame
constexpr float kStep = 0.02f;          // s
constexpr int kWarmupFrames = 50;       // the level starts and the ball settles
constexpr long kKickFrames = 100;       // the ball is kicked again every 2 s
constexpr fg::Vector3 kKicks[] = {      // m/s: lobs and a low roll, all within the borders
    {1.5f, 4, 6}, {-2, 3, 5}, {0.5f, 0, 7}, {-1, 6, 2}};

// Bullet set up as engine/physics does (physics_scene.cpp, body_state.cpp): keep in step.
constexpr float kGravity = 9.81f;             // m/s^2
constexpr float kFriction = 0.7745967f;       // per side; Bullet multiplies the two
constexpr float kSleepLinear = 0.1f;          // m/s
constexpr float kSleepAngular = 0.1f;         // rad/s
constexpr float kMinMass = 1e-7f;             // kg
constexpr float kCcdThresholdFactor = 0.5f;
constexpr float kBoxMargin = 0.04f;           // m, at most: a quarter of the smallest half extent
constexpr float kMinExtent = 1e-4f;           // m
enum FilterBit : int { kDynamicBit = 1, kKinematicBit = 2, kStaticBit = 4, kTriggerBit = 8 };

btVector3 ToBt(fg::Vector3 v) { return {v.x, v.y, v.z}; }
fg::Vector3 FromBt(const btVector3& v) { return {v.x(), v.y(), v.z()}; }

fg::Vector3 KickAt(long frame) {
    return kKicks[std::size_t(frame / kKickFrames) % std::size(kKicks)];
}

// --- The engine's level 1 ------------------------------------------------------------------------

class Level1 {
public:
    Level1() : mSession(Options()) {
        mSession.Launch(1);
        for (int i = 0; i < kWarmupFrames; ++i) mSession.engine().Frame(kFrame, mNoInput);
        mBall = mSession.world().Find("Ball");
        mBody = mBall ? mBall->GetComponent<fg::Rigidbody>() : nullptr;
        mLogLines = mSession.log().lines().size();
    }

    bool ready() const { return mBody != nullptr; }
    fg::Session& session() { return mSession; }
    fg::GameObject& ball() { return *mBall; }

    void Frame() {
        if (mFrame % kKickFrames == 0) {
            mBall->transform().SetPosition(mSpot);
            mBody->SetVelocity(KickAt(mFrame));
        }
        ++mFrame;
        mSession.engine().Frame(kFrame, mNoInput);
    }

    // The game logged something (a trigger reached, a level ended): not the motion measured.
    bool strayed() { return mSession.log().lines().size() != mLogLines; }

private:
    static fg::SessionOptions Options() {
        fg::SessionOptions options;
        options.scenesDir = fg::DefaultScenesDir();
        options.settings = fg::Settings::Load(fg::DefaultSettingsFile());
        return options;
    }

    fg::Session mSession;
    const fg::InputFrame mNoInput{};
    fg::GameObject* mBall = nullptr;
    fg::Rigidbody* mBody = nullptr;
    fg::Vector3 mSpot{0, 0.25f, 0};
    long mFrame = 0;
    std::size_t mLogLines = 0;
};

// --- The same bodies in a bare Bullet world ------------------------------------------------------

class BareWorld {
public:
    // One body per object of `level` with live colliders or a live Rigidbody, in creation order
    // (the engine's order), at the object's pose and with its velocities.
    explicit BareWorld(Level1& level);
    ~BareWorld();
    BareWorld(const BareWorld&) = delete;
    BareWorld& operator=(const BareWorld&) = delete;

    int bodyCount() const { return mWorld.getNumCollisionObjects(); }
    bool ready() const { return mBall != nullptr; }
    fg::Vector3 ballPosition() const {
        return FromBt(mBall->body->getWorldTransform().getOrigin());
    }
    long began() const { return mBegan; }

    // The same kick as Level1::Frame, one step, and the work a bare user needs after it.
    void Frame(bool contacts = true) {
        if (mFrame % kKickFrames == 0) Kick(KickAt(mFrame));
        ++mFrame;
        for (auto& [body, pose] : mKinematic) body->setWorldTransform(pose);
        mWorld.stepSimulation(kStep, 0);
        Damp();
        if (contacts) GatherBegins();
    }

private:
    struct Body {
        std::unique_ptr<btCollisionShape> shape;
        std::vector<std::unique_ptr<btCollisionShape>> children;  // of a compound shape
        float innerRadius = 0;  // the swept sphere of continuous collision detection
        std::unique_ptr<btRigidBody> body;
        float drag = 0, angularDrag = 0;
    };
    using Pair = std::pair<const btCollisionObject*, const btCollisionObject*>;

    void Add(const fg::GameObject& object);
    void StartMoving(Body& body, const fg::Rigidbody& rb, bool ball);
    static void BuildShape(Body& body, const std::vector<const fg::Collider*>& parts,
                           fg::Vector3 scale);
    void Kick(fg::Vector3 velocity);
    void Damp();
    void GatherBegins();

    btDefaultCollisionConfiguration mConfig;
    btCollisionDispatcher mDispatcher{&mConfig};
    btDbvtBroadphase mBroadphase;
    btSequentialImpulseConstraintSolver mSolver;
    btDiscreteDynamicsWorld mWorld{&mDispatcher, &mBroadphase, &mSolver, &mConfig};
    std::vector<std::unique_ptr<Body>> mBodies;
    std::vector<Body*> mDynamic;
    std::vector<std::pair<btRigidBody*, btTransform>> mKinematic;  // and the pose they hold
    Body* mBall = nullptr;
    const fg::GameObject* mBallObject = nullptr;
    btVector3 mSpot{0, 0.25f, 0};
    std::vector<Pair> mTouching, mNext;  // sorted
    long mBegan = 0;
    long mFrame = 0;
};

BareWorld::BareWorld(Level1& level) : mBallObject(&level.ball()) {
    mWorld.setGravity(btVector3(0, -kGravity, 0));
    mWorld.getSolverInfo().m_solverMode &= ~SOLVER_RANDMIZE_ORDER;
    mWorld.setForceUpdateAllAabbs(false);
    for (fg::GameObject* o : level.session().world().objects())
        if (o->activeInHierarchy()) Add(*o);
}

BareWorld::~BareWorld() {
    for (auto& b : mBodies) mWorld.removeRigidBody(b->body.get());
}

// --- Shapes, by the engine's rules (engine/physics/shapes.cpp) ----------------------------------

fg::Vector3 Abs(fg::Vector3 v) { return {std::fabs(v.x), std::fabs(v.y), std::fabs(v.z)}; }
float MaxOf(fg::Vector3 v) { return std::max({v.x, v.y, v.z}); }

// The product of the local scales up the hierarchy, without signs.
fg::Vector3 WorldScale(const fg::GameObject& object) {
    fg::Vector3 scale = object.transform().localScale();
    for (const fg::GameObject* p = object.parent(); p; p = p->parent())
        scale = fg::Vector3::Scale(scale, p->transform().localScale());
    return Abs(scale);
}

struct Leaf {
    std::unique_ptr<btCollisionShape> shape;
    float innerRadius = 0;
};

Leaf BoxLeaf(const fg::BoxCollider& c, fg::Vector3 scale) {
    fg::Vector3 half = fg::Vector3::Scale(Abs(c.size), scale) * 0.5f;
    half = {std::max(half.x, kMinExtent), std::max(half.y, kMinExtent),
            std::max(half.z, kMinExtent)};
    float smallest = std::min({half.x, half.y, half.z});
    auto box = std::make_unique<btBoxShape>(ToBt(half));
    box->setMargin(std::min(kBoxMargin, smallest * 0.25f));
    return {std::move(box), smallest};
}

Leaf CapsuleLeaf(const fg::CapsuleCollider& c, fg::Vector3 s) {
    int axis = std::clamp(c.direction, 0, 2);
    float cross = axis == 0   ? std::max(s.y, s.z)
                  : axis == 1 ? std::max(s.x, s.z)
                              : std::max(s.x, s.y);
    float r = std::max(c.radius * cross, kMinExtent);
    float along = axis == 0 ? s.x : axis == 1 ? s.y : s.z;
    float straight = std::max(c.height * along - 2 * r, 0.0f);
    if (axis == 0) return {std::make_unique<btCapsuleShapeX>(r, straight), r};
    if (axis == 1) return {std::make_unique<btCapsuleShape>(r, straight), r};
    return {std::make_unique<btCapsuleShapeZ>(r, straight), r};
}

// A plane through the object (moved along its normal by `offsetY`), facing its up.
Leaf LeafOf(const fg::Collider& c, fg::Vector3 scale, float offsetY = 0) {
    if (auto* s = dynamic_cast<const fg::SphereCollider*>(&c)) {
        float r = std::max(s->radius * MaxOf(scale), kMinExtent);
        return {std::make_unique<btSphereShape>(r), r};
    }
    if (auto* b = dynamic_cast<const fg::BoxCollider*>(&c)) return BoxLeaf(*b, scale);
    if (auto* k = dynamic_cast<const fg::CapsuleCollider*>(&c)) return CapsuleLeaf(*k, scale);
    return {std::make_unique<btStaticPlaneShape>(btVector3(0, 1, 0), offsetY), 0};
}

// --- Bodies --------------------------------------------------------------------------------------

// The live colliders and the first live Rigidbody of an object, as the engine collects them.
struct Live {
    std::vector<const fg::Collider*> parts;
    const fg::Rigidbody* rb = nullptr;
    bool plane = false;
    bool allTriggers = false;
    bool kinematic() const { return rb && (rb->isKinematic || plane); }
    bool dynamic() const { return rb && !kinematic(); }
};

Live CollectLive(const fg::GameObject& object) {
    Live live;
    bool triggers = true;
    for (const auto& component : object.components()) {
        const fg::Component* c = component.get();
        if (!c->isActiveAndEnabled()) continue;
        if (auto* collider = dynamic_cast<const fg::Collider*>(c)) {
            live.parts.push_back(collider);
            live.plane = live.plane || dynamic_cast<const fg::PlaneCollider*>(c);
            triggers = triggers && collider->isTrigger;
        } else if (auto* rb = dynamic_cast<const fg::Rigidbody*>(c); rb && !live.rb) {
            live.rb = rb;
        }
    }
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

int MaskOf(const Live& live) {
    if (live.parts.empty()) return 0;
    if (live.dynamic()) return kDynamicBit | kKinematicBit | kStaticBit | kTriggerBit;
    if (!live.kinematic()) return kDynamicBit | kKinematicBit;
    return live.allTriggers ? kDynamicBit | kKinematicBit | kStaticBit : kDynamicBit | kTriggerBit;
}

// Kinematic bodies are handed their pose before every step, as an animated rig's bones are;
// here the pose they were built at, for level 1's idle kicker holds still.
void BareWorld::Add(const fg::GameObject& object) {
    Live live = CollectLive(object);
    if (!live.rb && live.parts.empty()) return;
    auto body = std::make_unique<Body>();
    BuildShape(*body, live.parts, WorldScale(object));
    bool dynamic = live.dynamic();
    float mass = dynamic ? std::max(live.rb->mass, kMinMass) : 0;
    btVector3 inertia(0, 0, 0);
    if (dynamic) body->shape->calculateLocalInertia(mass, inertia);
    btRigidBody::btRigidBodyConstructionInfo info(mass, nullptr, body->shape.get(), inertia);
    const fg::Transform& t = object.transform();
    fg::Quaternion q = t.rotation();
    info.m_startWorldTransform = btTransform(btQuaternion(q.x, q.y, q.z, q.w), ToBt(t.position()));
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
        mKinematic.emplace_back(&b, info.m_startWorldTransform);
    }
    b.setSleepingThresholds(kSleepLinear, kSleepAngular);
    mWorld.addRigidBody(&b, GroupOf(live), MaskOf(live));
    if (dynamic) StartMoving(*body, *live.rb, &object == mBallObject);
    mBodies.push_back(std::move(body));
}

void BareWorld::StartMoving(Body& body, const fg::Rigidbody& rb, bool ball) {
    btRigidBody& b = *body.body;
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
void BareWorld::BuildShape(Body& body, const std::vector<const fg::Collider*>& parts,
                           fg::Vector3 scale) {
    if (parts.empty()) {  // a Rigidbody without colliders: a speck that touches nothing
        body.shape = std::make_unique<btSphereShape>(0.01f);
        body.innerRadius = 0.01f;
        return;
    }
    const fg::Collider& first = *parts.front();
    bool plane = dynamic_cast<const fg::PlaneCollider*>(&first) != nullptr;
    if (parts.size() == 1 && (plane || first.center == fg::Vector3{})) {
        Leaf leaf = LeafOf(first, scale, first.center.y * scale.y);
        body.shape = std::move(leaf.shape);
        body.innerRadius = leaf.innerRadius;
        return;
    }
    auto compound = std::make_unique<btCompoundShape>(true, int(parts.size()));
    float inside = 0, smallest = -1;
    for (const fg::Collider* c : parts) {
        Leaf leaf = LeafOf(*c, scale);
        fg::Vector3 offset = fg::Vector3::Scale(c->center, scale);
        btTransform local(btQuaternion::getIdentity(), ToBt(offset));
        compound->addChildShape(local, leaf.shape.get());
        inside = std::max(inside, leaf.innerRadius - offset.Length());
        if (leaf.innerRadius > 0 && (smallest < 0 || leaf.innerRadius < smallest))
            smallest = leaf.innerRadius;
        body.children.push_back(std::move(leaf.shape));
    }
    body.shape = std::move(compound);
    body.innerRadius = inside > 0 ? inside : std::max(smallest, 0.0f) * 0.5f;
}

// Back on the spot, keeping its turn and spin, as the engine teleports a moved body.
void BareWorld::Kick(fg::Vector3 velocity) {
    btRigidBody& b = *mBall->body;
    btTransform t(b.getWorldTransform().getRotation(), mSpot);
    b.setWorldTransform(t);
    b.setInterpolationWorldTransform(t);
    b.setLinearVelocity(ToBt(velocity));
    b.activate(true);
}

// The game's drag law: each step the velocities are divided by 1 + drag x step.
void BareWorld::Damp() {
    for (Body* d : mDynamic) {
        btRigidBody& b = *d->body;
        if (d->drag > 0) b.setLinearVelocity(b.getLinearVelocity() / (1 + d->drag * kStep));
        if (d->angularDrag > 0)
            b.setAngularVelocity(b.getAngularVelocity() / (1 + d->angularDrag * kStep));
    }
}

// A pair begins when a point of its manifold reaches distance <= 0 while it was not touching;
// it stays touching while its manifold keeps any point (the engine's rule).
void BareWorld::GatherBegins() {
    mNext.clear();
    for (int i = 0, n = mDispatcher.getNumManifolds(); i < n; ++i) {
        const btPersistentManifold* m = mDispatcher.getManifoldByIndexInternal(i);
        if (m->getNumContacts() == 0) continue;
        bool touching = false;
        for (int j = 0; j < m->getNumContacts() && !touching; ++j)
            touching = m->getContactPoint(j).getDistance() <= 0;
        Pair pair = std::minmax(m->getBody0(), m->getBody1());
        bool was = std::binary_search(mTouching.begin(), mTouching.end(), pair);
        if (touching || was) mNext.push_back(pair);
        if (touching && !was) ++mBegan;
    }
    std::sort(mNext.begin(), mNext.end());
    mTouching.swap(mNext);
}

bool Ready(benchmark::State& state, const Level1& level) {
    if (level.ready()) return true;
    state.SkipWithError("level 1 has no Ball with a Rigidbody");
    return false;
}

bool Ready(benchmark::State& state, Level1& level, const BareWorld& bare) {
    if (!Ready(state, level)) return false;
    if (bare.ready() && bare.bodyCount() == level.session().engine().physics().bodyCount())
        return true;
    state.SkipWithError("the bare world does not hold the engine's bodies");
    return false;
}

void CheckStayed(benchmark::State& state, Level1& level) {
    if (level.strayed()) state.SkipWithError("the game logged during the run: the ball strayed");
}

// --- Benchmarks ----------------------------------------------------------------------------------

void BM_Level1Frame(benchmark::State& state) {
    Level1 level;
    if (!Ready(state, level)) return;
    for (auto _ : state) level.Frame();
    CheckStayed(state, level);
    state.counters["bodies"] = level.session().engine().physics().bodyCount();
}
BENCHMARK(BM_Level1Frame)->Unit(benchmark::kMicrosecond);

void BM_Level1BareBullet(benchmark::State& state) {
    Level1 level;
    BareWorld bare(level);
    if (!Ready(state, level, bare)) return;
    for (auto _ : state) bare.Frame();
    state.counters["bodies"] = bare.bodyCount();
    state.counters["began"] = double(bare.began());
}
BENCHMARK(BM_Level1BareBullet)->Unit(benchmark::kMicrosecond);

// Chunks of frames, engine and bare world taking turns at going first, each chunk timed on its
// own; the two worlds stay frame for frame in the same place of the kick cycle.
void BM_Level1FrameVsBareBullet(benchmark::State& state) {
    using Clock = std::chrono::steady_clock;
    constexpr int kChunk = 50;  // frames
    Level1 level;
    BareWorld bare(level);
    BareWorld stepOnly(level);
    if (!Ready(state, level, bare) || !Ready(state, level, stepOnly)) return;
    Clock::duration frameTime{}, bareTime{}, stepTime{};
    double gap = 0;
    auto time = [](auto&& run) {
        auto start = Clock::now();
        for (int i = 0; i < kChunk; ++i) run();
        return Clock::now() - start;
    };
    bool engineFirst = true;
    for (auto _ : state) {
        auto runEngine = [&] { frameTime += time([&] { level.Frame(); }); };
        auto runBare = [&] {
            bareTime += time([&] { bare.Frame(); });
            stepTime += time([&] { stepOnly.Frame(false); });
        };
        if (engineFirst) {
            runEngine();
            runBare();
        } else {
            runBare();
            runEngine();
        }
        engineFirst = !engineFirst;
        gap = std::max(gap, double(fg::Vector3::Distance(level.ball().transform().position(),
                                                         bare.ballPosition())));
    }
    CheckStayed(state, level);
    double frames = double(state.iterations()) * kChunk;
    auto us = [&](Clock::duration d) {
        return std::chrono::duration<double, std::micro>(d).count() / frames;
    };
    state.counters["frame_us"] = us(frameTime);
    state.counters["bare_us"] = us(bareTime);
    state.counters["step_only_us"] = us(stepTime);
    state.counters["ratio"] = us(frameTime) / us(bareTime);
    state.counters["ratio_step_only"] = us(frameTime) / us(stepTime);
    state.counters["ball_gap_m"] = gap;
}
BENCHMARK(BM_Level1FrameVsBareBullet)->Unit(benchmark::kMillisecond);

}  // namespace
