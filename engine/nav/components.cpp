// The navigation components' tables and operations. Their work is the engine's NavSystem.
#include "engine/core/engine.h"
#include "engine/nav/nav_system.h"
#include "platform/nav.h"
#include "platform/registry.h"
#include "platform/world.h"

namespace fg {

namespace {
NavSystem& Nav(const Component& c) {
    return Engine::Of(c.world()).nav();
}
}  // namespace

// --- NavMeshSurface -----------------------------------------------------------------------------

const TypeInfo& NavMeshSurface::Type() {
    static const TypeInfo type =
        TypeBuilder<NavMeshSurface>(
            "NavMeshSurface",
            "The ground of the scene's navigation mesh, built when the scene loads: a rectangle "
            "at the object's height, minus the static colliders standing on it. The build lays "
            "a grid of cellSize cells over it; a scene whose surface breaks a limit below, or "
            "lies more than 100000 m from the origin, is refused when it is read.")
            .Field("size", &NavMeshSurface::size,
                   "x and z extent of the walkable area, centred on the object; each side 1 to "
                   "2048 cells of cellSize",
                   "m", AtLeast(0))
            .Field("agentRadius", &NavMeshSurface::agentRadius,
                   "how far the walkable ground keeps from obstacles and edges; 0 to 127 cells of "
                   "cellSize",
                   "m", AtLeast(0))
            .Field("agentHeight", &NavMeshSurface::agentHeight,
                   "free height an agent needs to walk under something; 0.3 to 25", "m", AtLeast(0))
            .Field("cellSize", &NavMeshSurface::cellSize,
                   "grid resolution of the build: smaller is finer and slower; 0.01 to 10", "m",
                   Above(0))
            .Build();
    return type;
}

// --- NavMeshAgent -------------------------------------------------------------------------------

const TypeInfo& NavMeshAgent::Type() {
    static const TypeInfo type =
        TypeBuilder<NavMeshAgent>(
            "NavMeshAgent",
            "Walks its object over the navigation mesh to a destination the game sets, steering "
            "around obstacles and other agents; moved each frame after the updates.")
            .Field("speed", &NavMeshAgent::speed, "top speed", "m/s", Between(0, 1000))
            .Field("acceleration", &NavMeshAgent::acceleration,
                   "largest change of velocity per second", "m/s^2", Between(0, 1e4))
            .Field("angularSpeed", &NavMeshAgent::angularSpeed,
                   "how fast the object turns to face where it goes", "deg/s", Between(0, 1e5))
            .Field("radius", &NavMeshAgent::radius, "room kept from other agents", "m",
                   Between(0, 100))
            .Field("height", &NavMeshAgent::height, "height of the agent", "m", Between(0, 100))
            .Field("stoppingDistance", &NavMeshAgent::stoppingDistance,
                   "the agent stops this close to its destination", "m", Between(0, 1e4))
            .Build();
    return type;
}

void NavMeshAgent::SetDestination(Vector3 target) {
    Nav(*this).SetDestination(*this, target);
}
void NavMeshAgent::SetStopped(bool stopped) {
    Nav(*this).SetStopped(*this, stopped);
}
Vector3 NavMeshAgent::destination() const {
    return mDestinationSet ? mDestination : transform().position();
}
Vector3 NavMeshAgent::velocity() const {
    return Nav(*this).Velocity(*this);
}
bool NavMeshAgent::hasPath() const {
    return mWalking && mCrowdIndex >= 0;
}

void NavMeshAgent::OnEnable() {
    Nav(*this).Join(*this);
}
void NavMeshAgent::OnDisable() {
    Nav(*this).Leave(*this);
}
void NavMeshAgent::OnDestroy() {
    Nav(*this).Leave(*this);
}

}  // namespace fg
