// Agents walking on the mesh: around obstacles, to the nearest point of the mesh, at their
// speed, turning at their angular speed.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "tests/engine/nav/nav_fixture.h"

namespace fg::test {
namespace {

// The straight way runs along x = 0 through the origin, so an agent's |x| measures how far it has
// left that line.
constexpr Vector3 kStart{0, 0, -6}, kGoal{0, 0, 6};

bool IsFinite(Vector3 v) {
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

// --- Obstacles -----------------------------------------------------------------------------------

struct ObstacleCase {
    const char* name;
    // JSON text of one object without a trailing comma; the tests add the separator before the
    // agent.
    std::string object;  // at the origin, between kStart and kGoal
    // Half the extent along the world axes after rotation, scale and offset: a 1 by 6 m box turned
    // by 90 degrees has 3 and 0.5.
    float halfX, halfZ;  // m, its footprint about the origin
};

class WalksAround : public testing::TestWithParam<ObstacleCase> {};

TEST_P(WalksAround, TheObstacleAndArrives) {
    const ObstacleCase& c = GetParam();
    NavGame game(NavScene(c.object + ", " + AgentObject("Runner", kStart)));
    game.agent("Runner").SetDestination(kGoal);
    float widest = 0;
    // For the 6 by 1 m box the agent's centre may not be where |x| < 3.25 and |z| < 0.75 at once.
    // The margin of 0.25 m is less than the radius, which leaves 0.15 m for the coarseness of the
    // mesh.
    bool arrived = game.WalkUntilArrived("Runner", 15, [&](Vector3 p) {
        // The mesh keeps the agent's centre at least about its radius (0.4 m) off the obstacle.
        EXPECT_FALSE(std::abs(p.x) < c.halfX + 0.25f && std::abs(p.z) < c.halfZ + 0.25f)
            << "inside the obstacle at " << p.x << ", " << p.z;
        // The absolute value lets the agent pass on either side.
        widest = std::max(widest, std::abs(p.x));
    });
    ASSERT_TRUE(arrived);
    EXPECT_LT(FlatDistance(game.Position("Runner"), kGoal), 0.1f);
    // Arriving is not enough: an agent that ignored the obstacle would arrive too, with widest
    // near 0.
    EXPECT_GT(widest, c.halfX) << "went through, not around";
    // Compared exactly: an agent that has arrived stands still, with no remnant of its last step.
    EXPECT_EQ(game.agent("Runner").velocity(), Vector3{});
}

// The cases reach the same footprint in different ways, apart from the sphere, which is checked
// against its bounding square. OffsetBox stands at x = -2 with its collider centre at +2, so it is
// back at the origin. LyingCapsule has its axis along x, and its height of 6 m counts the round
// ends, hence 3 and 0.5.
INSTANTIATE_TEST_SUITE_P(
    Nav, WalksAround,
    testing::Values(
        ObstacleCase{
            "Box",
            ObstacleObject("Wall", {0, 1, 0}, R"({"type": "BoxCollider", "size": [6, 2, 1]})"), 3,
            0.5f},
        ObstacleCase{
            "TurnedBox",
            ObstacleObject("Wall", {0, 1, 0}, R"({"type": "BoxCollider", "size": [1, 2, 6]})",
                           R"(, "rotation": [0, 90, 0])"),
            3, 0.5f},
        ObstacleCase{"ScaledBox",
                     ObstacleObject("Wall", {0, 1, 0}, R"({"type": "BoxCollider"})",
                                    R"(, "scale": [6, 2, 1])"),
                     3, 0.5f},
        ObstacleCase{
            "OffsetBox",
            ObstacleObject("Wall", {-2, 1, 0},
                           R"({"type": "BoxCollider", "size": [6, 2, 1], "center": [2, 0, 0]})"),
            3, 0.5f},
        ObstacleCase{
            "Sphere",
            ObstacleObject("Rock", {0, 1, 0}, R"({"type": "SphereCollider", "radius": 1.5})"), 1.5f,
            1.5f},
        ObstacleCase{
            "LyingCapsule",
            ObstacleObject(
                "Log", {0, 0.5, 0},
                R"({"type": "CapsuleCollider", "radius": 0.5, "height": 6, "direction": 0})"),
            3, 0.5f},
        ObstacleCase{
            "ChildOfAStaticParent",
            R"({"name": "Stand", "position": [0, 0, 0], "children": [)" +
                ObstacleObject("Wall", {0, 1, 0}, R"({"type": "BoxCollider", "size": [6, 2, 1]})") +
                "]}",
            3, 0.5f}),
    CaseName<ObstacleCase>);

struct NonObstacleCase {
    const char* name;
    std::string object;  // a collider at the origin that must not bend the straight path
};

// The counterpart of WalksAround: the same start and goal, but here a detour is the failure.
class WalksStraightThrough : public testing::TestWithParam<NonObstacleCase> {};

TEST_P(WalksStraightThrough, WhatIsNoObstacle) {
    NavGame game(NavScene(GetParam().object + ", " + AgentObject("Runner", kStart)));
    game.agent("Runner").SetDestination(kGoal);
    float widest = 0;
    ASSERT_TRUE(game.WalkUntilArrived(
        "Runner", 10, [&](Vector3 p) { widest = std::max(widest, std::abs(p.x)); }));
    // A detour around the 6 m wide colliders would take the agent past x = 3, so 5 cm tells the
    // two outcomes apart clearly.
    EXPECT_LT(widest, 0.05f);
    EXPECT_LT(FlatDistance(game.Position("Runner"), kGoal), 0.1f);
}

INSTANTIATE_TEST_SUITE_P(
    Nav, WalksStraightThrough,
    testing::Values(
        NonObstacleCase{
            "Trigger",
            ObstacleObject("Zone", {0, 1, 0},
                           R"({"type": "BoxCollider", "isTrigger": true, "size": [6, 2, 1]})")},
        NonObstacleCase{"DynamicBody", R"({"name": "Crate", "position": [0, 1, 0], "components": [
            {"type": "Rigidbody", "useGravity": false}, {"type": "BoxCollider", "size": [6, 2, 1]}]})"},
        NonObstacleCase{
            "ChildOfABody",
            R"({"name": "Cart", "position": [0, 1, 0], "components": [
            {"type": "Rigidbody", "isKinematic": true}], "children": [)" +
                ObstacleObject("Load", {0, 0, 0}, R"({"type": "BoxCollider", "size": [6, 2, 1]})") +
                "]}"},
        NonObstacleCase{
            "HighBar",
            ObstacleObject("Bar", {0, 2.5, 0}, R"({"type": "BoxCollider", "size": [6, 0.2, 1]})")},
        NonObstacleCase{
            "HiddenObject",
            ObstacleObject("Wall", {0, 1, 0}, R"({"type": "BoxCollider", "size": [6, 2, 1]})",
                           R"(, "active": false)")},
        NonObstacleCase{"Plane",
                        ObstacleObject("Floor", {0, 0, 0}, R"({"type": "PlaneCollider"})")}),
    CaseName<NonObstacleCase>);

// --- Destinations off the mesh -------------------------------------------------------------------

struct OffMeshCase {
    // Shared by three suites: the target is a destination in OffMeshDestination, a position in
    // FarOff, and both in NotFinite.
    const char* name;
    Vector3 target;
};

class OffMeshDestination : public testing::TestWithParam<OffMeshCase> {};

// A 2 m cube stands at (5, 1, -5); the area ends at +-10 m.
TEST_P(OffMeshDestination, EndsAtTheNearestPointOfTheMesh) {
    // The cube covers x from 4 to 6 and z from -6 to -4, away from the straight ways to the
    // targets that lie outside it.
    NavGame game(NavScene(
        ObstacleObject("Block", {5, 1, -5}, R"({"type": "BoxCollider", "size": [2, 2, 2]})") +
        ", " + AgentObject("Runner", {-3, 0, 3})));
    Vector3 target = GetParam().target;
    Vector3 nearest = game.nav().NearestPoint(target);
    game.agent("Runner").SetDestination(target);
    // Exact equality: SetDestination has to move the point onto the mesh just as NearestPoint
    // does, and destination() returns the moved point, not the one asked for.
    EXPECT_EQ(game.agent("Runner").destination(), nearest);
    // A failed ASSERT in this lambda leaves the lambda, not the test, so the walk goes on and the
    // result is still checked.
    ASSERT_TRUE(game.WalkUntilArrived("Runner", 20, [](Vector3 p) {
        ASSERT_LT(std::max(std::abs(p.x), std::abs(p.z)), kHalfArea - 0.2f) << "left the area";
        ASSERT_NEAR(p.y, 0, 0.05f) << "left the ground";
    }));
    Vector3 end = game.Position("Runner");
    EXPECT_LT(FlatDistance(end, nearest), 0.1f);
    // The nearest point is no nearer than the edge it stands on: no walkable point lies between.
    EXPECT_GE(FlatDistance(target, end) + 0.1f, FlatDistance(target, game.nav().NearestPoint(end)));
}

// Fixed numbers for NearestPoint itself. The cases above compare the agent with NearestPoint and
// would not notice if both were wrong in the same way.
TEST(OffMeshDestination, NearestPointsLieWhereExpected) {
    NavGame game(NavScene(
        ObstacleObject("Block", {5, 1, -5}, R"({"type": "BoxCollider", "size": [2, 2, 2]})")));
    // The mesh stops short of the area's edge at 10 m, so the nearest point has an x between 9 and
    // 10 and keeps the z asked for.
    Vector3 east = game.nav().NearestPoint({50, 0, 0});
    EXPECT_GT(east.x, kHalfArea - 1);
    EXPECT_LT(east.x, kHalfArea);
    EXPECT_NEAR(east.z, 0, 0.01f);
    // However far out, the nearest point is the same edge point.
    for (float far : {500.f, 1e6f, 1e30f, std::numeric_limits<float>::max()})
        EXPECT_LT(FlatDistance(game.nav().NearestPoint({far, 0, 0}), east), 0.01f) << far;
    // A point in the air drops straight down: x and z stay, only the height changes.
    Vector3 above = game.nav().NearestPoint({3, 5, 3});
    EXPECT_NEAR(FlatDistance(above, {3, 0, 3}), 0, 0.01f);
    EXPECT_NEAR(above.y, 0, 0.005f) << "the mesh lies on the ground, not a cell above it";
    Vector3 inBlock = game.nav().NearestPoint({5, 0, -5});
    // The larger of the two offsets is at least 1 m exactly when the point is on or outside a face
    // of the cube. The bound of 1.8 m below is the half side of 1 m, the agent's 0.4 m and some
    // slack, so a point far from the cube fails.
    EXPECT_GE(std::max(std::abs(inBlock.x - 5), std::abs(inBlock.z + 5)), 1.0f);
    EXPECT_LT(FlatDistance(inBlock, {5, 0, -5}), 1.8f);
}

// The last case is there for overflow: 1e30 squared is 1e60, past the largest float (about
// 3.4e38), so a squared distance held in a float would be infinite and could not rank the
// candidates.
INSTANTIATE_TEST_SUITE_P(Nav, OffMeshDestination,
                         testing::Values(OffMeshCase{"FarEast", {50, 0, 0}},
                                         OffMeshCase{"FarCorner", {-30, 0, -30}},
                                         OffMeshCase{"HighAbove", {3, 5, 3}},
                                         OffMeshCase{"BelowGround", {-2, -3, 4}},
                                         OffMeshCase{"InsideTheBlock", {5, 0, -5}},
                                         OffMeshCase{"FiveHundredMetresOff", {500, 0, 3}},
                                         OffMeshCase{"AMillionMetresOff", {0, 0, -1e6f}},
                                         OffMeshCase{"FarPastAnyPitch", {-1e30f, 2, 1e30f}}),
                         CaseName<OffMeshCase>);

// --- Speed and turning ---------------------------------------------------------------------------

struct SpeedCase {
    float speed, acceleration;
};

class Speed : public testing::TestWithParam<SpeedCase> {};

TEST_P(Speed, IsReachedAndNeverExceeded) {
    auto [speed, acceleration] = GetParam();
    // std::to_string writes plain decimals such as 3.500000, which are valid JSON numbers.
    std::string fields = ", \"speed\": " + std::to_string(speed) +
                         ", \"acceleration\": " + std::to_string(acceleration);
    NavGame game(NavScene(AgentObject("Runner", {-9, 0, 0}, fields)));
    game.agent("Runner").SetDestination({9, 0, 0});
    const float dt = float(HeadlessGame::kDt);
    Vector3 last = game.Position("Runner");
    std::vector<float> xs;  // x after each frame
    // At most 16 / speed seconds are run. At full speed that is 16 m of the 18 m course, so the
    // goal does not cut the measured stretch short.
    for (int i = 0; i < int(16 / speed / dt) && game.agent("Runner").hasPath(); ++i) {
        game.Frame();
        Vector3 p = game.Position("Runner");
        float step = FlatDistance(p, last);
        // The factor 1.001 allows for float rounding only; a real overshoot of the speed fails.
        ASSERT_LE(step, speed * dt * 1.001f) << "frame " << i;
        ASSERT_LE(game.agent("Runner").velocity().Length(), speed * 1.001f);
        // From rest, one frame gives a speed of acceleration * dt and so a step of acceleration *
        // dt * dt. Starting at full speed would break this bound.
        if (i == 0) {
            EXPECT_LE(step, acceleration * dt * dt * 1.001f) << "starts from rest";
        }
        xs.push_back(p.x);
        last = p;
    }
    // A whole second at cruising speed, once the agent has sped up (speed / acceleration).
    std::size_t from = std::size_t(std::ceil(speed / acceleration / dt)) + 5,
                frames = std::size_t(1 / dt);
    // Guards the two reads below: the later index, from + frames, must lie inside xs.
    ASSERT_GT(xs.size(), from + frames);
    // The metres covered in one second equal the speed. The 3 % also has to cover the cutting of 1
    // / dt to whole frames.
    EXPECT_NEAR(xs[from + frames] - xs[from], speed, speed * 0.03f);
}

// Speeding up takes about 0.19 s, 0.44 s and 0.3 s (speed / acceleration).
INSTANTIATE_TEST_SUITE_P(Nav, Speed,
                         testing::Values(SpeedCase{1.5f, 8}, SpeedCase{3.5f, 8}, SpeedCase{6, 20}));

// The heading in degrees: 0 along +z, 90 along +x, -90 along -x. It jumps between 180 and -180
// along -z, so taking differences between frames works only for turns that stay clear of that
// direction.
float Yaw(const Transform& t) {
    return std::atan2(t.forward().x, t.forward().z) * kRadToDeg;
}

TEST(Turning, FacesItsVelocityAtItsAngularSpeed) {
    NavGame game(NavScene(AgentObject("Runner", {0, 0, 0}, R"(, "angularSpeed": 90)")));
    // A reference, so that Yaw(t) reads the present heading after each frame.
    Transform& t = game.Get("Runner").transform();
    ASSERT_NEAR(Yaw(t), 0, 1e-3f);                    // facing +z
    game.agent("Runner").SetDestination({-8, 0, 0});  // to its left: yaw -90
    float last = Yaw(t);
    // A quarter turn at 90 degrees per second takes one second; the 75 frames have to be enough
    // for it.
    for (int i = 0; i < 75; ++i) {
        game.Frame();
        // Bounds the turn in one frame, so an agent that snaps to its new direction fails although
        // it ends at the right yaw.
        EXPECT_LE(std::abs(Yaw(t) - last), 90 * HeadlessGame::kDt + 1e-3) << "frame " << i;
        last = Yaw(t);
    }
    EXPECT_NEAR(Yaw(t), -90, 1);
    EXPECT_NEAR(t.up().y, 1, 1e-5f) << "stays upright";
}

// --- Moved by game code --------------------------------------------------------------------------

TEST(Moved, AnAgentPutElsewhereWalksOnFromThere) {
    NavGame game(NavScene(AgentObject("Runner", {-6, 0, 0})));
    game.agent("Runner").SetDestination({6, 0, 6});
    game.Frames(25);
    game.Get("Runner").transform().SetPosition({0, 3, -8});  // in the air: back on the ground
    game.Frame();
    Vector3 p = game.Position("Runner");
    // The frame also walks one step on, hence the 0.2 m.
    EXPECT_LT(FlatDistance(p, {0, 0, -8}), 0.2f);
    EXPECT_NEAR(p.y, 0, 0.05f);
    game.Get("Runner").transform().SetPosition({30, 0, 0});  // off the area: onto its edge
    game.Frame();
    EXPECT_LT(game.Position("Runner").x, kHalfArea);
    // The destination is not set again after either move, so arriving shows that it outlives them
    // and that the path is found anew from the new place.
    ASSERT_TRUE(game.WalkUntilArrived("Runner", 10));
    EXPECT_LT(FlatDistance(game.Position("Runner"), {6, 0, 6}), 0.1f);
}

// Placed in the scene far off the area, then moved there again mid-walk: each time it is put on
// the nearest edge point of the area and walks on.
class FarOff : public testing::TestWithParam<OffMeshCase> {};

TEST_P(FarOff, AnAgentIsPutOnTheNearestEdgeAndWalksOn) {
    // A scene may place an object at most 100 km out; game code may move it anywhere.
    Vector3 far = GetParam().target;
    // |x| + |z| is never less than the flat distance, so a sum within 1e5 keeps the scene's limit.
    // (500, 0, 100) gives 600 and is used as it is; (1e6, 0, -1e6) gives 2e6, so the agent starts
    // at the stand-by point and meets the far one only by SetPosition.
    Vector3 placed = std::abs(far.x) + std::abs(far.z) <= 1e5f ? far : Vector3{500, 0, 100};
    NavGame game(NavScene(AgentObject("Runner", placed)));
    auto onTheArea = [](Vector3 p) {
        return std::max(std::abs(p.x), std::abs(p.z)) < kHalfArea && std::abs(p.y) < 0.05f;
    };
    // No frame has been asked for yet: the agent must already be on the mesh once the game is
    // built.
    EXPECT_TRUE(onTheArea(game.Position("Runner"))) << game.Position("Runner").x;
    Vector3 edge = game.nav().NearestPoint(placed);
    EXPECT_LT(FlatDistance(game.Position("Runner"), edge), 0.01f);
    game.agent("Runner").SetDestination({-far.x, 0, -far.z});  // as far the other way
    game.Frames(20);
    game.Get("Runner").transform().SetPosition(far);
    game.Frame();
    EXPECT_TRUE(onTheArea(game.Position("Runner")));
    // The point asked for lies off the area, so the goal is read back from the agent, after the
    // move, as the point it really walks to.
    Vector3 goal = game.agent("Runner").destination();
    EXPECT_TRUE(onTheArea(goal));
    ASSERT_TRUE(game.WalkUntilArrived("Runner", 20));
    EXPECT_LT(FlatDistance(game.Position("Runner"), goal), 0.1f);
}

INSTANTIATE_TEST_SUITE_P(Nav, FarOff,
                         testing::Values(OffMeshCase{"FiveHundredMetres", {500, 0, 100}},
                                         OffMeshCase{"AMillionMetres", {1e6f, 0, -1e6f}},
                                         OffMeshCase{"MinusTenToTheThirty", {-1e30f, 0, 0}}),
                         CaseName<OffMeshCase>);

// Not finite, no point: a destination is refused (the agent walks on to the last one, warned once)
// and a position is replaced by the agent's own at the next move.
class NotFinite : public testing::TestWithParam<OffMeshCase> {};

TEST_P(NotFinite, PointsAreRefusedAndTheAgentKeepsItsCourse) {
    Vector3 bad = GetParam().target;
    NavGame game(NavScene(AgentObject("Runner", {-6, 0, 0})));
    // NearestPoint has no error result: a point that is not finite is how it says there is none.
    EXPECT_FALSE(IsFinite(game.nav().NearestPoint(bad)));
    NavMeshAgent& runner = game.agent("Runner");
    runner.SetDestination({6, 0, 0});
    game.Frames(20);
    Vector3 before = game.Position("Runner"), goal = runner.destination();
    // Set three times so that the count of log lines below shows the warning is not repeated.
    for (int i = 0; i < 3; ++i) runner.SetDestination(bad);
    EXPECT_EQ(runner.destination(), goal);
    game.Get("Runner").transform().SetPosition(bad);
    game.Frame();
    // Back near its last good place: 0.2 m leaves room for the step of this one frame.
    EXPECT_LT(FlatDistance(game.Position("Runner"), before), 0.2f);
    ASSERT_TRUE(game.WalkUntilArrived("Runner", 10));
    EXPECT_LT(FlatDistance(game.Position("Runner"), {6, 0, 0}), 0.1f);
    auto log = game.LogTexts();
    // One line for the whole test, so replacing the bad position logs nothing either.
    ASSERT_EQ(log.size(), 1u);
    EXPECT_TRUE(log[0].starts_with("NavMeshAgent on 'Runner' refused the destination (")) << log[0];
}

constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
constexpr float kInf = std::numeric_limits<float>::infinity();

// One bad component per case, on x, z and y in turn, so a check that leaves out an axis is found.
INSTANTIATE_TEST_SUITE_P(Nav, NotFinite,
                         testing::Values(OffMeshCase{"NaN", {kNaN, 0, 0}},
                                         OffMeshCase{"Infinite", {0, 0, kInf}},
                                         OffMeshCase{"MinusInfiniteHeight", {1, -kInf, 1}}),
                         CaseName<OffMeshCase>);

TEST(Arrival, StopsAtItsStoppingDistance) {
    NavGame game(NavScene(AgentObject("Runner", {-8, 0, 0}, R"(, "stoppingDistance": 2)")));
    game.agent("Runner").SetDestination({8, 0, 0});
    ASSERT_TRUE(game.WalkUntilArrived("Runner", 10));
    float gap = FlatDistance(game.Position("Runner"), {8, 0, 0});
    // The agent has to stop between 1.8 and 2 m from the goal: not outside its stopping distance,
    // and not far inside it.
    EXPECT_LE(gap, 2);
    EXPECT_GT(gap, 1.8f);
    game.Frames(25);
    EXPECT_EQ(game.agent("Runner").velocity(), Vector3{});
    // The gap is the same 25 frames later, so the agent does not creep on towards the goal.
    EXPECT_NEAR(FlatDistance(game.Position("Runner"), {8, 0, 0}), gap, 1e-4f);
}

// --- The same destination, frame after frame
// ------------------------------------------------------

// Game code may set an agent's destination every frame (a defender chasing a ball at rest): the
// agent walks as one sent there once, through a stop and a move by game code, and arrives.
struct RepeatCase {
    const char* name;
    std::string obstacle;                        // between kStart and kGoal, or none
    // Called for both games with the same frame number, so it must depend on nothing but its
    // arguments; a count kept inside it would go up twice per frame and drive the walks apart.
    std::function<void(NavGame&, int)> onFrame;  // before each frame of both walks
};

class SameDestination : public testing::TestWithParam<RepeatCase> {};

TEST_P(SameDestination, EveryFrameWalksAsSetOnce) {
    const RepeatCase& c = GetParam();
    // Without an obstacle the separator is dropped as well, as a leading comma would be invalid
    // JSON.
    std::string objects = (c.obstacle.empty() ? "" : c.obstacle + ", ") + AgentObject("R", kStart);
    // Two games from the same text. The test relies on them running identically, so that a
    // difference can only come from the repeated call.
    NavGame once(NavScene(objects)), repeated(NavScene(objects));
    once.agent("R").SetDestination(kGoal);
    int frame = 0;
    // The walk ends when the path does. If the 750 frames run out first, the distance check after
    // the loop fails.
    for (; frame < 750 && once.agent("R").hasPath(); ++frame) {
        // The stop or move comes before the destination is set again, so the repeated call meets
        // the agent in its changed state.
        for (NavGame* game : {&once, &repeated}) c.onFrame(*game, frame);
        repeated.agent("R").SetDestination(kGoal);
        once.Frame();
        repeated.Frame();
        // Exact equality on purpose: a path restarted by the repeated call would show as a small
        // difference long before the arrival.
        ASSERT_EQ(once.Position("R"), repeated.Position("R")) << "frame " << frame;
    }
    EXPECT_LT(FlatDistance(once.Position("R"), kGoal), 0.1f) << "arrived after " << frame;
}

INSTANTIATE_TEST_SUITE_P(
    Nav, SameDestination,
    testing::Values(RepeatCase{"Open", "", [](NavGame&, int) {}},
                    RepeatCase{"AroundABox",
                               ObstacleObject("Wall", {0, 1, 0},
                                              R"({"type": "BoxCollider", "size": [6, 2, 1]})"),
                               [](NavGame&, int) {}},
                    RepeatCase{"StoppedAndResumed", "",
                               [](NavGame& game, int frame) {
                                   // Passes true at frame 20 and false at frame 40. For the 20
                                   // frames between, setting the destination again must not start
                                   // the agent walking.
                                   if (frame == 20 || frame == 40)
                                       game.agent("R").SetStopped(frame == 20);
                               }},
                    RepeatCase{"MovedByGameCode", "",
                               [](NavGame& game, int frame) {
                                   // Moves both agents off their path at once, so the new path
                                   // must also come out the same in both games.
                                   if (frame == 30)
                                       game.Get("R").transform().SetPosition({-5, 0, -8});
                               }}),
    CaseName<RepeatCase>);

}  // namespace
}  // namespace fg::test
