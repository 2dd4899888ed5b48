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
//   - the bodies read from the engine's level after Play in a bare Bullet world
//     (bench/bare_bullet.h); each step its kinematic bodies (the bones of every rig) are handed
//     their pose, replayed from the poses the engine's animation gave them frame by frame
//     (recorded before the run), then stepSimulation(0.02, 0), the game's drag law and a walk of
//     the manifolds that finds the pairs which began touching;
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
#include <recastnavigation/DetourCrowd.h>
#include <recastnavigation/DetourNavMesh.h>
#include <recastnavigation/DetourNavMeshQuery.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <utility>
#include <vector>

#include "app/session.h"
#include "bench/alternating_chunks.h"
#include "bench/bare_bullet.h"
#include "engine/app/log_sink.h"
#include "engine/nav/crowd_params.h"
#include "engine/nav/nav_geometry.h"
#include "engine/nav/nav_mesh_builder.h"
#include "match/InGameUi.h"
#include "platform/nav.h"
#include "platform/physics.h"
#include "platform/world.h"

namespace {

constexpr int kLevel = 8;
constexpr double kFrame = 0.02;               // s: one physics step per frame
constexpr float kStep = 0.02f;                // s
constexpr int kWarmupFrames = 50;             // the level starts and the ball settles
constexpr long kKickFrames = 50;              // the ball is rolled again every second
constexpr float kReach = 4;                   // m: a ball tackled farther from its spot goes back
constexpr long kRecordFrames = 1000;          // the animation's poses replayed by the bare world
constexpr fg::Vector3 kSpot{0, 0.25f, 4.5f};  // m, between the wall and the defenders
constexpr fg::Vector3 kKicks[] = {            // m/s: slow rolls that stay among the defenders
    {1, 0, 1},
    {-1, 0, 0.5f},
    {0.5f, 0, -1},
    {-1, 0, -0.5f}};

// The crowd as engine/nav sets up its own (nav_system.cpp): keep in step.
constexpr int kMaxAgents = 128;
constexpr float kMaxAgentRadius = 2;  // m
constexpr int kQueryNodes = 2048;
constexpr float kNearbyExtents[3] = {2, 4, 2};  // m

fg::Vector3 KickAt(long frame) {
    return kKicks[std::size_t(frame / kKickFrames) % std::size(kKicks)];
}

// --- The engine's level 8, Play pressed ---------------------------------------------------------

class Level8 {
public:
    Level8() : mSession(fg::ShippedSessionOptions()) {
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
            dtCrowdAgentParams params =
                fg::CrowdParamsOf(*mEngineAgents[std::size_t(i)], ag->nneis > 0);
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
        dtCrowdAgentParams params = fg::CrowdParamsOf(*a, false);
        if (!ref || mCrowd->addAgent(nearest, &params) < 0) continue;
        ++mAgents;
        mEngineAgents.push_back(a);
    }
}

// --- The same bodies in a bare Bullet world ------------------------------------------------------

class BareWorld {
public:
    // The level's bodies (bench/bare_bullet.h); then `kRecordFrames` frames of the level are run
    // to record the poses its kinematic bodies take, frame by frame.
    BareWorld(Level8& level, BareCrowd& crowd)
        : mBullet(level.session().world().objects(), level.ball()) {
        Record(level, crowd);
    }

    int bodyCount() const { return mBullet.bodyCount(); }
    int kinematicCount() const { return int(mBullet.kinematicObjects().size()); }
    bool ready() const { return mBullet.ready(); }
    long began() const { return mBullet.began(); }

    void Frame() {
        bool away = mBullet.ballPosition().distance(fg::bench::ToBt(kSpot)) > kReach;
        if (mFrame % kKickFrames == 0 || away) mBullet.Kick(kSpot, KickAt(mFrame));
        std::size_t kinematic = mBullet.kinematicObjects().size();
        mBullet.PlaceKinematic(&mPoses[std::size_t(mFrame % kRecordFrames) * kinematic]);
        ++mFrame;
        mBullet.Step();
    }

private:
    void Record(Level8& level, BareCrowd& crowd);

    fg::bench::BareBullet mBullet;
    std::vector<btTransform> mPoses;  // kRecordFrames x kinematic bodies
    long mFrame = 0;
};

// An agent is taken as sent when its destination changed in the frame: a chasing defender
// sends its agent after the rolling ball every frame.
void BareWorld::Record(Level8& level, BareCrowd& crowd) {
    const auto& kinematic = mBullet.kinematicObjects();
    mPoses.reserve(std::size_t(kRecordFrames) * kinematic.size());
    std::vector<BareCrowd::Request> requests;
    std::vector<fg::Vector3> last;
    for (const fg::NavMeshAgent* a : crowd.agents()) last.push_back(a->destination());
    for (long f = 0; f < kRecordFrames; ++f) {
        level.Frame();
        for (const fg::GameObject* o : kinematic) mPoses.push_back(fg::bench::PoseOf(*o));
        for (std::size_t i = 0; i < crowd.agents().size(); ++i) {
            fg::Vector3 d = crowd.agents()[i]->destination();
            requests.push_back({d, !(d == last[i])});
            last[i] = d;
        }
    }
    crowd.Replay(std::move(requests));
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

// Engine and bare work in alternating chunks (bench/alternating_chunks.h); both stay frame for
// frame in the same place of the kick cycle and of the recorded poses.
void BM_Level8FrameVsBare(benchmark::State& state) {
    using fg::bench::Clock;
    using fg::bench::TimeChunk;
    Level8 level;
    if (!Ready(state, level)) return;
    BareCrowd crowd(level);
    BareWorld bare(level, crowd);  // runs the level on by kRecordFrames: whole kick cycles
    if (!Ready(state, level, bare, crowd)) return;
    Clock::duration frameTime{}, bareTime{}, stepTime{}, crowdTime{};
    fg::bench::Alternate(
        state, [&] { frameTime += TimeChunk([&] { level.Frame(); }); },
        [&] {
            Clock::duration step = TimeChunk([&] { bare.Frame(); });
            Clock::duration walk = TimeChunk([&] { crowd.Frame(); });
            stepTime += step;
            crowdTime += walk;
            bareTime += step + walk;
        });
    CheckStayed(state, level);
    auto us = [&](Clock::duration d) { return fg::bench::MicrosPerFrame(state, d); };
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
