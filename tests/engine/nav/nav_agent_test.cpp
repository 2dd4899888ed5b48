// An agent's life: stopping and resuming, agents that cannot walk, destruction mid-walk, scene
// loads, traces and determinism.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "tests/engine/nav/nav_fixture.h"

namespace fg::test {
namespace {

// Counts lines equal to the text as a whole; a line that merely contains it does not count.
int Count(const std::vector<std::string>& lines, const std::string& text) {
    return int(std::count(lines.begin(), lines.end(), text));
}

// --- Stopping ------------------------------------------------------------------------------------

TEST(Stopped, HaltsWhereItStandsAndResumesToItsDestination) {
    NavGame game(NavScene(AgentObject("Runner", {-8, 0, 0})));
    NavMeshAgent& runner = game.agent("Runner");
    runner.SetDestination({8, 0, 0});
    game.Frames(50);
    runner.SetStopped(true);
    runner.SetStopped(true);  // no change: no second trace
    EXPECT_TRUE(runner.isStopped());
    // Checked before another frame runs: stopping must clear the velocity at once, not at the next
    // crowd step.
    EXPECT_EQ(runner.velocity(), Vector3{});
    Vector3 held = game.Position("Runner");
    Vector3 destination = runner.destination();
    for (int i = 0; i < 50; ++i) {
        game.Frame();
        // Exact equality, so even a tiny drift while stopped fails. The assertion ends the test at
        // the first frame that moved.
        ASSERT_EQ(game.Position("Runner"), held) << "frame " << i;
    }
    // A stop only pauses the walk. If it dropped the path, WalkUntilArrived below would report
    // arrival at once, because it takes a missing path as having arrived.
    EXPECT_TRUE(runner.hasPath());
    EXPECT_EQ(runner.destination(), destination);

    runner.SetStopped(false);
    EXPECT_FALSE(runner.isStopped());
    game.Frames(5);
    // The runner moves on towards +x without a new SetDestination, so the resume must reuse the
    // destination it kept.
    EXPECT_GT(game.Position("Runner").x, held.x);
    ASSERT_TRUE(game.WalkUntilArrived("Runner", 10));
    // WalkUntilArrived only says that the path is gone; the distance check shows that it ended at
    // the destination.
    EXPECT_LT(FlatDistance(game.Position("Runner"), {8, 0, 0}), 0.1f);
    // Two calls to SetStopped(true) were made, yet one line is expected, because a trace marks a
    // change of state and not a call.
    EXPECT_EQ(Count(game.traces(), "nav stopped Runner"), 1);
    EXPECT_EQ(Count(game.traces(), "nav resumed Runner"), 1);
}

TEST(Stopped, ADestinationSetWhileStoppedWaitsForTheResume) {
    NavGame game(NavScene(AgentObject("Runner", {0, 0, 0})));
    NavMeshAgent& runner = game.agent("Runner");
    runner.SetStopped(true);
    runner.SetDestination({0, 0, 7});
    game.Frames(50);
    EXPECT_LT(FlatDistance(game.Position("Runner"), {0, 0, 0}), 1e-4f);
    // The destination is accepted during the stop: there is a path although the agent has not
    // moved.
    EXPECT_TRUE(runner.hasPath());
    runner.SetStopped(false);
    ASSERT_TRUE(game.WalkUntilArrived("Runner", 10));
    EXPECT_LT(FlatDistance(game.Position("Runner"), {0, 0, 7}), 0.1f);
}

// --- Agents that cannot walk ---------------------------------------------------------------------

struct IdleCase {
    // CaseName makes this part of the test's name, so it must be unique among the cases and hold
    // only characters that gtest allows there.
    const char* name;
    std::string scene;
    bool disable;         // the test disables the agent component
    std::string warning;  // logged once, or empty
};

// The parameterised tests run as suite Nav/Idle, so the plain TEST(Idle, ...) tests below can
// share the name without mixing two fixtures in one suite.
class Idle : public testing::TestWithParam<IdleCase> {};

TEST_P(Idle, AgentStaysWhereItIs) {
    const IdleCase& c = GetParam();
    NavGame game(c.scene);
    NavMeshAgent& keeper = game.agent("Keeper");
    // The constructor of NavGame has already run the first frame, so the agent is disabled after
    // its start, not before it.
    if (c.disable) keeper.SetEnabled(false);
    Vector3 start = game.Position("Keeper");
    // Asks three times with frames in between, so that a warning repeated for each request would
    // be counted three times instead of once.
    for (int i = 0; i < 3; ++i) {
        keeper.SetDestination({5, 0, 5});
        game.Frames(30);
    }
    EXPECT_EQ(game.Position("Keeper"), start);
    EXPECT_EQ(keeper.velocity(), Vector3{});
    // A destination given to an agent that cannot walk yields no path for as long as that lasts.
    EXPECT_FALSE(keeper.hasPath());
    if (c.warning.empty()) {
        // Being hidden or disabled is a normal state, so these cases demand an empty log and not
        // merely the absence of the mesh warning.
        EXPECT_TRUE(game.LogTexts().empty());
    } else {
        EXPECT_EQ(Count(game.LogTexts(), c.warning), 1);
    }
}

// Must match the logged text to the letter, including the object's name, since Count compares
// whole lines.
const std::string kNoMesh =
    "NavMeshAgent on 'Keeper' stays still: the scene has no navigation mesh (no NavMeshSurface)";

// The first two cases have a mesh but an agent that is switched off; the last two have an active
// agent but no mesh. A surface on an inactive object counts as no surface, so HiddenSurface
// expects the same warning as NoSurface, which passes an empty surface to NavScene.
INSTANTIATE_TEST_SUITE_P(
    Nav, Idle,
    testing::Values(
        IdleCase{"HiddenObject",
                 NavScene(AgentObject("Keeper", {1, 0, 1}, "", R"(, "active": false)")), false, ""},
        IdleCase{"DisabledAgent", NavScene(AgentObject("Keeper", {1, 0, 1})), true, ""},
        IdleCase{"NoSurface", NavScene(AgentObject("Keeper", {1, 0, 1}), ""), false, kNoMesh},
        IdleCase{
            "HiddenSurface",
            NavScene(
                AgentObject("Keeper", {1, 0, 1}),
                R"({"name": "Ground", "active": false, "components": [{"type": "NavMeshSurface"}]})"),
            false, kNoMesh}),
    CaseName<IdleCase>);

// No point of a 0.6 m square is more than 0.3 m from an edge, so nothing is left once the margin
// for the agent is taken off.
TEST(Idle, ASurfaceWithNoRoomLeftLogsWhyAndBuildsNoMesh) {
    const char* tinySurface =
        R"({"name": "Ground", "components": [{"type": "NavMeshSurface", "size": [0.6, 0.6]}]})";
    NavGame game(NavScene(AgentObject("Keeper", {0, 0, 0}), tinySurface));
    EXPECT_FALSE(game.nav().hasMesh());
    auto log = game.LogTexts();
    // Guards the two index accesses below. The order is fixed as well: the surface reports its
    // failed build before the agent finds that there is no mesh.
    ASSERT_EQ(log.size(), 2u);
    EXPECT_TRUE(log[0].starts_with("NavMeshSurface on 'Ground' built no mesh: ")) << log[0];
    EXPECT_EQ(log[1], kNoMesh);
}

TEST(Idle, AHiddenAgentWalksToItsDestinationOnceShown) {
    NavGame game(NavScene(AgentObject("Keeper", {1, 0, 1}, "", R"(, "active": false)")));
    // Set while the object is inactive, and not repeated after SetActive: the agent has to
    // remember it and plan the path once it is shown.
    game.agent("Keeper").SetDestination({-5, 0, 4});
    game.Frames(20);
    game.Get("Keeper").SetActive(true);
    ASSERT_TRUE(game.WalkUntilArrived("Keeper", 10));
    EXPECT_LT(FlatDistance(game.Position("Keeper"), {-5, 0, 4}), 0.1f);
}

// Keeper stands at the origin, in the middle of Runner's straight line from z -6 to z 6. If its
// place in the crowd were kept, Runner would have to swerve around it.
TEST(Idle, ADisabledAgentLeavesTheCrowdAndOthersWalkThroughItsSpot) {
    NavGame game(
        NavScene(AgentObject("Keeper", {0, 0, 0}) + ", " + AgentObject("Runner", {0, 0, -6})));
    game.agent("Keeper").SetEnabled(false);
    game.agent("Runner").SetDestination({0, 0, 6});
    // The largest sideways distance from the line x = 0 in any frame of the walk; looking at the
    // end position alone would miss a swerve.
    float widest = 0;
    ASSERT_TRUE(game.WalkUntilArrived(
        "Runner", 10, [&](Vector3 p) { widest = std::max(widest, std::abs(p.x)); }));
    EXPECT_LT(widest, 0.05f) << "steered around an agent that is not there";
}

// --- Crowds --------------------------------------------------------------------------------------

TEST(Crowd, AgentsWalkingAtEachOtherPassWithoutOverlapping) {
    // The two lanes lie only 0.1 m apart, far less than the width of an agent, so the agents meet
    // almost head-on and one or both must give way.
    NavGame game(
        NavScene(AgentObject("North", {0, 0, 6}) + ", " + AgentObject("South", {0.1f, 0, -6})));
    game.agent("North").SetDestination({0, 0, -6});
    game.agent("South").SetDestination({0.1f, 0, 6});
    // Starts above any distance possible on the surface, whose diagonal is about 28 m, so the
    // first frame replaces it.
    float closest = 100;
    // A fixed number of frames instead of WalkUntilArrived, because both agents have to be watched
    // until both have arrived.
    for (int i = 0; i < 400; ++i) {
        game.Frame();
        closest = std::min(closest, FlatDistance(game.Position("North"), game.Position("South")));
    }
    // Two radii make 0.8 m between centres; the bound of 0.6 m leaves 0.2 m of give for the
    // crowd's steering.
    EXPECT_GT(closest, 0.6f) << "two radii of 0.4 m";
    EXPECT_LT(FlatDistance(game.Position("North"), {0, 0, -6}), 0.1f);
    EXPECT_LT(FlatDistance(game.Position("South"), {0.1f, 0, 6}), 0.1f);
}

// --- Destruction ---------------------------------------------------------------------------------

TEST(Destroyed, AnAgentDestroyedMidWalkLeavesTheOthersWalking) {
    NavGame game(
        NavScene(AgentObject("Doomed", {-6, 0, -6}) + ", " + AgentObject("Runner", {6, 0, -6})));
    game.agent("Doomed").SetDestination({-6, 0, 6});
    game.agent("Runner").SetDestination({6, 0, 6});
    game.Frames(30);
    game.world().Destroy(game.Get("Doomed"));
    // Frames run before the check, so the test does not depend on whether Destroy acts at once or
    // during a frame. They also step the crowd without the destroyed agent.
    game.Frames(2);
    EXPECT_FALSE(game.Exists("Doomed"));

    // A new agent takes the freed place in the crowd and walks too.
    GameObject& late = game.world().CreateObject("Late");
    // Placed before the component is added, so the agent enters the crowd from here.
    late.transform().SetPosition({0, 0, -8});
    // The destination comes before the new component has seen a frame, so it must be kept until
    // the agent has joined the crowd.
    late.AddComponent<NavMeshAgent>().SetDestination({0, 0, 8});
    ASSERT_TRUE(game.WalkUntilArrived("Runner", 10));
    EXPECT_LT(FlatDistance(game.Position("Runner"), {6, 0, 6}), 0.1f);
    // Late has been walking during the wait for Runner. If it has already arrived, this returns
    // true after one frame.
    ASSERT_TRUE(game.WalkUntilArrived("Late", 10));
    EXPECT_LT(FlatDistance(game.Position("Late"), {0, 0, 8}), 0.1f);
}

// Only the parent is destroyed here. The child's agent must leave the crowd with it, and the 20
// frames after that step the crowd without it.
TEST(Destroyed, DestroyingTheAgentComponentsParentMidWalkIsSafe) {
    NavGame game(
        NavScene(R"({"name": "Team", "children": [)" + AgentObject("Runner", {-6, 0, 0}) + "]}"));
    game.agent("Runner").SetDestination({6, 0, 0});
    game.Frames(20);
    game.world().Destroy(game.Get("Team"));
    game.Frames(20);
    EXPECT_FALSE(game.Exists("Runner"));
}

// --- Scene loads ---------------------------------------------------------------------------------

TEST(SceneLoad, TheNextSceneGetsItsOwnMeshAndSurvivorsJoinIt) {
    GameSetup setup;
    // Two scenes are needed, so this uses HeadlessGame directly; NavGame takes just one. Their
    // order gives the index for LoadScene, counted from 0.
    setup.scenes = {
        {"first.json", NavScene(AgentObject("Runner", {0, 0, 0}))},
        {"second.json", NavScene(AgentObject("Local", {100, 1, -4}),
                                 R"({"name": "Ground", "position": [100, 1, 0], "components": [
                                                 {"type": "NavMeshSurface", "size": [20, 20]}]})")}};
    HeadlessGame game(setup);
    game.world().DontDestroyOnLoad(game.Get("Runner"));
    game.world().LoadScene(1);
    game.Frame();
    ASSERT_TRUE(game.engine().nav().hasMesh());
    // The survivor stood off the new area: it is put on its nearest edge.
    Vector3 runner = game.Get("Runner").transform().position();
    // The second surface is 20 m wide around x = 100, so it starts at x = 90. The survivor came
    // from x = 0 and must now stand just inside that edge, at the new ground's height of 1.
    EXPECT_GT(runner.x, 90);
    EXPECT_NEAR(runner.y, 1, 0.05f);
    // The scene's own agent is on the new ground too and walks on it.
    auto& local = game.Get<NavMeshAgent>("Local");
    local.SetDestination({104, 1, 4});
    game.Frames(200);
    EXPECT_LT(FlatDistance(game.Get("Local").transform().position(), {104, 1, 4}), 0.1f);
}

// --- Traces --------------------------------------------------------------------------------------

TEST(Trace, EachDestinationIsOneLineWithTheAskedPoint) {
    NavGame game(NavScene(AgentObject("Runner", {0, 0, 0})));
    // Traced coordinates are rounded to three decimals: 1.23456 becomes 1.235, and -0.0001 in the
    // next call becomes 0 without a minus sign.
    game.agent("Runner").SetDestination({1.23456f, 0, -2.5f});
    game.agent("Runner").SetDestination({40, -0.0001f, 2});  // off the mesh: the point asked for
    game.agent("Runner").SetStopped(true);
    game.agent("Runner").SetStopped(false);
    // Compares the complete list, so an extra trace from the start of the scene or from planning a
    // path would fail too.
    EXPECT_EQ(game.traces(),
              (std::vector<std::string>{"nav destination Runner (1.235, 0, -2.5)",
                                        "nav destination Runner (40, 0, 2)", "nav stopped Runner",
                                        "nav resumed Runner"}));
}

// --- Determinism ---------------------------------------------------------------------------------

// Four agents crossing through each other around a wall, with a stop and a destroy on the way.
std::vector<Vector3> CrossingRun() {
    // The wall covers x -2 to 2 and z -0.5 to 0.5, right where the four diagonals cross, so the
    // agents must avoid it and each other at the same spot.
    NavGame game(NavScene(
        ObstacleObject("Wall", {0, 1, 0}, R"({"type": "BoxCollider", "size": [4, 2, 1]})") + ", " +
        AgentObject("A", {-6, 0, -6}) + ", " + AgentObject("B", {6, 0, 6}) + ", " +
        AgentObject("C", {6, 0, -6}, R"(, "speed": 5)") + ", " + AgentObject("D", {-6, 0, 6})));
    const char* names[] = {"A", "B", "C", "D"};
    game.agent("A").SetDestination({6, 0, 6});
    game.agent("B").SetDestination({-6, 0, -6});
    game.agent("C").SetDestination({-6, 0, 6});
    game.agent("D").SetDestination({6, 0, -6});
    std::vector<Vector3> positions;
    for (int frame = 0; frame < 300; ++frame) {
        // B stands still from frame 60 to 119 as an obstacle to the others, and D leaves the crowd
        // at frame 150, so both kinds of change are part of the compared run.
        if (frame == 60) game.agent("B").SetStopped(true);
        if (frame == 120) game.agent("B").SetStopped(false);
        if (frame == 150) game.world().Destroy(game.Get("D"));
        game.Frame();
        for (const char* n : names)
            if (game.Exists(n)) positions.push_back(game.Position(n));
    }
    return positions;
}

TEST(Determinism, TwoRunsGiveTheSamePositions) {
    std::vector<Vector3> first = CrossingRun(), second = CrossingRun();
    // Must hold before the loop indexes both lists together. It also fails if D disappears in a
    // different frame, as that changes the number of samples.
    ASSERT_EQ(first.size(), second.size());
    // Compares floats without a tolerance, since the same steps must give the same values. The
    // index counts samples, not frames: with four agents alive, sample 8 is A in the third frame.
    for (std::size_t i = 0; i < first.size(); ++i) ASSERT_EQ(first[i], second[i]) << "sample " << i;
}

}  // namespace
}  // namespace fg::test
