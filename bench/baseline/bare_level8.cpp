// The start-up baseline: what a program on Bullet and DetourCrowd alone does to be ready to play
// level 8 and run its first frame. It reads the level's colliders and agents and its pre-baked
// navigation mesh (bake_level8.cpp writes both), makes the Bullet world with every body and the
// Detour mesh, query and crowd with every agent, then runs one 0.02 s step of each.
//
//   bare_level8 BODIES MESH
#include <btBulletDynamicsCommon.h>
#include <recastnavigation/DetourCrowd.h>
#include <recastnavigation/DetourNavMesh.h>
#include <recastnavigation/DetourNavMeshQuery.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <iterator>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace {

// As the engine's crowd (engine/nav/nav_system.cpp).
constexpr int kMaxAgents = 128;
// dtCrowd sizes its neighbour grid and its search box for placing agents from this.
constexpr float kMaxAgentRadius = 2;
constexpr int kQueryNodes = 2048;
constexpr float kStep = 0.02f;

// The rigid body points at the shape and motion state, so it is declared last and destroyed first.
// Moving a Body leaves the heap addresses alone, so the world's pointers survive growth of the
// vector.
struct Body {
    std::unique_ptr<btCollisionShape> shape;
    std::unique_ptr<btDefaultMotionState> motion;
    std::unique_ptr<btRigidBody> body;
};

std::unique_ptr<btCollisionShape> MakeShape(const std::string& kind, float a, float b, float c) {
    if (kind == "box") return std::make_unique<btBoxShape>(btVector3(a, b, c));
    if (kind == "sphere") return std::make_unique<btSphereShape>(a);
    if (kind == "plane") return std::make_unique<btStaticPlaneShape>(btVector3(0, 1, 0), 0);
    // Any other kind is taken as a capsule with radius a, full height b and axis c. Radius 0.3 and
    // height 1.8 leave 1.2 between the cap centres; a short capsule is held at 0.
    float cylinder = std::max(b - 2 * a, 0.f);
    if (c == 0) return std::make_unique<btCapsuleShapeX>(a, cylinder);
    if (c == 2) return std::make_unique<btCapsuleShapeZ>(a, cylinder);
    return std::make_unique<btCapsuleShape>(a, cylinder);
}

Body MakeBody(std::istringstream& line) {
    std::string kind;
    float mass, p[3], q[4], a, b, c;
    int kinematic;
    // Reads in the order the baking tool writes; main has already taken the leading word.
    line >> kind >> mass >> kinematic >> p[0] >> p[1] >> p[2] >> q[0] >> q[1] >> q[2] >> q[3] >>
        a >> b >> c;
    Body body;
    body.shape = MakeShape(kind, a, b, c);
    btTransform pose(btQuaternion(q[0], q[1], q[2], q[3]), btVector3(p[0], p[1], p[2]));
    body.motion = std::make_unique<btDefaultMotionState>(pose);
    // A mass of 0 makes the body immovable in Bullet, which also covers colliders baked without a
    // Rigidbody.
    float m = kinematic ? 0 : mass;
    btVector3 inertia(0, 0, 0);
    if (m > 0) body.shape->calculateLocalInertia(m, inertia);
    body.body = std::make_unique<btRigidBody>(m, body.motion.get(), body.shape.get(), inertia);
    // Replaces the flags, so the static flag that came with mass 0 is gone and only the kinematic
    // one remains.
    if (kinematic) body.body->setCollisionFlags(btCollisionObject::CF_KINEMATIC_OBJECT);
    return body;
}

dtCrowdAgentParams AgentParams(std::istringstream& line, float* position) {
    dtCrowdAgentParams params{};
    line >> position[0] >> position[1] >> position[2] >> params.radius >> params.height >>
        params.maxSpeed >> params.maxAcceleration;
    // Ranges grow with the agent: radius 0.5 looks 6 m for neighbours and 15 m along the path.
    params.collisionQueryRange = params.radius * 12;
    params.pathOptimizationRange = params.radius * 30;
    params.separationWeight = 2;
    // separationWeight has an effect only with DT_CROWD_SEPARATION among these flags.
    params.updateFlags = DT_CROWD_ANTICIPATE_TURNS | DT_CROWD_OPTIMIZE_VIS |
                         DT_CROWD_OPTIMIZE_TOPO | DT_CROWD_SEPARATION;
    return params;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::cerr << "usage: bare_level8 BODIES MESH\n";
        return 2;
    }
    std::ifstream meshFile(argv[2], std::ios::binary);
    std::string tile(std::istreambuf_iterator<char>(meshFile), {});
    // Must come from dtAlloc: DT_TILE_FREE_DATA below hands the block to the mesh, which releases
    // it with Detour's own free.
    auto* data = static_cast<unsigned char*>(dtAlloc(int(tile.size()), DT_ALLOC_PERM));
    std::copy(tile.begin(), tile.end(), data);
    dtNavMesh* mesh = dtAllocNavMesh();
    dtNavMeshQuery* query = dtAllocNavMeshQuery();
    dtCrowd* crowd = dtAllocCrowd();
    // The order matters, as query and crowd are built on the mesh; the first failure stops the
    // chain.
    if (dtStatusFailed(mesh->init(data, int(tile.size()), DT_TILE_FREE_DATA)) ||
        dtStatusFailed(query->init(mesh, kQueryNodes)) ||
        !crowd->init(kMaxAgents, kMaxAgentRadius, mesh)) {
        std::cerr << "bare_level8: " << argv[2] << " is not a navigation mesh\n";
        return 1;
    }

    btDefaultCollisionConfiguration config;
    btCollisionDispatcher dispatcher(&config);
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    btDiscreteDynamicsWorld world(&dispatcher, &broadphase, &solver, &config);
    world.setGravity(btVector3(0, -9.81f, 0));
    std::vector<Body> bodies;
    int agents = 0;
    dtQueryFilter filter;
    // Half extents of the search box: an agent finds polygons up to 2 m sideways and 4 m up or
    // down.
    const float extents[3] = {2, 4, 2};
    std::ifstream in(argv[1]);
    for (std::string text; std::getline(in, text);) {
        std::istringstream line(text);
        std::string what;
        line >> what;
        if (what == "body") {
            bodies.push_back(MakeBody(line));
            // Added with Bullet's default filter, which pairs no static or kinematic bodies with
            // each other.
            world.addRigidBody(bodies.back().body.get());
        } else if (what == "agent") {
            float at[3], onMesh[3];
            dtCrowdAgentParams params = AgentParams(line, at);
            dtPolyRef ref = 0;
            query->findNearestPoly(at, extents, &filter, &ref, onMesh);
            // ref stays 0 when no polygon is in the box, and onMesh then holds nothing usable.
            // addAgent returns -1 once all 128 slots are taken. Either way the agent is left out
            // of the count.
            if (ref && crowd->addAgent(onMesh, &params) >= 0) ++agents;
        }
    }
    // Zero substeps: a single step of exactly kStep.
    world.stepSimulation(kStep, 0);
    crowd->update(kStep, nullptr);
    std::printf("%zu bodies, %d agents\n", bodies.size(), agents);
    // `bodies` is declared after the world and so destroyed before it; the world must not be left
    // with pointers to them.
    for (Body& b : bodies) world.removeRigidBody(b.body.get());
    // The crowd and the query refer to the mesh, so it goes last, taking the tile data with it.
    dtFreeCrowd(crowd);
    dtFreeNavMeshQuery(query);
    dtFreeNavMesh(mesh);
    return 0;
}
