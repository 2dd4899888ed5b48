// The bare work of a played level (bench/played_level.h): what a user of Bullet and Detour alone
// must do to play the same match.
//   - BareWorld: the bodies read from the engine's level after Play in a bare Bullet world
//     (bench/bare_bullet.h); each step its kinematic bodies (the bones of every rig) are handed
//     their pose, replayed from the poses the engine's animation gave them in the same frame of
//     the same match, then stepSimulation(0.02, 0), the game's drag law and a walk of the
//     manifolds that finds the pairs which began touching;
//   - BareCrowd: a dtCrowd with the same agents (same parameters, obstacle avoidance on while an
//     agent has neighbours, room for as many agents as the engine's) on a mesh built as the
//     engine builds its own; each frame the agents are sent where the engine's were sent in the
//     same frame of the match (the nearest point of the mesh to it, as the engine does), then
//     one crowd update.
// The poses and destinations come from a twin: a second session of the same level, started the
// same way, that plays the same match (the engine is deterministic) one chunk of frames ahead of
// the measured one. Both sides so weigh the same frames: the defenders bunch up around the ball
// as a match goes on, and a later frame costs either side more than an earlier one.
// Input, the user interface, the game code, the character controller and the reading of poses
// into game objects are the engine's overhead and are left out of the baseline.
#pragma once

#include <benchmark/benchmark.h>
#include <recastnavigation/DetourCrowd.h>
#include <recastnavigation/DetourNavMeshQuery.h>

#include <memory>
#include <vector>

#include "bench/bare_bullet.h"
#include "bench/played_level.h"
#include "engine/nav/nav_mesh_builder.h"
#include "platform/nav.h"

namespace fg::bench {

class BareCrowd {
public:
    // The mesh of the level's first live NavMeshSurface, built as the engine builds it, and
    // every live NavMeshAgent of the level at its position, with its parameters.
    explicit BareCrowd(PlayedLevel& level);
    ~BareCrowd();
    BareCrowd(const BareCrowd&) = delete;
    BareCrowd& operator=(const BareCrowd&) = delete;

    bool ready() const { return mCrowd && mAgents > 0; }
    int agentCount() const { return mAgents; }

    // The engine's agents, in the order they were added here.
    const std::vector<const NavMeshAgent*>& agents() const { return mEngineAgents; }
    // The destinations each agent is sent to, frame by frame: one request per agent per frame,
    // `send` false when the engine sent none. The next frames replay them from the first.
    struct Request {
        Vector3 target;
        bool send = false;
    };
    void Replay(std::vector<Request> requests);

    void Frame();

private:
    struct Deleter {
        void operator()(dtCrowd* c) const;
        void operator()(dtNavMeshQuery* q) const;
    };

    NavMeshPtr mMesh;
    std::unique_ptr<dtNavMeshQuery, Deleter> mQuery;
    std::unique_ptr<dtCrowd, Deleter> mCrowd;
    dtQueryFilter mFilter;
    int mAgents = 0;
    std::vector<const NavMeshAgent*> mEngineAgents;
    std::vector<Request> mRequests;  // frames x agents
    std::size_t mFrame = 0;          // of the requests
};

class BareWorld {
public:
    // The level's bodies (bench/bare_bullet.h), and `twin`: a second PlayedLevel of the same
    // level in the same state (the same frames played), which must outlive the world.
    BareWorld(PlayedLevel& level, BareCrowd& crowd, PlayedLevel& twin);

    int bodyCount() const { return mBullet.bodyCount(); }
    int kinematicCount() const { return int(mBullet.kinematicObjects().size()); }
    // The twin holds an object for every kinematic body and every agent.
    bool ready() const { return mBullet.ready() && mTwinReady; }
    long began() const { return mBullet.began(); }

    // The twin plays `frames` frames on; the poses its kinematic bodies take and where its
    // agents are sent, frame by frame, are what this world and the crowd replay next.
    void PlayAhead(long frames);
    void Frame();

private:
    BareBullet mBullet;
    BareCrowd& mCrowd;
    PlayedLevel& mTwin;
    bool mTwinReady = false;
    // The twin's objects of the kinematic bodies and of the crowd's agents, in their orders.
    std::vector<const GameObject*> mTwinKinematic;
    std::vector<const NavMeshAgent*> mTwinAgents;
    std::vector<Vector3> mSent;       // where each twin agent was last sent
    std::vector<btTransform> mPoses;  // frames played ahead x kinematic bodies
    long mFrame = 0;                  // of the match, for the kicks
    std::size_t mPose = 0;            // of the frames played ahead
};

// Skip with an error unless the level is ready (PlayedLevel::ready).
bool Ready(benchmark::State& state, PlayedLevel& level);
// Skip with an error if the ball strayed during the run (PlayedLevel::strayed).
void CheckStayed(benchmark::State& state, PlayedLevel& level);

// The engine's frames of `level` and the bare work of the same match, fed by `twin` (a second
// PlayedLevel of the same level, as BareWorld takes it), in alternating chunks
// (bench/alternating_chunks.h): both sides weigh the same frames of the match. Skipped with an
// error if the twin's match parts from the measured one. Each bare frame is the step and then
// the crowd's update, each timed apart. Counters per frame: "frame_us" the engine's, "bare_us"
// the bare work's, of it "bullet_us" and "crowd_us" (the crowd's update, most of it obstacle
// avoidance); "ratio" frame_us / bare_us.
void RunVsBare(benchmark::State& state, PlayedLevel& level, PlayedLevel& twin);

}  // namespace fg::bench
