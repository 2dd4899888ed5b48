// One frame of the hardest level (level 8: five defenders, a goalkeeper, a kicker), headless,
// after Play is pressed, against the bare Bullet step of the same bodies plus the bare
// DetourCrowd update of the same agents on the same mesh.
//
//   BM_Level8Frame               Engine::Frame of 0.02 s with the defenders chasing the ball.
//   BM_Level8FrameVsBare         the engine's frame and the bare work, in alternating chunks of
//                                frames, in one run; "ratio" is the frame's cost over the bare
//                                work's. Target: at most 1.3.
//
// The bare work is what a user of Bullet and Detour alone must do to play the same match:
//   - a btDiscreteDynamicsWorld set up as engine/physics sets up its own, holding the bodies
//     read from the engine's level after Play; each step its kinematic bodies (the bones of
//     every rig) are handed their pose, replayed from the poses the engine's animation gave
//     them frame by frame (recorded before the run), then stepSimulation(0.02, 0), the game's
//     drag law and a walk of the manifolds that finds the pairs which began touching;
//   - a dtCrowd with the same agents (same parameters, obstacle avoidance on while an agent has
//     neighbours, as the engine's) on a mesh built as the engine builds its own; each frame the
//     agents are sent where the engine's were sent in the same frame of the recording (the
//     nearest point of the mesh to it, as the engine does), then one crowd update.
// Input, the user interface, the game code, the character controller and the reading of poses
// into game objects are the engine's overhead and are left out of the baseline.
//
// The ball keeps moving in reach of the defenders in both worlds: every kKickFrames frames it
// is put back on its spot between the wall and the defenders and rolled gently the next way of
// kKicks, and put back at once when a tackle sends it farther than kReach from the spot, so
// that it reaches neither the goal nor a border. The run is skipped with an error if it does.
// Both worlds keep the same rule; their balls go their own ways, for their defenders do.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <memory>
#include <utility>
#include <vector>

#include <recastnavigation/DetourCrowd.h>
#include <recastnavigation/DetourNavMesh.h>
#include <recastnavigation/DetourNavMeshQuery.h>
#include <btBulletDynamicsCommon.h>

#include "app/session.h"
#include "engine/app/log_sink.h"
#include "engine/nav/nav_geometry.h"
#include "engine/nav/nav_mesh_builder.h"
#include "match/InGameUi.h"
#include "platform/nav.h"
#include "platform/physics.h"
#include "platform/world.h"

namespace {

constexpr int kLevel = 8;
constexpr double kFrame = 0.02;         // s: one physics step per frame
constexpr float kStep = 0.02f;          // s
constexpr int kWarmupFrames = 50;       // the level starts and the ball settles
constexpr long kKickFrames = 50;        // the ball is rolled again every second
constexpr float kReach = 4;             // m: a ball tackled farther from its spot goes back
constexpr long kRecordFrames = 1000;    // the animation's poses replayed by the bare world
constexpr fg::Vector3 kSpot{0, 0.25f, 4.5f};  // m, between the wall and the defenders
constexpr fg::Vector3 kKicks[] = {      // m/s: slow rolls that stay among the defenders
    {1, 0, 1}, {-1, 0, 0.5f}, {0.5f, 0, -1}, {-1, 0, -0.5f}};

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

// The crowd as engine/nav sets up its own (nav_system.cpp): keep in step.
constexpr int kMaxAgents = 128;
constexpr float kMaxAgentRadius = 2;            // m
constexpr int kQueryNodes = 2048;
constexpr float kNearbyExtents[3] = {2, 4, 2};  // m

btVector3 ToBt(fg::Vector3 v) { return {v.x, v.y, v.z}; }
btTransform PoseOf(const fg::GameObject& o) {
    fg::Quaternion q = o.transform().rotation();
    return btTransform(btQuaternion(q.x, q.y, q.z, q.w), ToBt(o.transform().position()));
}

fg::Vector3 KickAt(long frame) {
    return kKicks[std::size_t(frame / kKickFrames) % std::size(kKicks)];
}

// --- The engine's level 8, Play pressed ---------------------------------------------------------

class Level8 {
public:
    Level8() : mSession(Options()) {
        mSession.Launch(kLevel);
        for (int i = 0; i < kWarmupFrames; ++i) mSession.engine().Frame(kFrame, mNoInput);
        if (auto* ui = mSession.world().FindObjectOfType<fg::InGameUi>()) {
            ui->PlaybuttonPress();
            mPlayed = true;
        }
        mBall = mSession.world().Find("Ball");
        mBody = mBall ? mBall->GetComponent<fg::Rigidbody>() : nullptr;
    }

    bool ready() const { return mBody != nullptr && mPlayed; }
    fg::Session& session() { return mSession; }
    fg::GameObject& ball() { return *mBall; }
    long frame() const { return mFrame; }

    void Frame() {
        bool away = fg::Vector3::Distance(mBall->transform().position(), kSpot) > kReach;
        if (mFrame % kKickFrames == 0 || away) {
            mBall->transform().SetPosition(kSpot);
            mBody->SetVelocity(KickAt(mFrame));
        }
        ++mFrame;
        mSession.engine().Frame(kFrame, mNoInput);
    }

    bool sceneChanged() { return mSession.world().activeScene().buildIndex != kLevel; }
    // The ball reached the goal or a border: the match moved on from what is measured.
    bool strayed() {
        for (const fg::LogLine& line : mSession.log().lines())
            if (line.text == "borders" || line.text == "levelcomplete") return true;
        return false;
    }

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
    bool mPlayed = false;
    long mFrame = 0;
};


// --- The same agents in a bare DetourCrowd -------------------------------------------------------

struct CrowdDeleter {
    void operator()(dtCrowd* c) const { dtFreeCrowd(c); }
};
struct QueryDeleter {
    void operator()(dtNavMeshQuery* q) const { dtFreeNavMeshQuery(q); }
};

class BareCrowd {
public:
    // The mesh of the level's first live NavMeshSurface, built as the engine builds it, and
    // every live NavMeshAgent of the level at its position, with its parameters.
    explicit BareCrowd(Level8& level);

    bool ready() const { return mCrowd && mAgents > 0; }
    int agentCount() const { return mAgents; }

    // The engine's agents, in the order they were added here.
    const std::vector<const fg::NavMeshAgent*>& agents() const { return mEngineAgents; }
    // The destinations each agent is sent to, frame by frame: one request per agent per frame,
    // `send` false when the engine sent none.
    struct Request {
        fg::Vector3 target;
        bool send = false;
    };
    void Replay(std::vector<Request> requests) { mRequests = std::move(requests); }

    void Frame() {
        const Request* r = &mRequests[std::size_t(mFrame % kRecordFrames) * std::size_t(mAgents)];
        ++mFrame;
        for (int i = 0; i < mAgents; ++i) {
            const dtCrowdAgent* ag = mCrowd->getAgent(i);
            dtCrowdAgentParams params = ParamsOf(*mEngineAgents[std::size_t(i)], ag->nneis > 0);
            if (params.updateFlags != ag->params.updateFlags)
                mCrowd->updateAgentParameters(i, &params);
            if (!r[i].send) continue;
            float p[3] = {r[i].target.x, r[i].target.y, r[i].target.z}, nearest[3];
            dtPolyRef ref = 0;
            mQuery->findNearestPoly(p, kNearbyExtents, &mFilter, &ref, nearest);
            if (ref) mCrowd->requestMoveTarget(i, ref, nearest);
        }
        mCrowd->update(kStep, nullptr);
    }

private:
    static dtCrowdAgentParams ParamsOf(const fg::NavMeshAgent& a, bool neighbours);

    fg::NavMeshPtr mMesh;
    std::unique_ptr<dtNavMeshQuery, QueryDeleter> mQuery;
    std::unique_ptr<dtCrowd, CrowdDeleter> mCrowd;
    dtQueryFilter mFilter;
    int mAgents = 0;
    std::vector<const fg::NavMeshAgent*> mEngineAgents;
    std::vector<Request> mRequests;  // kRecordFrames x agents
    long mFrame = 0;
};

BareCrowd::BareCrowd(Level8& level) {
    const auto& objects = level.session().world().objects();
    const fg::NavMeshSurface* surface = nullptr;
    for (const fg::GameObject* o : objects)
        if (auto* s = o->GetComponent<fg::NavMeshSurface>(); s && s->isActiveAndEnabled()) {
            surface = s;
            break;
        }
    if (!surface) return;
    fg::NavBuildSettings settings = fg::SettingsOf(*surface);
    std::string error;
    mMesh = fg::BuildNavMesh(settings, fg::CollectObstacles(objects, settings), error);
    if (!mMesh) return;
    mQuery.reset(dtAllocNavMeshQuery());
    mCrowd.reset(dtAllocCrowd());
    if (dtStatusFailed(mQuery->init(mMesh.get(), kQueryNodes)) ||
        !mCrowd->init(kMaxAgents, kMaxAgentRadius, mMesh.get())) {
        mCrowd.reset();
        return;
    }
    for (const fg::GameObject* o : objects) {
        auto* a = o->GetComponent<fg::NavMeshAgent>();
        if (!a || !a->isActiveAndEnabled()) continue;
        fg::Vector3 at = o->transform().position();
        float p[3] = {at.x, at.y, at.z}, nearest[3];
        dtPolyRef ref = 0;
        mQuery->findNearestPoly(p, kNearbyExtents, &mFilter, &ref, nearest);
        dtCrowdAgentParams params = ParamsOf(*a, false);
        if (!ref || mCrowd->addAgent(nearest, &params) < 0) continue;
        ++mAgents;
        mEngineAgents.push_back(a);
    }
}

// As the engine's crowd moves an agent (nav_system.cpp).
dtCrowdAgentParams BareCrowd::ParamsOf(const fg::NavMeshAgent& a, bool neighbours) {
    dtCrowdAgentParams p{};
    p.radius = std::max(a.radius, 0.f);
    p.height = std::max(a.height, 0.01f);
    p.maxAcceleration = std::max(a.acceleration, 0.f);
    p.maxSpeed = std::max(a.speed, 0.f);
    float reach = std::max(p.radius, 0.1f);
    p.collisionQueryRange = reach * 12;
    p.pathOptimizationRange = reach * 30;
    p.separationWeight = 2;
    p.updateFlags = DT_CROWD_ANTICIPATE_TURNS | DT_CROWD_OPTIMIZE_VIS | DT_CROWD_OPTIMIZE_TOPO |
                    DT_CROWD_SEPARATION;
    if (neighbours) p.updateFlags |= DT_CROWD_OBSTACLE_AVOIDANCE;
    return p;
}

// --- The same bodies in a bare Bullet world ------------------------------------------------------

class BareWorld {
public:
    // One body per object of `level` with live colliders or a live Rigidbody, in creation order,
    // at the object's pose and with its velocities; then `kRecordFrames` frames of the level
    // are run to record the poses its kinematic bodies take, frame by frame.
    BareWorld(Level8& level, BareCrowd& crowd);
    ~BareWorld();
    BareWorld(const BareWorld&) = delete;
    BareWorld& operator=(const BareWorld&) = delete;

    int bodyCount() const { return mWorld.getNumCollisionObjects(); }
    int kinematicCount() const { return int(mKinematic.size()); }
    bool ready() const { return mBall != nullptr; }
    btVector3 ballPosition() const { return mBall->body->getWorldTransform().getOrigin(); }
    long began() const { return mBegan; }

    void Frame() {
        bool away = ballPosition().distance(ToBt(kSpot)) > kReach;
        if (mFrame % kKickFrames == 0 || away) Kick(KickAt(mFrame));
        const btTransform* poses = &mPoses[std::size_t(mFrame % kRecordFrames) * mKinematic.size()];
        for (std::size_t i = 0; i < mKinematic.size(); ++i) mKinematic[i]->setWorldTransform(poses[i]);
        ++mFrame;
        mWorld.stepSimulation(kStep, 0);
        Damp();
        GatherBegins();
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
    void Record(Level8& level, BareCrowd& crowd);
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
    std::vector<btRigidBody*> mKinematic;
    std::vector<const fg::GameObject*> mKinematicObjects;
    std::vector<btTransform> mPoses;  // kRecordFrames x kinematic bodies
    Body* mBall = nullptr;
    const fg::GameObject* mBallObject = nullptr;
    std::vector<Pair> mTouching, mNext;  // sorted
    long mBegan = 0;
    long mFrame = 0;
};

BareWorld::BareWorld(Level8& level, BareCrowd& crowd) : mBallObject(&level.ball()) {
    mWorld.setGravity(btVector3(0, -kGravity, 0));
    mWorld.getSolverInfo().m_solverMode &= ~SOLVER_RANDMIZE_ORDER;
    mWorld.setForceUpdateAllAabbs(false);
    for (fg::GameObject* o : level.session().world().objects())
        if (o->activeInHierarchy()) Add(*o);
    Record(level, crowd);
}

BareWorld::~BareWorld() {
    for (auto& b : mBodies) mWorld.removeRigidBody(b->body.get());
}

// An agent is taken as sent when its destination changed in the frame: a chasing defender
// sends its agent after the rolling ball every frame.
void BareWorld::Record(Level8& level, BareCrowd& crowd) {
    mPoses.reserve(std::size_t(kRecordFrames) * mKinematic.size());
    std::vector<BareCrowd::Request> requests;
    std::vector<fg::Vector3> last;
    for (const fg::NavMeshAgent* a : crowd.agents()) last.push_back(a->destination());
    for (long f = 0; f < kRecordFrames; ++f) {
        level.Frame();
        for (const fg::GameObject* o : mKinematicObjects) mPoses.push_back(PoseOf(*o));
        for (std::size_t i = 0; i < crowd.agents().size(); ++i) {
            fg::Vector3 d = crowd.agents()[i]->destination();
            requests.push_back({d, !(d == last[i])});
            last[i] = d;
        }
    }
    crowd.Replay(std::move(requests));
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
    btTransform t(b.getWorldTransform().getRotation(), ToBt(kSpot));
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

// --- Benchmarks ----------------------------------------------------------------------------------

bool Ready(benchmark::State& state, Level8& level) {
    if (level.ready()) return true;
    state.SkipWithError("level 8 has no Ball with a Rigidbody, or no InGameUi to press Play");
    return false;
}

bool Ready(benchmark::State& state, Level8& level, const BareWorld& bare, const BareCrowd& crowd) {
    if (!Ready(state, level)) return false;
    if (!bare.ready() || bare.bodyCount() != level.session().engine().physics().bodyCount()) {
        state.SkipWithError("the bare world does not hold the engine's bodies");
        return false;
    }
    if (!crowd.ready()) {
        state.SkipWithError("the bare crowd has no mesh or no agent");
        return false;
    }
    return true;
}

void CheckStayed(benchmark::State& state, Level8& level) {
    if (level.sceneChanged() || level.strayed())
        state.SkipWithError("the ball reached the goal or a border: the level moved on");
}

void BM_Level8Frame(benchmark::State& state) {
    Level8 level;
    if (!Ready(state, level)) return;
    for (auto _ : state) level.Frame();
    CheckStayed(state, level);
    state.counters["bodies"] = level.session().engine().physics().bodyCount();
}
BENCHMARK(BM_Level8Frame)->Unit(benchmark::kMicrosecond);

// Chunks of frames, engine and bare work taking turns at going first, each chunk timed on its
// own; both stay frame for frame in the same place of the kick cycle and of the recorded poses.
void BM_Level8FrameVsBare(benchmark::State& state) {
    using Clock = std::chrono::steady_clock;
    constexpr int kChunk = 50;  // frames
    Level8 level;
    if (!Ready(state, level)) return;
    BareCrowd crowd(level);
    BareWorld bare(level, crowd);  // runs the level on by kRecordFrames: whole kick cycles
    if (!Ready(state, level, bare, crowd)) return;
    Clock::duration frameTime{}, bareTime{}, stepTime{}, crowdTime{};
    auto time = [](auto&& run) {
        auto start = Clock::now();
        for (int i = 0; i < kChunk; ++i) run();
        return Clock::now() - start;
    };
    bool engineFirst = true;
    for (auto _ : state) {
        auto runEngine = [&] { frameTime += time([&] { level.Frame(); }); };
        auto runBare = [&] {
            Clock::duration step = time([&] { bare.Frame(); });
            Clock::duration walk = time([&] { crowd.Frame(); });
            stepTime += step;
            crowdTime += walk;
            bareTime += step + walk;
        };
        if (engineFirst) {
            runEngine();
            runBare();
        } else {
            runBare();
            runEngine();
        }
        engineFirst = !engineFirst;
    }
    CheckStayed(state, level);
    double frames = double(state.iterations()) * kChunk;
    auto us = [&](Clock::duration d) {
        return std::chrono::duration<double, std::micro>(d).count() / frames;
    };
    state.counters["frame_us"] = us(frameTime);
    state.counters["bare_us"] = us(bareTime);
    state.counters["bullet_us"] = us(stepTime);
    state.counters["crowd_us"] = us(crowdTime);
    state.counters["ratio"] = us(frameTime) / us(bareTime);
    state.counters["bodies"] = bare.bodyCount();
    state.counters["kinematic"] = bare.kinematicCount();
    state.counters["agents"] = crowd.agentCount();
    state.counters["began"] = double(bare.began());
}
BENCHMARK(BM_Level8FrameVsBare)->Unit(benchmark::kMillisecond);

}  // namespace
