/*
 * Times an engine match against the same match done by Bullet and Detour alone. PlayAhead runs the
 * twin for a chunk and records kinematic poses and agent destinations. BareWorld::Frame and
 * BareCrowd::Frame then read those recordings through cursors, one frame's worth per call. A
 * recording must therefore exist before the first bare frame and cover as many frames as are run
 * from it. RunVsBare keeps that order and compares the two balls whenever both levels have played
 * the same number of frames.
 */
#include "bench/bare_match.h"

#include <recastnavigation/DetourNavMesh.h>

#include <cstdint>
#include <string>
#include <unordered_map>
#include <utility>

#include "bench/alternating_chunks.h"
#include "engine/nav/crowd_params.h"
#include "engine/nav/nav_geometry.h"
#include "platform/world.h"

namespace fg::bench {

namespace {

// As the engine's crowd (engine/nav/nav_system.cpp): keep in step.
constexpr float kMaxAgentRadius = 2;  // m
constexpr int kQueryNodes = 2048;
// Detour takes half extents, so the search box around a point is 4 m wide, 8 m high and 4 m deep.
constexpr float kNearbyExtents[3] = {2, 4, 2};  // m
constexpr float kStep = 0.02f;                  // s

const NavMeshSurface* FirstSurface(const std::vector<GameObject*>& objects) {
    for (const GameObject* o : objects)
        if (auto* s = o->GetComponent<NavMeshSurface>(); s && s->isActiveAndEnabled()) return s;
    return nullptr;
}

std::vector<const NavMeshAgent*> LiveAgents(const std::vector<GameObject*>& objects) {
    std::vector<const NavMeshAgent*> agents;
    for (const GameObject* o : objects)
        if (auto* a = o->GetComponent<NavMeshAgent>(); a && a->isActiveAndEnabled())
            agents.push_back(a);
    return agents;
}

}  // namespace

void BareCrowd::Deleter::operator()(dtCrowd* c) const {
    dtFreeCrowd(c);
}
void BareCrowd::Deleter::operator()(dtNavMeshQuery* q) const {
    dtFreeNavMeshQuery(q);
}

// Each early return leaves mCrowd null, and finding no agent near the mesh leaves mAgents at 0.
// Either way ready() is false, and callers must check it before Frame.
BareCrowd::BareCrowd(PlayedLevel& level) {
    const auto& objects = level.session().world().objects();
    const NavMeshSurface* surface = FirstSurface(objects);
    if (!surface) return;
    NavBuildSettings settings = SettingsOf(*surface);
    std::string error;
    mMesh = BuildNavMesh(settings, CollectObstacles(objects, settings), error);
    if (!mMesh) return;
    std::vector<const NavMeshAgent*> agents = LiveAgents(objects);
    mQuery.reset(dtAllocNavMeshQuery());
    mCrowd.reset(dtAllocCrowd());
    if (dtStatusFailed(mQuery->init(mMesh.get(), kQueryNodes)) ||
        !mCrowd->init(CrowdCapacityFor(int(agents.size())), kMaxAgentRadius, mMesh.get())) {
        // Dropping the crowd is what makes ready() report the failed set-up.
        mCrowd.reset();
        return;
    }
    for (const NavMeshAgent* a : agents) {
        Vector3 at = a->transform().position();
        float p[3] = {at.x, at.y, at.z}, nearest[3];
        dtPolyRef ref = 0;
        mQuery->findNearestPoly(p, kNearbyExtents, &mFilter, &ref, nearest);
        dtCrowdAgentParams params = CrowdParamsOf(*a, false);
        // An agent with no polygon in reach is left out. A fresh crowd hands out its lowest free
        // slot, so the added agents get indices 0, 1, 2 without gaps, and index i means the same
        // agent in mCrowd and in mEngineAgents. Frame relies on this.
        if (!ref || mCrowd->addAgent(nearest, &params) < 0) continue;
        ++mAgents;
        mEngineAgents.push_back(a);
    }
}

BareCrowd::~BareCrowd() = default;

void BareCrowd::Replay(std::vector<Request> requests) {
    mRequests = std::move(requests);
    mFrame = 0;
}

void BareCrowd::Frame() {
    // Requests lie frame after frame, one per agent: with 4 agents, frame 3 starts at entry 12.
    // Nothing checks the end, so Replay must have supplied enough frames.
    const Request* r = &mRequests[mFrame++ * std::size_t(mAgents)];
    for (int i = 0; i < mAgents; ++i) {
        const dtCrowdAgent* ag = mCrowd->getAgent(i);
        // The neighbour count is the one the previous crowd update left, so a change in it reaches
        // the flags one update later.
        dtCrowdAgentParams params = CrowdParamsOf(*mEngineAgents[std::size_t(i)], ag->nneis > 0);
        if (params.updateFlags != ag->params.updateFlags) mCrowd->updateAgentParameters(i, &params);
        if (!r[i].send) continue;
        float p[3] = {r[i].target.x, r[i].target.y, r[i].target.z}, nearest[3];
        dtPolyRef ref = 0;
        mQuery->findNearestPoly(p, kNearbyExtents, &mFilter, &ref, nearest);
        // With no polygon near the destination the agent keeps the target it had.
        if (ref) mCrowd->requestMoveTarget(i, ref, nearest);
    }
    mCrowd->update(kStep, nullptr);
}

BareWorld::BareWorld(PlayedLevel& level, BareCrowd& crowd, PlayedLevel& twin)
    : mBullet(level.session().world().objects(), level.ball()), mCrowd(crowd), mTwin(twin) {
    // Both sessions made the same objects in the same order: the same serials.
    std::unordered_map<std::uint64_t, const GameObject*> twins;
    for (const GameObject* o : twin.session().world().objects()) twins[o->serial()] = o;
    // Gives null when the twin has no object of that serial, which the loops below turn into
    // mTwinReady being false.
    auto twinOf = [&](const GameObject& o) {
        auto it = twins.find(o.serial());
        return it == twins.end() ? nullptr : it->second;
    };
    mTwinReady = true;
    for (const GameObject* o : mBullet.kinematicObjects()) {
        mTwinKinematic.push_back(twinOf(*o));
        mTwinReady = mTwinReady && mTwinKinematic.back();
    }
    for (const NavMeshAgent* a : crowd.agents()) {
        const GameObject* o = twinOf(a->gameObject());
        mTwinAgents.push_back(o ? o->GetComponent<NavMeshAgent>() : nullptr);
        mTwinReady = mTwinReady && mTwinAgents.back();
        // Starting from the twin's present destination makes the first recorded frame send only
        // what changes during it.
        mSent.push_back(mTwinAgents.back() ? mTwinAgents.back()->destination() : Vector3{});
    }
}

void BareWorld::Frame() {
    // mFrame counts through the whole match and is not reset by PlayAhead, so the kicks keep their
    // rhythm across chunks.
    bool away = mBullet.ballPosition().distance(ToBt(kSpot)) > kReach;
    if (mFrame % kKickFrames == 0 || away) mBullet.Kick(kSpot, KickAt(mFrame));
    // Poses are stored like the requests: with 30 kinematic bodies, the third frame of a chunk
    // starts at entry 60.
    mBullet.PlaceKinematic(&mPoses[mPose++ * mTwinKinematic.size()]);
    ++mFrame;
    mBullet.Step();
}

// An agent is taken as sent when its destination changed in the frame: a chasing defender
// sends its agent after the rolling ball every frame.
void BareWorld::PlayAhead(long frames) {
    // Old recordings are discarded, so the previous chunk must be fully replayed by now. The twin
    // pointers are used unchecked here, so ready() must have been true.
    mPoses.clear();
    mPose = 0;
    std::vector<BareCrowd::Request> requests;
    for (long f = 0; f < frames; ++f) {
        mTwin.Frame();
        // Read after the twin's frame, so each pose is the one that frame's animation produced.
        for (const GameObject* o : mTwinKinematic) mPoses.push_back(PoseOf(*o));
        for (std::size_t i = 0; i < mTwinAgents.size(); ++i) {
            Vector3 d = mTwinAgents[i]->destination();
            requests.push_back({d, !(d == mSent[i])});
            mSent[i] = d;
        }
    }
    mCrowd.Replay(std::move(requests));
}

bool Ready(benchmark::State& state, PlayedLevel& level) {
    if (level.ready()) return true;
    state.SkipWithError("the level has no Ball with a Rigidbody, or no InGameUi to press Play");
    return false;
}

void CheckStayed(benchmark::State& state, PlayedLevel& level) {
    if (level.strayed())
        state.SkipWithError("the ball reached the goal or a border: the level moved on");
}

namespace {
bool Ready(benchmark::State& state, PlayedLevel& level, const BareWorld& bare,
           const BareCrowd& crowd) {
    // Equal body counts catch a level whose bodies the bare world did not pick up one for one,
    // which would make the timings incomparable.
    if (!bare.ready() || bare.bodyCount() != level.session().engine().physics().bodyCount()) {
        state.SkipWithError("the bare world does not hold the engine's bodies, or the twin's");
        return false;
    }
    if (!crowd.ready()) {
        state.SkipWithError("the bare crowd has no mesh or no agent");
        return false;
    }
    return true;
}

// After the same frames the twin's ball is where the measured one is, to the bit.
bool SameMatch(benchmark::State& state, PlayedLevel& level, PlayedLevel& twin) {
    if (level.ball().transform().position() == twin.ball().transform().position()) return true;
    state.SkipWithError("the twin played another match than the measured level");
    return false;
}
}  // namespace

void RunVsBare(benchmark::State& state, PlayedLevel& level, PlayedLevel& twin) {
    if (!Ready(state, level) || !Ready(state, twin)) return;
    BareCrowd crowd(level);
    BareWorld bare(level, crowd, twin);
    if (!Ready(state, level, bare, crowd)) return;
    Clock::duration frameTime{}, bareTime{}, stepTime{}, crowdTime{};
    bool same = true;
    // Needed before the loop because either side may run first, and the bare side cannot start
    // without a recording.
    bare.PlayAhead(kChunkFrames);
    Alternate(
        state, [&] { frameTime += TimeChunk([&] { level.Frame(); }); },
        [&] {
            // Frame by frame, the step then the crowd, as a program on the two libraries runs
            // them: a chunk of steps and then one of crowd updates would keep each library's
            // code and data warm for the next frame as no game could.
            for (int i = 0; i < kChunkFrames; ++i) {
                Clock::time_point start = Clock::now();
                bare.Frame();
                Clock::time_point stepped = Clock::now();
                crowd.Frame();
                Clock::time_point done = Clock::now();
                // The three readings share their end points, so bareTime is exactly stepTime plus
                // crowdTime: a 40 us step and a 60 us crowd update add 100 us.
                stepTime += stepped - start;
                crowdTime += done - stepped;
                bareTime += done - start;
            }
        },
        [&] {
            // Compare before playing ahead: after the first iteration both levels stand at frame
            // 50, then the twin moves on to 100. SkipWithError does not leave the loop by itself,
            // so the flag remembers a mismatch. This work falls inside the benchmark's own timing,
            // so the counters hold the comparison, not the reported time.
            same = same && SameMatch(state, level, twin);
            bare.PlayAhead(kChunkFrames);
        });
    if (!same) return;
    CheckStayed(state, level);
    auto us = [&](Clock::duration d) { return MicrosPerFrame(state, d); };
    state.counters["frame_us"] = us(frameTime);
    state.counters["bare_us"] = us(bareTime);
    state.counters["bullet_us"] = us(stepTime);
    state.counters["crowd_us"] = us(crowdTime);
    // Both sides are divided by the same frame count: 120 us against 40 us gives 3, and above 1
    // the engine's frame costs more than the bare work.
    state.counters["ratio"] = us(frameTime) / us(bareTime);
    state.counters["bodies"] = bare.bodyCount();
    state.counters["kinematic"] = bare.kinematicCount();
    state.counters["agents"] = crowd.agentCount();
    // A total over every step of the run, not a figure per frame.
    state.counters["began"] = double(bare.began());
}

}  // namespace fg::bench
