#include "engine/nav/nav_system.h"

#include <DetourCommon.h>
#include <DetourCrowd.h>
#include <DetourNavMesh.h>
#include <DetourNavMeshQuery.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/core/trace.h"
#include "engine/nav/crowd_params.h"
#include "engine/nav/nav_geometry.h"
#include "engine/nav/nav_mesh_builder.h"
#include "engine/nav/nav_mesh_cache.h"
#include "engine/physics/force_trace.h"
#include "platform/log.h"
#include "platform/nav.h"

namespace fg {

namespace {

constexpr float kMaxAgentRadius = 2;    // m, sizes the crowd's neighbour grid
constexpr float kArrivalSlack = 0.05f;  // m, closer than this to the goal counts as arrived
constexpr int kQueryNodes = 2048;
constexpr float kNearbyExtents[3] = {2, 4, 2};  // m, half extents of the first nearest search

struct QueryDeleter {
    void operator()(dtNavMeshQuery* q) const { dtFreeNavMeshQuery(q); }
};
struct CrowdDeleter {
    void operator()(dtCrowd* c) const { dtFreeCrowd(c); }
};

// The mesh is built as one tile.
const dtMeshTile& Tile(const dtNavMesh& mesh) {
    return *mesh.getTile(0);
}

Vector3 ToVector(const float* v) {
    return {v[0], v[1], v[2]};
}

float FlatDistance(const float* a, const float* b) {
    return std::hypot(a[0] - b[0], a[2] - b[2]);
}

bool IsFinite(Vector3 v) {
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

// Every NavMeshAgent of the scene, live or not yet: each may join the crowd.
int CountAgents(const std::vector<GameObject*>& objects) {
    int n = 0;
    for (const GameObject* o : objects)
        for (const auto& c : o->components())
            n += dynamic_cast<const NavMeshAgent*>(c.get()) != nullptr;
    return n;
}

// Whether the crowd already sends or is about to send the agent to exactly this point. A new
// request for it would throw the agent's path away and search it again from where it stands.
bool HeadsFor(const dtCrowdAgent& agent, dtPolyRef ref, const float* target) {
    bool moving = agent.targetState != DT_CROWDAGENT_TARGET_NONE &&
                  agent.targetState != DT_CROWDAGENT_TARGET_FAILED &&
                  agent.targetState != DT_CROWDAGENT_TARGET_VELOCITY;
    return moving && agent.targetRef == ref && agent.targetPos[0] == target[0] &&
           agent.targetPos[1] == target[1] && agent.targetPos[2] == target[2];
}

bool SameParams(const dtCrowdAgentParams& a, const dtCrowdAgentParams& b) {
    return a.radius == b.radius && a.height == b.height && a.maxAcceleration == b.maxAcceleration &&
           a.maxSpeed == b.maxSpeed && a.updateFlags == b.updateFlags;
}

// Built by appending: GCC 12 misjudges a literal prepended to a temporary (-Wrestrict).
std::string PointText(Vector3 p) {
    std::string text = "(";
    text += TraceNumber(p.x) + ", " + TraceNumber(p.y) + ", " + TraceNumber(p.z) + ")";
    return text;
}

// The facing turned about the world up towards the horizontal direction of `velocity`, by at
// most `degrees`; false for a standing agent, which keeps its facing.
bool TurnedTowards(const Transform& t, Vector3 velocity, float degrees, Quaternion& turned) {
    if (std::hypot(velocity.x, velocity.z) < 1e-3f) return false;
    Vector3 f = t.forward();
    float current = std::atan2(f.x, f.z) * kRadToDeg;
    float delta = std::remainder(std::atan2(velocity.x, velocity.z) * kRadToDeg - current, 360.f);
    delta = std::clamp(delta, -degrees, degrees);
    turned = Quaternion::AngleAxis(current + delta, {0, 1, 0});
    return true;
}

}  // namespace

struct NavSystem::Impl {
    const Tracer& tracer;
    Log& log;
    NavMeshCache* cache;
    NavMeshPtr mesh;
    std::unique_ptr<dtNavMeshQuery, QueryDeleter> query;
    std::unique_ptr<dtCrowd, CrowdDeleter> crowd;
    dtQueryFilter filter;
    std::vector<NavMeshAgent*> agents;               // live agents, in the order they became live
    std::vector<const NavMeshAgent*> refusedLogged;  // live agents warned of a refused destination
    int capacity = 0;                                // agents the crowd can hold
    bool changingScene = false;
    bool crowdFullLogged = false;

    Impl(const Tracer& t, Log& l, NavMeshCache* c) : tracer(t), log(l), cache(c) {}

    void Drop();
    bool Build(const NavMeshSurface& surface, const std::vector<GameObject*>& objects);
    std::unique_ptr<dtCrowd, CrowdDeleter> MakeCrowd(int agentCapacity) const;
    bool Grow();
    bool Nearest(Vector3 point, dtPolyRef& ref, Vector3& onMesh) const;
    void AddToCrowd(NavMeshAgent& a);
    void RemoveFromCrowd(NavMeshAgent& a);
    void RequestTarget(NavMeshAgent& a);
    void Halt(NavMeshAgent& a);
    void Sync(NavMeshAgent& a);
    void Move(NavMeshAgent& a, float dt);
    void Place(NavMeshAgent& a, Vector3 position, Vector3 velocity, float dt);
    void WarnNoMesh(NavMeshAgent& a);
    void WarnRefused(const NavMeshAgent& a, Vector3 target);
};

// --- Mesh and crowd -----------------------------------------------------------------------------

void NavSystem::Impl::Drop() {
    for (NavMeshAgent* a : agents) a->mCrowdIndex = -1;
    crowd.reset();
    query.reset();
    mesh.reset();
}

bool NavSystem::Impl::Build(const NavMeshSurface& surface,
                            const std::vector<GameObject*>& objects) {
    NavBuildSettings settings = SettingsOf(surface);
    std::string error;
    std::vector<NavBox> obstacles = CollectObstacles(objects, settings);
    mesh = cache ? cache->Load(settings, obstacles, log, error)
                 : BuildNavMesh(settings, obstacles, error);
    if (!mesh) {
        log.Error("NavMeshSurface on '" + surface.gameObject().name() +
                  "' built no mesh: " + error);
        return false;
    }
    query.reset(dtAllocNavMeshQuery());
    capacity = CrowdCapacityFor(CountAgents(objects));
    crowd = MakeCrowd(capacity);
    if (!query || dtStatusFailed(query->init(mesh.get(), kQueryNodes)) || !crowd) {
        log.Error("the navigation query or crowd could not be made");
        Drop();
        return false;
    }
    return true;
}

std::unique_ptr<dtCrowd, CrowdDeleter> NavSystem::Impl::MakeCrowd(int agentCapacity) const {
    std::unique_ptr<dtCrowd, CrowdDeleter> made(dtAllocCrowd());
    if (made && !made->init(agentCapacity, kMaxAgentRadius, mesh.get())) made.reset();
    return made;
}

// A crowd cannot take more agents than it was made for: a bigger one takes over every agent
// where it stands, with its velocities, and sends it on to its destination (a new path from
// there). False when the crowd is as big as a crowd can be, or the bigger one cannot be made.
bool NavSystem::Impl::Grow() {
    int bigger = CrowdCapacityFor(capacity * 2);
    if (bigger <= capacity) return false;
    auto next = MakeCrowd(bigger);
    if (!next) return false;
    for (NavMeshAgent* a : agents) {
        if (a->mCrowdIndex < 0) continue;
        const dtCrowdAgent* old = crowd->getAgent(a->mCrowdIndex);
        int index = next->addAgent(old->npos, &old->params);
        dtCrowdAgent* moved = next->getEditableAgent(index);
        dtVcopy(moved->vel, old->vel);
        dtVcopy(moved->dvel, old->dvel);
        dtVcopy(moved->nvel, old->nvel);
        moved->desiredSpeed = old->desiredSpeed;
        a->mCrowdIndex = index;
    }
    crowd = std::move(next);
    capacity = bigger;
    for (NavMeshAgent* a : agents)
        if (a->mCrowdIndex >= 0 && a->mWalking) RequestTarget(*a);
    return true;
}

// Detour looks a search box up tile location by tile location, so a box as large as the
// point's distance from the mesh would cost the square of that distance (and never end for
// 1e30 m). The point is moved into the mesh's bounds first: from there the first box finds the
// mesh if it is close, and a box of the mesh's own size always holds all of it.
bool NavSystem::Impl::Nearest(Vector3 point, dtPolyRef& ref, Vector3& onMesh) const {
    ref = 0;
    if (!query || !IsFinite(point)) return false;
    const dtMeshHeader* h = Tile(*mesh).header;
    float p[3] = {point.x, point.y, point.z}, nearest[3];
    for (int k = 0; k < 3; ++k) p[k] = std::clamp(p[k], h->bmin[k], h->bmax[k]);
    query->findNearestPoly(p, kNearbyExtents, &filter, &ref, nearest);
    if (!ref) {
        float extents[3];
        for (int k = 0; k < 3; ++k) extents[k] = h->bmax[k] - h->bmin[k] + 1;
        query->findNearestPoly(p, extents, &filter, &ref, nearest);
    }
    if (ref) onMesh = ToVector(nearest);
    return ref != 0;
}

// --- Agents in the crowd ------------------------------------------------------------------------

void NavSystem::Impl::AddToCrowd(NavMeshAgent& a) {
    dtPolyRef ref;
    Vector3 start;
    if (!Nearest(a.transform().position(), ref, start)) return;
    dtCrowdAgentParams params = CrowdParamsOf(a, false);
    float p[3] = {start.x, start.y, start.z};
    int index = crowd->addAgent(p, &params);
    if (index < 0 && Grow()) index = crowd->addAgent(p, &params);
    if (index < 0) {
        if (!crowdFullLogged)
            log.Error("the navigation crowd is full (" + std::to_string(capacity) +
                      " agents) and cannot grow: NavMeshAgent on '" + a.gameObject().name() +
                      "' stays still");
        crowdFullLogged = true;
        return;
    }
    a.mCrowdIndex = index;
    Place(a, start, {}, 0);
    if (a.mWalking) RequestTarget(a);
}

void NavSystem::Impl::RemoveFromCrowd(NavMeshAgent& a) {
    if (a.mCrowdIndex >= 0 && crowd) crowd->removeAgent(a.mCrowdIndex);
    a.mCrowdIndex = -1;
}

// Puts the destination on the mesh and, unless stopped, sends the agent there; an agent
// already on its way there keeps its path (game code may set the same destination every frame).
void NavSystem::Impl::RequestTarget(NavMeshAgent& a) {
    dtPolyRef ref;
    Vector3 target;
    if (!Nearest(a.mDestination, ref, target)) return;
    a.mDestination = target;
    float p[3] = {target.x, target.y, target.z};
    if (a.mStopped || HeadsFor(*crowd->getAgent(a.mCrowdIndex), ref, p)) return;
    crowd->requestMoveTarget(a.mCrowdIndex, ref, p);
}

void NavSystem::Impl::Halt(NavMeshAgent& a) {
    crowd->resetMoveTarget(a.mCrowdIndex);
    dtCrowdAgent* ag = crowd->getEditableAgent(a.mCrowdIndex);
    for (float* v : {ag->vel, ag->dvel, ag->nvel}) v[0] = v[1] = v[2] = 0;
    ag->desiredSpeed = 0;
}

// Before the crowd moves: takes in what game code changed since the last move.
void NavSystem::Impl::Sync(NavMeshAgent& a) {
    // Moved by game code: start again there. A position that is not a finite point is no place
    // to start from: the move writes the agent back where the crowd has it.
    if (a.transform().version() != a.mWrittenVersion && IsFinite(a.transform().position())) {
        RemoveFromCrowd(a);
        AddToCrowd(a);
        if (a.mCrowdIndex < 0) return;
    }
    const dtCrowdAgent* ag = crowd->getAgent(a.mCrowdIndex);
    dtCrowdAgentParams params = CrowdParamsOf(a, ag->nneis > 0);
    if (!SameParams(params, ag->params)) crowd->updateAgentParameters(a.mCrowdIndex, &params);
}

void NavSystem::Impl::Move(NavMeshAgent& a, float dt) {
    const dtCrowdAgent* ag = crowd->getAgent(a.mCrowdIndex);
    if (a.mWalking && !a.mStopped && ag->targetState == DT_CROWDAGENT_TARGET_VALID &&
        FlatDistance(ag->npos, ag->corridor.getTarget()) <=
            std::max(a.stoppingDistance, kArrivalSlack)) {
        a.mWalking = false;
        Halt(a);
    }
    Place(a, ToVector(ag->npos), ToVector(ag->vel), dt);
}

void NavSystem::Impl::Place(NavMeshAgent& a, Vector3 position, Vector3 velocity, float dt) {
    Transform& t = a.transform();
    // One write of the agent and the rig below it, not one for the place and one for the turn.
    if (Quaternion turned; TurnedTowards(t, velocity, a.angularSpeed * dt, turned))
        t.SetPositionAndRotation(position, turned);
    else
        t.SetPosition(position);
    a.mWrittenVersion = t.version();
}

void NavSystem::Impl::WarnNoMesh(NavMeshAgent& a) {
    if (a.mWarned) return;
    a.mWarned = true;
    log.Warning("NavMeshAgent on '" + a.gameObject().name() +
                "' stays still: the scene has no navigation mesh (no NavMeshSurface)");
}

void NavSystem::Impl::WarnRefused(const NavMeshAgent& a, Vector3 target) {
    if (std::find(refusedLogged.begin(), refusedLogged.end(), &a) != refusedLogged.end()) return;
    refusedLogged.push_back(&a);
    log.Warning("NavMeshAgent on '" + a.gameObject().name() + "' refused the destination " +
                PointText(target) + ": not a finite point (logged once; it keeps its course)");
}

// --- NavSystem ----------------------------------------------------------------------------------

NavSystem::NavSystem(const Tracer& tracer, Log& log, NavMeshCache* cache)
    : mImpl(std::make_unique<Impl>(tracer, log, cache)) {}
NavSystem::~NavSystem() = default;

void NavSystem::BeginSceneChange() {
    mImpl->Drop();
    mImpl->changingScene = true;
}

void NavSystem::BuildForScene(const std::vector<GameObject*>& objects) {
    Impl& m = *mImpl;
    m.Drop();
    m.changingScene = false;
    std::vector<const NavMeshSurface*> surfaces;
    for (const GameObject* o : objects)
        if (auto* s = o->GetComponent<NavMeshSurface>(); s && s->isActiveAndEnabled())
            surfaces.push_back(s);
    if (surfaces.size() > 1)
        m.log.Warning(std::to_string(surfaces.size()) +
                      " NavMeshSurfaces in the scene: only the one on '" +
                      surfaces.front()->gameObject().name() + "' is used");
    bool built = !surfaces.empty() && m.Build(*surfaces.front(), objects);
    for (NavMeshAgent* a : m.agents) {
        if (built)
            m.AddToCrowd(*a);
        else
            m.WarnNoMesh(*a);
    }
}

void NavSystem::Update(float dt) {
    Impl& m = *mImpl;
    if (!m.crowd || dt <= 0) return;
    // An empty crowd would still clear and fill its grids: with no agent in it, nothing moves.
    auto inCrowd = [](const NavMeshAgent* a) { return a->mCrowdIndex >= 0; };
    if (std::none_of(m.agents.begin(), m.agents.end(), inCrowd)) return;
    for (NavMeshAgent* a : m.agents)
        if (a->mCrowdIndex >= 0) m.Sync(*a);
    m.crowd->update(dt, nullptr);
    for (NavMeshAgent* a : m.agents)
        if (a->mCrowdIndex >= 0) m.Move(*a, dt);
}

bool NavSystem::hasMesh() const {
    return mImpl->mesh != nullptr;
}

int NavSystem::polygonCount() const {
    if (!mImpl->mesh) return 0;
    return Tile(*mImpl->mesh).header->polyCount;
}

Vector3 NavSystem::NearestPoint(Vector3 point) const {
    dtPolyRef ref;
    Vector3 onMesh;
    return mImpl->Nearest(point, ref, onMesh) ? onMesh : point;
}

void NavSystem::Join(NavMeshAgent& agent) {
    Impl& m = *mImpl;
    if (std::find(m.agents.begin(), m.agents.end(), &agent) != m.agents.end()) return;
    m.agents.push_back(&agent);
    if (m.crowd)
        m.AddToCrowd(agent);
    else if (!m.changingScene)
        m.WarnNoMesh(agent);
}

void NavSystem::Leave(NavMeshAgent& agent) {
    mImpl->RemoveFromCrowd(agent);
    std::erase(mImpl->agents, &agent);
    std::erase(mImpl->refusedLogged, &agent);
}

void NavSystem::SetDestination(NavMeshAgent& agent, Vector3 target) {
    Impl& m = *mImpl;
    if (m.tracer.On(TraceKind::Nav))
        m.tracer.Line(TraceKind::Nav,
                      "nav destination " + agent.gameObject().name() + " " + PointText(target));
    if (!IsFinite(target)) {
        m.WarnRefused(agent, target);
        return;
    }
    agent.mDestination = target;
    agent.mDestinationSet = true;
    agent.mWalking = true;
    if (agent.mCrowdIndex >= 0) m.RequestTarget(agent);
}

void NavSystem::SetStopped(NavMeshAgent& agent, bool stopped) {
    Impl& m = *mImpl;
    if (agent.mStopped == stopped) return;
    if (m.tracer.On(TraceKind::Nav))
        m.tracer.Line(TraceKind::Nav, std::string(stopped ? "nav stopped " : "nav resumed ")
                                          .append(agent.gameObject().name()));
    agent.mStopped = stopped;
    if (agent.mCrowdIndex < 0) return;
    if (stopped)
        m.Halt(agent);
    else if (agent.mWalking)
        m.RequestTarget(agent);
}

Vector3 NavSystem::Velocity(const NavMeshAgent& agent) const {
    if (agent.mCrowdIndex < 0 || agent.mStopped) return {};
    return ToVector(mImpl->crowd->getAgent(agent.mCrowdIndex)->vel);
}

}  // namespace fg
