// The character controller: walls stop it and it slides along them, it lands on ground and
// stands on it, climbs low steps, passes through triggers and its own colliders, and never ends
// inside geometry, all at the moment Move is called.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>

#include "platform/character.h"
#include "tests/engine/physics/physics_probe.h"

namespace fg::test {
namespace {

constexpr float kRadius = 0.3f;  // the controller's defaults
constexpr float kSkin = 0.02f;
constexpr float kSlack = 0.005f;  // m, how far past the skin a stop may land

std::string Walker(Vector3 at, const std::string& extra = "") {
    return R"({"name": "Walker", "position": )" + Vec(at) +
           R"(, "components": [{"type": "CharacterController"})" + extra + "]}";
}
std::string Box(const std::string& name, Vector3 at, Vector3 size, const std::string& extra = "",
                const std::string& rotation = "") {
    return R"({"name": ")" + name + R"(", "position": )" + Vec(at) + rotation +
           R"(, "components": [{"type": "BoxCollider", "size": )" + Vec(size) + "}" + extra + "]}";
}

CharacterController& Controller(PhysicsGame& game) {
    return game.Get<CharacterController>("Walker");
}
void Walk(PhysicsGame& game, Vector3 step, int moves) {
    for (int i = 0; i < moves; ++i) {
        Controller(game).Move(step);
        game.Frame();
    }
}

// --- Walls
// ----------------------------------------------------------------------------------------

// A wall whose face is at z = 1.9, 10 m wide; the walker starts at the origin on the ground.
const Vector3 kWallAt{0, 1.5f, 2};
const Vector3 kWallSize{10, 3, 0.2f};
constexpr float kWallFace = 1.9f;
constexpr float kStopZ = kWallFace - kRadius - kSkin;

struct WallCase {
    const char* name;
    std::string wall;
    Vector3 step;  // per move, 40 moves
    float x;       // where it ends across the wall
};

class Walls : public ::testing::TestWithParam<WallCase> {};

TEST_P(Walls, StopTheWalkerAtTheWallAndLetItSlide) {
    const WallCase& c = GetParam();
    PhysicsGame game({kGround, c.wall, Walker({0, 0.05f, 0})});
    Walk(game, c.step, 40);
    Vector3 p = game.position("Walker");
    EXPECT_LE(p.z, kStopZ + 1e-4f) << "never into the wall";
    EXPECT_GT(p.z, kStopZ - kSlack) << "up to the wall";
    EXPECT_NEAR(p.x, c.x, 0.01f) << "along the wall";
    EXPECT_NEAR(game.position("Wall").z, kWallAt.z, 1e-3f) << "not pushed";
}

INSTANTIATE_TEST_SUITE_P(
    Kinds, Walls,
    ::testing::Values(
        WallCase{"HeadOn", Box("Wall", kWallAt, kWallSize), {0, -0.1f, 0.1f}, 0},
        WallCase{"AtAnAngle", Box("Wall", kWallAt, kWallSize), {0.05f, -0.1f, 0.1f}, 2.0f},
        WallCase{"Kinematic",
                 Box("Wall", kWallAt, kWallSize, R"(, {"type": "Rigidbody", "isKinematic": true})"),
                 {0.05f, -0.1f, 0.1f},
                 2.0f},
        WallCase{"ADynamicBodyNotPushed",
                 Box("Wall", {0, 0.5f, 2}, {10, 1, 0.2f}, R"(, {"type": "Rigidbody", "mass": 50})"),
                 {0, -0.1f, 0.1f},
                 0}),
    [](const auto& p) { return std::string(p.param.name); });

TEST(Walls, ACornerHoldsTheWalkerOutOfBothWalls) {
    PhysicsGame corner({kGround, Box("Wall", kWallAt, kWallSize),
                        Box("Side", {2, 1.5f, 0}, {0.2f, 3, 10}), Walker({0, 0.05f, 0})});
    Walk(corner, {0.1f, -0.1f, 0.07f}, 60);
    Vector3 p = corner.position("Walker");
    EXPECT_LE(p.z, kStopZ + 1e-4f);
    EXPECT_LE(p.x, 1.9f - kRadius - kSkin + 1e-4f);
    EXPECT_GT(p.x, 1.9f - kRadius - kSkin - kSlack);
}

TEST(Walls, MovedByGameCodeBlockAtOnce) {
    PhysicsGame game({kGround, Box("Wall", {0, 1.5f, 20}, kWallSize), Walker({0, 0.05f, 0})});
    game.Frame();
    game.Get("Wall").transform().SetPosition(kWallAt);
    Controller(game).Move({0, 0, 3});
    EXPECT_NEAR(game.position("Walker").z, kStopZ, kSlack) << "at the call, before any step";
}

// A kinematic wall moved for a query between steps, and maybe once more before the step: each
// query sees where game code last put it, and the step takes it from where the last step left
// it to its last place (its velocity is that whole move over the step).
TEST(Walls, AKinematicWallMovedAroundAQueryIsSteppedFromItsWholeMove) {
    const std::string kinematic = R"(, {"type": "Rigidbody", "isKinematic": true})";
    for (float again : {0.0f, 1.0f}) {
        SCOPED_TRACE(again);
        PhysicsGame game(
            {kGround, Box("Wall", kWallAt, kWallSize, kinematic), Walker({0, 0.05f, 0})});
        game.Frames(10);  // long at rest: no velocity left to work out from the build
        Transform& wall = game.Get("Wall").transform();
        wall.SetPosition(kWallAt + Vector3{0, 0, 1});
        Controller(game).Move({0, 0, 4});
        EXPECT_NEAR(game.position("Walker").z, kStopZ + 1, kSlack) << "the query's wall";
        if (again > 0) wall.SetPosition(kWallAt + Vector3{0, 0, 1 + again});
        game.Frame();
        EXPECT_NEAR(game.body("Wall").velocity().z, (1 + again) / 0.02f, 1e-2f) << "per step";
        Controller(game).Move({0, 0, 4});
        EXPECT_NEAR(game.position("Walker").z, kStopZ + 1 + again, kSlack) << "the stepped wall";
    }
}

TEST(Walls, StartingInsideOneTheWalkerIsPushedOut) {
    PhysicsGame game({kGround, Box("Wall", kWallAt, kWallSize), Walker({0, 0.05f, 1.8f})});
    Controller(game).Move({0, -0.01f, 0});
    Vector3 p = game.position("Walker");
    EXPECT_TRUE(p.z <= kWallFace - kRadius + 1e-3f || p.z >= 2.1f + kRadius - 1e-3f) << p.z;
}

// --- What does not block
// ----------------------------------------------------------------------------

struct FreeCase {
    const char* name;
    std::string walker;
    std::string other;
};

class PassesThrough : public ::testing::TestWithParam<FreeCase> {};

TEST_P(PassesThrough, AsIfNothingWereThere) {
    PhysicsGame game({kGround, GetParam().walker, GetParam().other});
    Walk(game, {0, -0.1f, 0.1f}, 40);
    EXPECT_NEAR(game.position("Walker").z, 4, 1e-4f);
}

INSTANTIATE_TEST_SUITE_P(
    Things, PassesThrough,
    ::testing::Values(FreeCase{"ATrigger", Walker({0, 0.05f, 0}),
                               R"({"name": "Gate", "position": [0, 1.5, 2], "components": [
                     {"type": "BoxCollider", "size": [10, 3, 0.2], "isTrigger": true}]})"},
                      FreeCase{
                          "ItsOwnColliders",
                          Walker({0, 0.05f, 0},
                                 R"(, {"type": "Rigidbody", "isKinematic": true}, )"
                                 R"({"type": "CapsuleCollider", "radius": 0.3, "height": 1.8, )"
                                 R"("center": [0, 0.9, 0]})"),
                          Box("Far", {0, 1, 30}, {1, 1, 1})},
                      FreeCase{"ItsChildrensColliders",
                               R"({"name": "Walker", "position": [0, 0.05, 0], "components": [
                     {"type": "CharacterController"}], "children": [
                     {"name": "Arm", "position": [0, 1, 0.2], "components": [
                     {"type": "Rigidbody", "isKinematic": true},
                     {"type": "BoxCollider", "size": [0.2, 0.2, 0.6]}]}]})",
                               Box("Far", {0, 1, 30}, {1, 1, 1})}),
    [](const auto& p) { return std::string(p.param.name); });

// --- Ground
// -----------------------------------------------------------------------------------------

struct GroundCase {
    const char* name;
    std::string floor;
    float restY;    // the walker's height once it stands; ignored when it does not
    bool grounded;  // stands there
};

class Landing : public ::testing::TestWithParam<GroundCase> {};

TEST_P(Landing, StopsTheFallOnGroundNoSteeperThanTheSlopeLimit) {
    const GroundCase& c = GetParam();
    PhysicsGame game({c.floor, Walker({0, 3, 0})});
    Controller(game).Move({0, -0.1f, 0});
    EXPECT_FALSE(Controller(game).isGrounded()) << "in the air";
    Walk(game, {0, -0.2f, 0}, 30);
    EXPECT_EQ(Controller(game).isGrounded(), c.grounded);
    if (c.grounded) {
        EXPECT_GE(game.position("Walker").y, c.restY + kSkin - 1e-4f);
        EXPECT_NEAR(game.position("Walker").y, c.restY + kSkin, kSlack);
    } else {
        EXPECT_LT(game.position("Walker").y, 0.5f) << "slid down";
    }
}

std::string Ramp(float degrees) {
    // A ramp through the origin, rising along +z; the walker's capsule bottom touches it at
    // its lowest point, at x = 0.
    return Box("Floor", {0, 0, 0}, {20, 0.2f, 20}, "",
               R"(, "rotation": [)" + std::to_string(-degrees) + ", 0, 0]");
}

// The capsule's lowest point rests where a sphere of its radius touches a slope of angle a:
// the capsule's bottom sits r (1 / cos a - 1) above the slope under its axis.
float OnSlope(float degrees, float halfThickness) {
    float a = degrees * 3.14159265f / 180;
    return halfThickness / std::cos(a) + kRadius * (1 / std::cos(a) - 1);
}

INSTANTIATE_TEST_SUITE_P(
    Floors, Landing,
    ::testing::Values(GroundCase{"Plane", kGround, 0, true},
                      GroundCase{"StaticBox", Box("Floor", {0, -0.5f, 0}, {10, 1, 10}), 0, true},
                      GroundCase{"KinematicBox",
                                 Box("Floor", {0, 0.5f, 0}, {10, 1, 10},
                                     R"(, {"type": "Rigidbody", "isKinematic": true})"),
                                 1, true},
                      GroundCase{"GentleRamp", Ramp(20), OnSlope(20, 0.1f), true},
                      GroundCase{"SteepRamp", Ramp(60), 0, false}),
    [](const auto& p) { return std::string(p.param.name); });

TEST(Landing, WalkingOnTheGroundKeepsItGrounded) {
    PhysicsGame game({kGround, Walker({0, 0.5f, 0})});
    Walk(game, {0, -0.2f, 0}, 5);
    Walk(game, {0.05f, -0.2f, 0.05f}, 20);
    EXPECT_TRUE(Controller(game).isGrounded());
    EXPECT_NEAR(game.position("Walker").y, kSkin, kSlack);
    EXPECT_NEAR(game.position("Walker").x, 1, 1e-4f);
}

TEST(Landing, MoveTakesEffectAtTheCall) {
    PhysicsGame game({kGround, Walker({0, 1, 0})});
    Controller(game).Move({0.5f, 0, -0.25f});
    EXPECT_NEAR(game.position("Walker").x, 0.5f, 1e-5f);
    EXPECT_NEAR(game.position("Walker").z, -0.25f, 1e-5f);
    EXPECT_NEAR(game.position("Walker").y, 1, 1e-5f);
    EXPECT_FALSE(Controller(game).isGrounded());
}

// --- Steps
// ------------------------------------------------------------------------------------------

struct StepCase {
    float height;  // of a block whose near face is at z = 1
    bool climbed;
};

class Steps : public ::testing::TestWithParam<StepCase> {};

TEST_P(Steps, LowerThanTheStepOffsetAreClimbed) {
    const StepCase& c = GetParam();
    PhysicsGame game(
        {kGround, Box("Step", {0, c.height / 2, 3}, {10, c.height, 4}), Walker({0, 0.05f, 0})});
    Walk(game, {0, -0.1f, 0.05f}, 60);
    Vector3 p = game.position("Walker");
    EXPECT_TRUE(Controller(game).isGrounded());
    if (c.climbed) {
        EXPECT_NEAR(p.y, c.height + kSkin, kSlack);
        EXPECT_NEAR(p.z, 3, 0.01f);
    } else {
        EXPECT_NEAR(p.y, kSkin, kSlack);
        EXPECT_NEAR(p.z, 1 - kRadius - kSkin, 0.01f) << "at the step";
    }
}

INSTANTIATE_TEST_SUITE_P(Heights, Steps,
                         ::testing::Values(StepCase{0.1f, true}, StepCase{0.25f, true},
                                           StepCase{0.45f, false}, StepCase{1.0f, false}));

}  // namespace
}  // namespace fg::test
