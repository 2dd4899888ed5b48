// Navigation: a walkable mesh built from the scene, and agents that walk on it.
//
// A scene has at most one navigation mesh. It is built once per scene load, after every object
// of the scene is created and woken (so Awake and OnEnable run before it exists), from the
// NavMeshSurface of the scene: its ground rectangle at the surface object's height, minus every
// static, non-trigger collider that stands inside it (a collider on an object with no Rigidbody
// on itself or a parent). Moving those colliders later does not change the mesh.
//
// Agents are moved by the engine once per frame, right after the Update of every component (see
// engine/core/frame.cpp): each live agent's object is placed on the mesh (its world position is
// the agent's feet) and turned about the world up to face where it is going. Game code reads the
// result from the transform in the next frame's moments. An agent stays on the mesh: a
// destination off it is replaced by the nearest point of the mesh, and an object that game code
// moves is put back on the mesh at the nearest point before the next move. However far off the
// point is, finding its nearest point costs the same. A point that is not finite (NaN or
// infinite) is refused: such a destination leaves the agent on its course (with one warning per
// agent), and such a position is replaced by the agent's own at the next move.
//
// With TraceKind::Nav on, SetDestination emits "nav destination OBJECT (x, y, z)" (the point
// asked for) and SetStopped "nav stopped OBJECT" or "nav resumed OBJECT" when the state changes.
#pragma once

#include <cstdint>

#include "platform/math.h"
#include "platform/scene.h"

namespace fg {

// Marks the object whose ground the agents walk on (the pitch). Its fields are read when the
// scene's mesh is built; later changes take effect at the next scene load. A scene file whose
// surface the build cannot take is refused when the scenes are read (docs/scenes.md has the
// limits); one added or changed by game code builds no mesh, with an error logged.
class NavMeshSurface : public Component {
public:
    static const TypeInfo& Type();

    Vector2 size{40, 40};      // m, x and z extent of the walkable area, centred on the object
    float agentRadius = 0.4f;  // m, how far walkable ground keeps from obstacles and edges
    float agentHeight = 1.8f;  // m, free height needed above the ground to walk under something
    float cellSize = 0.2f;     // m, grid resolution of the build: smaller is finer and slower
};

// Walks its object over the scene's navigation mesh towards a destination, with DetourCrowd's
// steering: it accelerates, slows down on arrival and steers around other agents.
//
// Lifetime: the agent joins the scene's crowd when it becomes live (OnEnable) and leaves it when
// it stops being live or is destroyed; a destination set while it is not live is kept and walked
// to when it joins. In a scene with no NavMeshSurface it stays still and logs one warning.
// Changes of speed, acceleration, radius or height take effect at the next move.
class NavMeshAgent : public Component {
public:
    static const TypeInfo& Type();

    float speed = 3.5f;          // m/s, top speed
    float acceleration = 8;      // m/s^2, largest change of velocity per second
    float angularSpeed = 120;    // deg/s, how fast the object turns to face its velocity
    float radius = 0.4f;         // m, kept from other agents
    float height = 1.8f;         // m
    float stoppingDistance = 0;  // m, the agent stops this close to its destination

    // Walks to `target`, or to the nearest point of the mesh when `target` is off it; replaces
    // any earlier destination. Keeps the stopped state as it is.
    void SetDestination(Vector3 target);
    // Stopped: halted where it stands with zero velocity, keeping its destination and path;
    // resumed: walks on to the destination.
    void SetStopped(bool stopped);
    bool isStopped() const { return mStopped; }
    // The point last set, on the mesh when the agent is in the crowd; the agent's own position
    // before any SetDestination.
    Vector3 destination() const;
    // World velocity of the last move; zero while stopped, arrived or out of the crowd.
    Vector3 velocity() const;
    // True from a SetDestination until the agent arrives (within stoppingDistance, or at the
    // destination), while it is in the crowd; a stopped agent keeps its path.
    bool hasPath() const;

    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    friend class NavSystem;
    Vector3 mDestination;
    bool mDestinationSet = false;  // mDestination holds a destination
    bool mWalking = false;         // set by SetDestination, cleared on arrival
    bool mStopped = false;
    bool mWarned = false;               // the "no mesh" warning was logged for this agent
    int mCrowdIndex = -1;               // slot in the engine's crowd, -1 when not in it
    std::uint64_t mWrittenVersion = 0;  // transform version after the engine's last move
};

}  // namespace fg
