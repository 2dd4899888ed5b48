// Crowds of defenders far beyond a level's five: every one gets its agent and chases.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "match/Enemy.h"
#include "platform/nav.h"
#include "tests/engine/nav/nav_fixture.h"
#include "tests/support/headless.h"

namespace fg::test {
namespace {

constexpr float kPi = 3.14159265f;
constexpr float kSpacing = 0.6f;        // m between neighbours on a ring
constexpr float kInnermost = 5;         // m from the ball: out of tackling reach (4 m)
constexpr float kRingStep = 0.5f;       // m; the outermost ring stays in chasing reach (10 m)
constexpr const char* kRadius = "0.2";  // m, the agents' room

// Places for `count` defenders on rings about the ball at the origin.
std::vector<Vector3> RingPlaces(int count) {
    std::vector<Vector3> places;
    for (float r = kInnermost; int(places.size()) < count; r += kRingStep) {
        int n = int(2 * kPi * r / kSpacing);
        for (int i = 0; i < n && int(places.size()) < count; ++i) {
            float a = 2 * kPi * float(i) / float(n);
            places.push_back({r * std::cos(a), 0, r * std::sin(a)});
        }
    }
    return places;
}

// A defender with one kinematic body part, as a rig would hold it.
std::string DefenderObject(int i, Vector3 at) {
    std::string name = "Defender" + std::to_string(i), part = "Part" + std::to_string(i);
    return R"({"name": ")" + name + R"(", "position": )" + Json(at) +
           R"(, "components": [{"type": "NavMeshAgent", "radius": )" + kRadius +
           R"(}, {"type": "Animator"}, {"type": "Enemy", "enemyrigidbodies": [")" + part +
           R"("]}], "children": [{"name": ")" + part + R"(", "position": [0, 1, 0], )" +
           R"("components": [{"type": "Rigidbody", "isKinematic": true}, )" +
           R"({"type": "BoxCollider", "size": [0.3, 0.3, 0.3]}]}]})";
}

std::string DefendersScene(const std::vector<Vector3>& places) {
    std::string objects =
        R"({"name": "Ground", "components": [{"type": "PlaneCollider"}, )"
        R"({"type": "NavMeshSurface", "size": [40, 40]}]}, )"
        R"({"name": "Ball", "position": [0, 0.25, 0], "components": [{"type": "Player"}]})";
    for (std::size_t i = 0; i < places.size(); ++i)
        objects += ", " + DefenderObject(int(i), places[i]);
    return R"({"objects": [)" + objects + "]}";
}

TEST(DefenderCrowd, FiveHundredDefendersAllGetAgentsAndChaseTheBall) {
    constexpr int kDefenders = 500;
    const std::vector<Vector3> places = RingPlaces(kDefenders);
    HeadlessGame game(DefendersScene(places));
    game.Frame();
    for (int i = 0; i < kDefenders; ++i)
        game.Get<Enemy>("Defender" + std::to_string(i)).startmove = true;
    game.Frames(25);
    for (int i = 0; i < kDefenders; ++i) {
        std::string name = "Defender" + std::to_string(i);
        float before = FlatDistance(places[std::size_t(i)], {});
        float now = FlatDistance(game.Get(name).transform().position(), {});
        EXPECT_TRUE(game.Get<NavMeshAgent>(name).hasPath()) << name << " is not chasing";
        // The crowd holds the outer ones back, but none stands still.
        EXPECT_LT(now, before - 0.05f) << name << " did not close in on the ball";
    }
    for (const std::string& text : game.LogTexts())
        EXPECT_EQ(text.find("crowd"), std::string::npos) << text;
}

// Agents made after the load, beyond the room the crowd was made with: the crowd grows, and
// an agent already on its way keeps going to its destination.
TEST(DefenderCrowd, AgentsMadeAfterTheLoadMakeTheCrowdGrowAndWalkersWalkOn) {
    NavGame game(NavScene(AgentObject("First", {-8, 0, -8}, R"(, "radius": 0.2)")));
    game.agent("First").SetDestination({8, 0, -8});
    game.Frames(10);
    float firstBefore = game.Position("First").x;
    constexpr int kJoining = 200;
    for (int i = 0; i < kJoining; ++i) {
        GameObject& o = game.world().CreateObject("Late" + std::to_string(i));
        o.transform().SetPosition({-9 + float(i % 20) * 0.9f, 0, -6 + float(i / 20) * 0.9f});
        o.AddComponent<NavMeshAgent>().radius = 0.2f;
    }
    game.Frame();
    for (int i = 0; i < kJoining; ++i) {
        std::string name = "Late" + std::to_string(i);
        game.agent(name).SetDestination(game.Position(name) + Vector3{0, 0, 3});
    }
    game.Frames(25);
    EXPECT_GT(game.Position("First").x, firstBefore + 1) << "the first agent stopped";
    for (int i = 0; i < kJoining; ++i) {
        std::string name = "Late" + std::to_string(i);
        EXPECT_TRUE(game.agent(name).hasPath()) << name << " has no path";
    }
    EXPECT_TRUE(game.WalkUntilArrived("First", 10));
    EXPECT_NEAR(game.Position("First").x, 8, 0.2);
    for (const std::string& text : game.LogTexts())
        EXPECT_EQ(text.find("crowd"), std::string::npos) << text;
}

}  // namespace
}  // namespace fg::test
