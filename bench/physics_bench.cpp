// PhysicsScene::Step against a bare Bullet world of the same bodies: N balls of the game's size
// rolling on a plane, each with its own speed, so that none falls asleep during the run and
// some meet. Both worlds are built alike (DBVT broadphase, sequential impulses in a fixed order,
// one step of 0.02 s with no substeps); the bare one does nothing around its step, ours syncs
// transforms, applies drag, writes back and gathers contact events.
//
//   BM_PhysicsStepVsBareBullet/N   counters: ours_us and bare_us per step, ratio = ours / bare
#include <benchmark/benchmark.h>
#include <btBulletDynamicsCommon.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "app/session.h"
#include "engine/physics/physics_scene.h"
#include "platform/physics.h"
#include "platform/world.h"

namespace {

constexpr float kStep = 0.02f;
constexpr float kRadius = 0.11f;
constexpr float kMass = 0.45f;
constexpr int kChunk = 25;  // steps timed together

// Ball i: on a grid of 1 m, rolling in a direction and at a speed of its own.
fg::Vector3 StartOf(int i, int n) {
    int side = 1;
    while (side * side < n) ++side;
    return {float(i % side) - float(side) / 2, kRadius, float(i / side) - float(side) / 2};
}
fg::Vector3 VelocityOf(int i) {
    float angle = 2.399963f * float(i);  // the golden angle: directions spread evenly
    float speed = 2 + float(i % 7) * 0.5f;
    return {speed * std::cos(angle), 0, speed * std::sin(angle)};
}

class BareBalls {
public:
    explicit BareBalls(int n) {
        mWorld.setGravity(btVector3(0, -9.81f, 0));
        mWorld.getSolverInfo().m_solverMode &= ~SOLVER_RANDMIZE_ORDER;
        mWorld.setForceUpdateAllAabbs(false);
        mGround = std::make_unique<btRigidBody>(0, nullptr, &mPlane);
        mWorld.addRigidBody(mGround.get());
        for (int i = 0; i < n; ++i) {
            btVector3 inertia;
            mBall.calculateLocalInertia(kMass, inertia);
            btRigidBody::btRigidBodyConstructionInfo info(kMass, nullptr, &mBall, inertia);
            fg::Vector3 p = StartOf(i, n), v = VelocityOf(i);
            info.m_startWorldTransform.setIdentity();
            info.m_startWorldTransform.setOrigin(btVector3(p.x, p.y, p.z));
            info.m_friction = 0.7745967f;
            auto& body = mBodies.emplace_back(std::make_unique<btRigidBody>(info));
            body->setLinearVelocity(btVector3(v.x, v.y, v.z));
            body->setSleepingThresholds(0.1f, 0.1f);
            mWorld.addRigidBody(body.get());
        }
    }
    ~BareBalls() {
        for (auto& body : mBodies) mWorld.removeRigidBody(body.get());
        mWorld.removeRigidBody(mGround.get());
    }
    void Step() { mWorld.stepSimulation(kStep, 0); }

private:
    btDefaultCollisionConfiguration mConfig;
    btCollisionDispatcher mDispatcher{&mConfig};
    btDbvtBroadphase mBroadphase;
    btSequentialImpulseConstraintSolver mSolver;
    btDiscreteDynamicsWorld mWorld{&mDispatcher, &mBroadphase, &mSolver, &mConfig};
    btStaticPlaneShape mPlane{btVector3(0, 1, 0), 0};
    btSphereShape mBall{kRadius};
    std::unique_ptr<btRigidBody> mGround;
    std::vector<std::unique_ptr<btRigidBody>> mBodies;
};

// The same balls as a scene of the engine, stepped through PhysicsScene::Step alone.
class OurBalls {
public:
    explicit OurBalls(int n) : mDir(WriteScene(n)), mSession(Options(mDir)) {
        mSession.Launch(0);
        int i = 0;
        for (fg::Rigidbody* rb : mSession.world().FindObjectsOfType<fg::Rigidbody>())
            rb->SetVelocity(VelocityOf(i++));
    }
    ~OurBalls() {
        std::error_code ec;
        std::filesystem::remove_all(mDir, ec);
    }
    void Step() { mSession.world().physics().Step(kStep); }

private:
    static std::filesystem::path WriteScene(int n) {
        std::random_device rd;
        auto dir = std::filesystem::temp_directory_path() /
                   ("flickgoal-physics-bench-" + std::to_string(rd()));
        std::filesystem::create_directories(dir);
        std::string scene =
            R"({"objects": [{"name": "Ground", "components": [{"type": "PlaneCollider"}]})";
        for (int i = 0; i < n; ++i) {
            fg::Vector3 p = StartOf(i, n);
            scene += R"(, {"name": "Ball)" + std::to_string(i) + R"(", "position": [)" +
                     std::to_string(p.x) + ", " + std::to_string(p.y) + ", " + std::to_string(p.z) +
                     R"(], "components": [{"type": "Rigidbody", "mass": )" + std::to_string(kMass) +
                     R"(, "angularDrag": 0}, {"type": "SphereCollider", )" + R"("radius": )" +
                     std::to_string(kRadius) + "}]}";
        }
        std::ofstream(dir / "balls.json") << scene << "]}";
        std::ofstream(dir / "build.json") << R"({"scenes": ["balls.json"]})";
        return dir;
    }
    static fg::SessionOptions Options(const std::filesystem::path& dir) {
        fg::SessionOptions options;
        options.scenesDir = dir;
        return options;
    }

    std::filesystem::path mDir;
    fg::Session mSession;
};

void BM_PhysicsStepVsBareBullet(benchmark::State& state) {
    using Clock = std::chrono::steady_clock;
    int n = int(state.range(0));
    BareBalls bare(n);
    OurBalls ours(n);
    Clock::duration bareTime{}, ourTime{};
    auto time = [](auto& world) {
        auto start = Clock::now();
        for (int i = 0; i < kChunk; ++i) world.Step();
        return Clock::now() - start;
    };
    bool oursFirst = true;
    for (auto _ : state) {
        if (oursFirst) {
            ourTime += time(ours);
            bareTime += time(bare);
        } else {
            bareTime += time(bare);
            ourTime += time(ours);
        }
        oursFirst = !oursFirst;
    }
    double steps = double(state.iterations()) * kChunk;
    auto us = [&](Clock::duration d) {
        return std::chrono::duration<double, std::micro>(d).count() / steps;
    };
    state.counters["ours_us"] = us(ourTime);
    state.counters["bare_us"] = us(bareTime);
    state.counters["ratio"] = us(ourTime) / us(bareTime);
}
BENCHMARK(BM_PhysicsStepVsBareBullet)->Arg(16)->Arg(128)->Arg(512)->Unit(benchmark::kMillisecond);

}  // namespace
