// Bodies under gravity, forces, drag and game code: resting, force modes, drag, kinematic
// handover, static colliders that game code moves, inactive objects, shapes and scale.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <optional>

#include "engine/physics/force_guard.h"
#include "tests/engine/physics/physics_probe.h"

namespace fg::test {
namespace {

// Both constants must match what one frame of the game simulates, because the expected values
// below are worked out from them.
constexpr float kDt = 0.02f;
constexpr float kGravity = 9.81f;

// --- Resting on the ground -----------------------------------------------------------------------

struct RestCase {
    // Used as the test's name, so letters, digits and underscores only.
    const char* name;
    std::string object;  // falls from above the plane at y = 0
    float restY;         // the object's height once at rest
};

class ShapesComeToRest : public ::testing::TestWithParam<RestCase> {};

// Drops each shape onto the plane and compares the height of the object's origin, which is not
// always the middle of its shape.
TEST_P(ShapesComeToRest, OnTheirLowestPoint) {
    PhysicsGame game({kGround, GetParam().object});
    // Three seconds, enough for a fall from 1.5 m and for the bouncing and rocking to die down.
    game.Frames(150);
    EXPECT_NEAR(game.position("Body").y, GetParam().restY, 0.01f);
    // The height alone could be met by chance in passing; a low speed shows that the body has
    // really settled.
    EXPECT_LT(game.body("Body").velocity().Length(), 0.05f);
}

// The fields belong to the object itself and start with a comma, while the collider is a complete
// component. Every shape starts with its origin at y = 1.5, which keeps even the tall box, with a
// half height of 1, clear of the ground.
std::string Body(const std::string& fields, const std::string& collider) {
    return R"({"name": "Body", "position": [0, 1.5, 0])" + fields +
           R"(, "components": [{"type": "Rigidbody", "mass": 1}, )" + collider + "]}";
}

// The rest height is the distance from the lowest point up to the origin, after scaling. The
// halved sphere gives 0.5 * 0.5 = 0.25 and the stretched box 3 * 0.5 / 2 = 0.75. The box centred 1
// m above its origin has its bottom at +0.5, so the origin rests at -0.5, below the plane. A
// standing capsule of height 2 rests at 1.0, not 1.3, because its height includes the round ends.
INSTANTIATE_TEST_SUITE_P(
    Shapes, ShapesComeToRest,
    ::testing::Values(
        RestCase{"Ball", Body("", R"({"type": "SphereCollider", "radius": 0.11})"), 0.11f},
        RestCase{
            "HalvedSphere",
            Body(R"(, "scale": [0.5, 0.5, 0.5])", R"({"type": "SphereCollider", "radius": 0.5})"),
            0.25f},
        RestCase{"TallBox", Body("", R"({"type": "BoxCollider", "size": [1, 2, 1]})"), 1.0f},
        RestCase{
            "StretchedBox",
            Body(R"(, "scale": [2, 3, 2])", R"({"type": "BoxCollider", "size": [0.5, 0.5, 0.5]})"),
            0.75f},
        RestCase{"BoxAboveItsOrigin",
                 Body("", R"({"type": "BoxCollider", "size": [1, 1, 1], "center": [0, 1, 0]})"),
                 -0.5f},
        RestCase{"StandingCapsule",
                 Body("", R"({"type": "CapsuleCollider", "radius": 0.3, "height": 2})"), 1.0f},
        RestCase{"LyingCapsule",
                 Body("", R"({"type": "CapsuleCollider", "radius": 0.3, )"
                          R"("height": 2, "direction": 0})"),
                 0.3f}),
    [](const auto& p) { return std::string(p.param.name); });

TEST(Ground, APlaneCarriesItsObjectsPositionAndCenter) {
    // The plane's surface is the sum of both heights: 1 + 0.5 puts the ball at 1.61, and -2 + 0
    // puts it at -1.89. The second pair would fail if either part were ignored.
    for (auto [planeY, centerY] : {std::pair{-2.0f, 0.0f}, std::pair{1.0f, 0.5f}}) {
        PhysicsGame game({R"({"name": "Ground", "position": [0, )" + std::to_string(planeY) +
                              R"(, 0], "components": [{"type": "PlaneCollider", "center": [0, )" +
                              std::to_string(centerY) + ", 0]}]}",
                          Ball({0, 3, 0})});
        // The longest fall, 4.89 m, takes about one second of these three.
        game.Frames(150);
        EXPECT_NEAR(game.position("Ball").y, planeY + centerY + 0.11f, 0.01f) << planeY;
    }
}

// --- Forces --------------------------------------------------------------------------------------

struct ForceCase {
    const char* name;
    ForceMode mode;
    Vector3 force;
    float mass;
    Vector3 velocity;  // after the call for Impulse and VelocityChange, after one step otherwise
    // False means that the call comes before any step, so the component has to hold the request
    // until there is a body to receive it.
    bool built;        // added after the first step, or before the body exists
};

class ForceModes : public ::testing::TestWithParam<ForceCase> {};

// Checks three moments: right after the call, after one step and after a second one. Gravity is
// off, so nothing else changes the velocity between them.
TEST_P(ForceModes, ChangeTheVelocityAsDocumented) {
    const ForceCase& c = GetParam();
    PhysicsGame game(
        {R"({"name": "Ball", "components": [{"type": "Rigidbody", "useGravity": false, "mass": )" +
         std::to_string(c.mass) + R"(}, {"type": "SphereCollider", "radius": 0.11}]})"});
    if (c.built) game.Frame();
    Rigidbody& rb = game.body("Ball");
    rb.AddForce(c.force, c.mode);
    // These two modes change the velocity in the call itself, even with no body yet; Force and
    // Acceleration wait for the step.
    bool atOnce = c.mode == ForceMode::Impulse || c.mode == ForceMode::VelocityChange;
    if (atOnce) {
        EXPECT_NEAR((rb.velocity() - c.velocity).Length(), 0, 1e-4f);
    } else {
        EXPECT_EQ(rb.velocity(), Vector3{}) << "a force acts in the step, not at once";
    }
    game.Frame();
    EXPECT_NEAR((rb.velocity() - c.velocity).Length(), 0, 1e-4f);
    // A force that was not cleared after its step would add the same amount again here.
    game.Frame();
    EXPECT_NEAR((rb.velocity() - c.velocity).Length(), 0, 1e-4f) << "acts for one step only";
}

INSTANTIATE_TEST_SUITE_P(Modes, ForceModes,
                         ::testing::Values(ForceCase{"ImpulseGivesMomentum",
                                                     ForceMode::Impulse,
                                                     {0, 0, 0.45f * 20},
                                                     0.45f,
                                                     {0, 0, 20},
                                                     true},
                                           ForceCase{"ImpulseBeforeTheBodyExists",
                                                     ForceMode::Impulse,
                                                     {0, 0, 0.45f * 20},
                                                     0.45f,
                                                     {0, 0, 20},
                                                     false},
                                           ForceCase{"VelocityChangeIgnoresMass",
                                                     ForceMode::VelocityChange,
                                                     {3, 0, -1},
                                                     5,
                                                     {3, 0, -1},
                                                     true},
                                           ForceCase{"VelocityChangeBeforeTheBodyExists",
                                                     ForceMode::VelocityChange,
                                                     {3, 0, -1},
                                                     5,
                                                     {3, 0, -1},
                                                     false},
                                           ForceCase{"ForceOverOneStep",
                                                     ForceMode::Force,
                                                     {0, 9, 0},
                                                     0.45f,
                                                     {0, 9 / 0.45f * kDt, 0},
                                                     true},
                                           ForceCase{"ForceBeforeTheBodyExists",
                                                     ForceMode::Force,
                                                     {0, 9, 0},
                                                     0.45f,
                                                     {0, 9 / 0.45f * kDt, 0},
                                                     false},
                                           ForceCase{"AccelerationIgnoresMass",
                                                     ForceMode::Acceleration,
                                                     {10, 0, 0},
                                                     7,
                                                     {10 * kDt, 0, 0},
                                                     true}),
                         [](const auto& p) { return std::string(p.param.name); });

TEST(ForceModes, AccumulateUntilTheStep) {
    PhysicsGame game({Ball({0, 5, 0}, R"(, "useGravity": false)")});
    game.Frame();
    Rigidbody& rb = game.body("Ball");
    // On the ball's mass of 0.45 each of these is an acceleration of 1 m/s². With the Acceleration
    // call below that makes 3, and one step turns it into 0.06 m/s. If a later call replaced an
    // earlier one, or the modes did not add up, the sum would be smaller.
    rb.AddForce({0, 0, 0.45f}, ForceMode::Force);
    rb.AddForce({0, 0, 0.45f}, ForceMode::Force);
    rb.AddForce({0, 0, 1}, ForceMode::Acceleration);
    game.Frame();
    EXPECT_NEAR(rb.velocity().z, 3 * kDt, 1e-5f);
}

TEST(ForceModes, AWakeBodyAtRestMovesAgain) {
    PhysicsGame game({kGround, Ball({0, 0.2f, 0})});
    game.Frames(250);  // long enough to fall asleep
    // The impulse has to wake the body, since a sleeping one is not moved by the step. It gives 1
    // m/s, or up to 0.2 m in ten steps; the limit of 0.1 m leaves room for what friction takes
    // while the ball starts to roll.
    game.body("Ball").AddForce({0, 0, 0.45f}, ForceMode::Impulse);
    game.Frames(10);
    EXPECT_GT(game.position("Ball").z, 0.1f);
}

TEST(ForceModes, KinematicBodiesIgnoreForces) {
    PhysicsGame game({Ball({0, 5, 0}, R"(, "isKinematic": true)")});
    game.Frame();
    // Tries both paths, the one that acts at once and the one that waits for the step. The
    // comparison below is exact, because a kinematic body must not move at all.
    game.body("Ball").AddForce({0, 0, 10}, ForceMode::VelocityChange);
    game.body("Ball").AddForce({0, 0, 10}, ForceMode::Force);
    game.Frames(5);
    EXPECT_EQ(game.position("Ball"), (Vector3{0, 5, 0}));
}

TEST(ForceTrace, OneLinePerCallWithTrimmedNumbers) {
    // The last field turns on the trace of forces, which the checks below read back through
    // traces().
    GameSetup setup{{{"t.json", Scene({Ball({0, 1, 0})})}}, {}, &PhysicsTestTypes(), 0, "forces"};
    PhysicsGame game(std::move(setup));
    Rigidbody& rb = game.body("Ball");
    rb.AddForce({30, 500, 800}, ForceMode::Impulse);
    rb.AddForce({0.125f, -1.5f, -0.0001f}, ForceMode::Force);
    rb.AddForce({1.23456f, 2.5f, 0}, ForceMode::VelocityChange);
    rb.AddForce({0, -9.81f, 0}, ForceMode::Acceleration);
    // No frame has run, so the lines are written by the calls themselves, even for modes that act
    // later. Numbers are rounded to three decimals and lose trailing zeros: 1.23456 becomes 1.235,
    // and -0.0001 becomes 0 with no minus sign.
    EXPECT_EQ(game.traces(), (std::vector<std::string>{
                                 "force Ball Impulse (30, 500, 800)",
                                 "force Ball Force (0.125, -1.5, 0)",
                                 "force Ball VelocityChange (1.235, 2.5, 0)",
                                 "force Ball Acceleration (0, -9.81, 0)",
                             }));
}

// --- Non-finite numbers --------------------------------------------------------------------------

struct NonFiniteCase {
    const char* name;
    // Without a mode the value goes to SetVelocity, which has to refuse bad numbers just as
    // AddForce does.
    std::optional<ForceMode> mode;  // none: SetVelocity
    Vector3 value;
    float mass;
    bool built;   // given after the first step, or before the body exists
    int repeats;  // the same call this many times; only the last one overflows
    const char* warning;
    // GoogleTest finds this friend by argument-dependent lookup and shows the case's name in its
    // messages. Without it the struct would be printed as raw bytes.
    friend void PrintTo(const NonFiniteCase& c, std::ostream* os) { *os << c.name; }
};

class NonFinite : public ::testing::TestWithParam<NonFiniteCase> {};

// Covers bad arguments and finite arguments whose result overflows. In both kinds the call is
// ignored, a single warning names the object and the value, and the body stays finite.
TEST_P(NonFinite, IsDroppedWithOneWarningAndNeverReachesTheBody) {
    const NonFiniteCase& c = GetParam();
    // std::to_string writes six decimals, which is enough for the smallest mass used here, 0.001.
    PhysicsGame game({kGround, R"({"name": "Ball", "position": [0, 0.11, 0], "components": [
        {"type": "Rigidbody", "mass": )" +
                                   std::to_string(c.mass) + R"(},
        {"type": "SphereCollider", "radius": 0.11}]})"});
    if (c.built) game.Frame();
    Rigidbody& rb = game.body("Ball");
    for (int i = 0; i < c.repeats; ++i) {
        if (c.mode)
            rb.AddForce(c.value, *c.mode);
        else
            rb.SetVelocity(c.value);
    }
    // Several steps, so that a bad value held back until the step would have spread to the
    // velocity and the position by now.
    game.Frames(3);
    EXPECT_TRUE(IsFinite(rb.velocity()));
    EXPECT_TRUE(IsFinite(game.position("Ball")));
    // An exact match of the whole log: no second warning from a later step, and none from an
    // earlier repeat that was still acceptable.
    EXPECT_EQ(game.LogTexts(), (std::vector<std::string>{c.warning}));
}

// Infinity and NaN are both needed, since a guard that only compares against a limit can let NaN
// through: every ordered comparison with NaN is false.
constexpr float kInf = std::numeric_limits<float>::infinity();
constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();

// The last two cases pass finite numbers. 3e38 fits in a float, whose largest value is about
// 3.4e38, but divided by a mass of 0.001 it would be 3e41. Likewise one force of 3e38 is accepted,
// and only the second, making 6e38, is dropped. Their warning therefore blames the result and not
// the argument.
INSTANTIATE_TEST_SUITE_P(
    Values, NonFinite,
    ::testing::Values(
        NonFiniteCase{"InfiniteImpulse",
                      ForceMode::Impulse,
                      {-kInf, kInf, 909.091f},
                      60,
                      true,
                      1,
                      "Rigidbody of 'Ball': dropped the Impulse (-inf, inf, 909.091): not finite"},
        NonFiniteCase{"NaNImpulseBeforeTheBodyExists",
                      ForceMode::Impulse,
                      {kNaN, 0, 0},
                      60,
                      false,
                      1,
                      "Rigidbody of 'Ball': dropped the Impulse (nan, 0, 0): not finite"},
        NonFiniteCase{"NaNVelocityChange",
                      ForceMode::VelocityChange,
                      {0, 0, kNaN},
                      1,
                      true,
                      1,
                      "Rigidbody of 'Ball': dropped the VelocityChange (0, 0, nan): not finite"},
        NonFiniteCase{"InfiniteForce",
                      ForceMode::Force,
                      {0, kInf, 0},
                      1,
                      true,
                      1,
                      "Rigidbody of 'Ball': dropped the Force (0, inf, 0): not finite"},
        NonFiniteCase{"InfiniteAcceleration",
                      ForceMode::Acceleration,
                      {0, 0, -kInf},
                      1,
                      false,
                      1,
                      "Rigidbody of 'Ball': dropped the Acceleration (0, 0, -inf): not finite"},
        NonFiniteCase{"NaNVelocity",
                      std::nullopt,
                      {kNaN, kNaN, kNaN},
                      1,
                      true,
                      1,
                      "Rigidbody of 'Ball': dropped the velocity (nan, nan, nan): not finite"},
        NonFiniteCase{"ImpulseOverflowingALightBodysVelocity",
                      ForceMode::Impulse,
                      {3e38f, 0, 0},
                      1e-3f,
                      true,
                      1,
                      "Rigidbody of 'Ball': dropped the Impulse (3e+38, 0, 0): what it leads to is "
                      "not finite"},
        NonFiniteCase{"ForcesOverflowingTheirSum",
                      ForceMode::Force,
                      {0, 0, 3e38f},
                      1,
                      true,
                      2,
                      "Rigidbody of 'Ball': dropped the Force (0, 0, 3e+38): what it leads to is "
                      "not finite"}),
    [](const auto& p) { return std::string(p.param.name); });

// --- Drag ----------------------------------------------------------------------------------------

class Drag : public ::testing::TestWithParam<float> {};

// Repeats the division step by step next to the simulation, so the test pins the exact formula and
// not merely some slowing down.
TEST_P(Drag, DividesTheVelocityByOnePlusDragTimesTheStepEachStep) {
    float drag = GetParam();
    PhysicsGame game(
        {Ball({0, 5, 0}, R"(, "useGravity": false, "drag": )" + std::to_string(drag))});
    Rigidbody& rb = game.body("Ball");
    rb.SetVelocity({0, 0, 10});
    float expected = 10;
    for (int i = 0; i < 50; ++i) {
        game.Frame();
        expected /= 1 + drag * kDt;
    }
    // The tolerance is relative because the results differ widely: with no drag the speed stays
    // 10, with a drag of 25 it drops to about 1.6e-8 after 50 steps.
    EXPECT_NEAR(rb.velocity().z, expected, expected * 1e-5f);
    EXPECT_EQ(rb.velocity().x, 0);
}

// The drag of 25 separates this formula from the similar 1 - drag * dt: a step keeps 1 / 1.5,
// about 0.667, of the speed, where the other would keep 0.5.
INSTANTIATE_TEST_SUITE_P(Values, Drag, ::testing::Values(0.0f, 0.2f, 2.0f, 25.0f));

class AngularDrag : public ::testing::TestWithParam<float> {};

// Rolling on the ground spins the ball; lifted into the air it keeps spinning, slowed only by
// its angular drag.
TEST_P(AngularDrag, DividesTheSpinByOnePlusDragTimesTheStepEachStep) {
    float drag = GetParam();
    // Starts at the height of its radius, already touching the ground, so friction can act from
    // the start.
    PhysicsGame game({kGround, Ball({0, 0.11f, 0}, R"(, "angularDrag": )" + std::to_string(drag))});
    Rigidbody& rb = game.body("Ball");
    rb.SetVelocity({0, 0, 3});
    // Friction turns the sliding into rolling, which is how the ball gets its spin; the test never
    // sets a spin directly.
    game.Frames(25);
    // With gravity off the lifted ball stays clear of the ground, so no new friction can alter the
    // spin while it is measured.
    rb.useGravity = false;
    game.Get("Ball").transform().SetPosition({0, 10, 0});
    // One step at the new place before measuring, so that the old ground contact has no part in
    // the spin taken as the starting value.
    game.Frame();
    float spin = rb.angularVelocity().Length();
    // A ball that had hardly any spin would meet the check below whatever the drag did.
    ASSERT_GT(spin, 1.0f);
    game.Frames(20);
    // Twenty steps each divide the spin by 1 + drag * dt. For a drag of 3 that is 1.06 to the
    // power of 20, which leaves about 31 percent.
    EXPECT_NEAR(rb.angularVelocity().Length(), spin * std::pow(1 / (1 + drag * kDt), 20.0f),
                spin * 1e-4f);
}

INSTANTIATE_TEST_SUITE_P(Values, AngularDrag, ::testing::Values(0.0f, 0.05f, 3.0f));

TEST(Drag, SlowsTheFallToATerminalSpeed) {
    // v = (v + g dt) / (1 + d dt) settles where v d dt = g dt: v = g / d.
    PhysicsGame game({Ball({0, 100, 0}, R"(, "drag": 4)")});
    // Each step shrinks the distance from the terminal speed by a factor of 1.08, so after 200
    // steps practically nothing is left of it. The result is -9.81 / 4, about -2.45 m/s.
    game.Frames(200);
    EXPECT_NEAR(game.body("Ball").velocity().y, -kGravity / 4, 0.01f);
}

// --- Kinematic bodies and the handover to physics ------------------------------------------------

const std::string kPart = R"({"name": "Part", "position": [0, 3, 0], "components": [
    {"type": "Rigidbody", "mass": 2, "isKinematic": true},
    {"type": "BoxCollider", "size": [0.3, 0.3, 0.3]}]})";

TEST(Kinematic, FollowsItsTransformAndFeelsNoGravity) {
    PhysicsGame game({kPart});
    game.Frames(10);
    EXPECT_EQ(game.position("Part"), (Vector3{0, 3, 0}));
    for (int i = 1; i <= 10; ++i) {
        // One move of 0.1 m before each step. The body reaches its new place within that step of
        // 0.02 s, which makes its velocity 5 m/s.
        game.Get("Part").transform().SetPosition({0.1f * float(i), 3, 0});
        game.Frame();
    }
    EXPECT_NEAR(game.position("Part").x, 1, 1e-6f);
    EXPECT_NEAR(game.body("Part").velocity().x, 0.1f / kDt, 1e-3f) << "velocity of the move";
}

// Frame by frame: moved (by 0.1 m in x) or left where it stands, and the velocity the body has
// after that frame's step. A body left alone after a move has none left, however long it stood.
TEST(Kinematic, ItsVelocityIsThatOfTheLastStepsMoveOrNoneWhenLeftAlone) {
    PhysicsGame game({kPart});
    // A slanted rotation, so that rounding between the transform and the body could show up as a
    // small spin; the check on the angular velocity catches that.
    game.Get("Part").transform().SetRotation(Quaternion::Euler({0, 40, 10}));
    // Lets the turn itself pass, so that it is not counted as motion in the first frame checked.
    game.Frames(3);
    // Has pauses of one and of three frames, and moves that follow both, so a velocity that
    // lingers after a move or is missing when moving resumes would be noticed.
    const bool moves[] = {true, true, false, false, false, true, false, true, true, false};
    float x = 0;
    for (std::size_t i = 0; i < std::size(moves); ++i) {
        // In the still frames the transform is not written at all, not even with the same
        // position, and x keeps its value for the next move.
        if (moves[i]) game.Get("Part").transform().SetPosition({x += 0.1f, 3, 0});
        game.Frame();
        SCOPED_TRACE("frame " + std::to_string(i));
        EXPECT_NEAR(game.body("Part").velocity().x, moves[i] ? 0.1f / kDt : 0, 1e-3f);
        EXPECT_NEAR(game.body("Part").angularVelocity().Length(), 0, 1e-2f);
    }
}

TEST(Kinematic, HandedToPhysicsItStartsAtRestAndFalls) {
    PhysicsGame game({kPart});
    for (int i = 1; i <= 5; ++i) {  // moving: Bullet gives it the velocity of the move
        game.Get("Part").transform().SetPosition({0.2f * float(i), 3, 0});
        game.Frame();
    }
    Rigidbody& rb = game.body("Part");
    // The moves of 0.2 m a step left the body at 10 m/s. The switch has to discard that at once,
    // as the next line reads the velocity before any step; otherwise the part would fly off along
    // x.
    rb.SetKinematic(false);
    EXPECT_EQ(rb.velocity(), Vector3{});
    game.Frames(10);
    // Ten steps of gravity from rest give -9.81 * 0.2 = -1.962 m/s. The fall over that time is
    // about 0.22 m, so the limit of 0.1 m below is met with room to spare.
    EXPECT_NEAR(rb.velocity().y, -kGravity * 10 * kDt, 1e-3f);
    EXPECT_NEAR(rb.velocity().x, 0, 1e-6f);
    EXPECT_LT(game.position("Part").y, 3 - 0.1f);
}

TEST(Kinematic, AForceRightAfterTheHandoverReachesTheBody) {
    PhysicsGame game({kPart});
    // Creates the body while it is still kinematic, so the handover has to change an existing
    // body.
    game.Frame();
    Rigidbody& rb = game.body("Part");
    rb.SetKinematic(false);
    // With a mass of 2 this gives 2 m/s, readable before the next step. It works only if
    // SetKinematic switches the body within the call: a body still kinematic would ignore the
    // impulse. One step then moves it 0.04 m.
    rb.AddForce({0, 0, 4}, ForceMode::Impulse);
    EXPECT_NEAR(rb.velocity().z, 2, 1e-5f);
    game.Frame();
    EXPECT_GT(game.position("Part").z, 0.03f);
}

TEST(Kinematic, MadeKinematicAgainItStopsAndFollows) {
    PhysicsGame game({kPart});
    game.Frame();
    Rigidbody& rb = game.body("Part");
    rb.SetKinematic(false);
    game.Frames(10);
    // The part is falling at this point. The switch has to end the fall, and the position read
    // next must hold exactly for ten further steps.
    rb.SetKinematic(true);
    Vector3 held = game.position("Part");
    game.Frames(10);
    EXPECT_EQ(game.position("Part"), held);
    // Following the transform again shows that the part is truly kinematic and not merely stopped.
    game.Get("Part").transform().SetPosition({5, 5, 5});
    game.Frame();
    EXPECT_EQ(game.position("Part"), (Vector3{5, 5, 5}));
}

TEST(Kinematic, WritingTheFieldSwitchesAtTheNextStep) {
    PhysicsGame game({kPart});
    game.Frame();
    // A plain field has no code that runs when it is written, so physics must notice the
    // difference in its own step, whereas SetKinematic acts right away.
    game.body("Part").isKinematic = false;
    game.Frames(10);
    EXPECT_LT(game.position("Part").y, 3 - 0.1f);
}

TEST(Kinematic, PushesADynamicBodyInItsWay) {
    PhysicsGame game({Ball({0, 0.5f, 1}, R"(, "useGravity": false)"),
                      R"({"name": "Pusher", "position": [0, 0.5, 0], "components": [
                          {"type": "Rigidbody", "isKinematic": true},
                          {"type": "BoxCollider", "size": [1, 1, 0.2]}]})"});
    // The pusher's front face is 0.1 m ahead of its centre and the ball's radius is 0.11, so they
    // meet when the pusher is near z = 0.79, around the 16th move. The pusher ends at z = 2, where
    // the ball must have been driven ahead of it.
    for (int i = 1; i <= 40; ++i) {
        game.Get("Pusher").transform().SetPosition({0, 0.5f, 0.05f * float(i)});
        game.Frame();
    }
    EXPECT_GT(game.position("Ball").z, 2.0f);
    EXPECT_GT(game.position("Ball").z, game.position("Pusher").z);
}

// --- Game code moving bodies ---------------------------------------------------------------------

const std::string kShelf = R"({"name": "Shelf", "position": [0, 0, 0],
    "components": [{"type": "BoxCollider", "size": [1, 0.2, 1]}]})";

class MovedShelf : public ::testing::TestWithParam<int> {};

// The ball rests on a static shelf (awake, or asleep after a few seconds); game code moves the
// shelf under another ball: the first falls, the second lands on it.
TEST_P(MovedShelf, IsFollowedByPhysics) {
    // The other ball hangs without gravity above the place the shelf will move to, so both
    // outcomes can be checked with a single move.
    PhysicsGame game(
        {kShelf, Ball({0, 0.5f, 0}), Ball({5, 3, 0}, R"(, "useGravity": false)", "Other")});
    game.Frames(GetParam());
    // The shelf's top is at 0.1 and the ball's radius is 0.11. Unless the ball rests there first,
    // its later fall would prove nothing about the move.
    ASSERT_NEAR(game.position("Ball").y, 0.21f, 0.01f);
    // The shelf has no Rigidbody, so physics has to notice the changed transform itself, and the
    // ball lying on it has to start falling even if it was asleep.
    game.Get("Shelf").transform().SetPosition({5, 0, 0});
    // Written straight to the field; a ball that has hung still for up to four seconds must
    // nevertheless begin to fall.
    game.body("Other").useGravity = true;
    // In two seconds the first ball falls far below -3, while the other needs only about 0.75 s
    // for its 2.79 m and has time to settle on the shelf.
    game.Frames(100);
    EXPECT_LT(game.position("Ball").y, -3.0f);
    EXPECT_NEAR(game.position("Other").y, 0.21f, 0.01f);
}

// Frames to wait before the move: 50 is one second, 200 is four.
INSTANTIATE_TEST_SUITE_P(Settled, MovedShelf, ::testing::Values(50, 200));

// Only the parent is written: the child's body must follow all the same, static or kinematic.
class MovedParent : public ::testing::TestWithParam<const char*> {};

TEST_P(MovedParent, CarriesTheBodyOfItsChild) {
    // The parameter is pasted in front of the collider, so it has to end with a comma, or be empty
    // for a static shelf. The shelf sets no position of its own and sits at the carrier's origin.
    PhysicsGame game({Ball({0, 0.5f, 0}), R"({"name": "Carrier", "children": [
        {"name": "Shelf", "components": [)" + std::string(GetParam()) +
                                              R"(
            {"type": "BoxCollider", "size": [1, 0.2, 1]}]}]})"});
    game.Frames(50);
    ASSERT_NEAR(game.position("Ball").y, 0.21f, 0.01f);
    // The shelf's local position stays the same; only its world position changes. A check for
    // writes to the object's own transform alone would miss this.
    game.Get("Carrier").transform().SetPosition({5, 0, 0});
    game.Frames(50);
    EXPECT_LT(game.position("Ball").y, -1.0f);
}

INSTANTIATE_TEST_SUITE_P(Bodies, MovedParent,
                         ::testing::Values("", R"({"type": "Rigidbody", "isKinematic": true},)"),
                         [](const auto& p) { return *p.param ? "Kinematic" : "Static"; });

TEST(GameMoves, ATeleportedDynamicBodyKeepsItsVelocity) {
    PhysicsGame game({Ball({0, 5, 0}, R"(, "useGravity": false)")});
    Rigidbody& rb = game.body("Ball");
    rb.SetVelocity({1, 0, 0});
    game.Frames(5);
    // The jump of 11 m in x must not be taken for motion: unlike a kinematic body, a dynamic one
    // gets no velocity from being placed elsewhere.
    game.Get("Ball").transform().SetPosition({-10, 2, 0});
    game.Frame();
    // The step starts from the new place and still moves the ball by its own velocity, 1 m/s *
    // 0.02 s = 0.02 m.
    EXPECT_NEAR(game.position("Ball").x, -10 + kDt, 1e-5f);
    EXPECT_NEAR(game.position("Ball").y, 2, 1e-6f);
    EXPECT_NEAR(rb.velocity().x, 1, 1e-6f);
}

TEST(GameMoves, DynamicChildrenAreWrittenInWorldSpaceUnderAMovingParent) {
    // The parent falls; the child has its own body and must not be dragged along twice.
    PhysicsGame game({R"({"name": "Parent", "position": [0, 10, 0], "components": [
        {"type": "Rigidbody"}, {"type": "SphereCollider", "radius": 0.2}],
        "children": [{"name": "Child", "position": [2, 0, 0], "components": [
            {"type": "Rigidbody", "useGravity": false}, {"type": "SphereCollider", "radius": 0.2}]}]})"});
    game.Frames(20);
    // Twenty steps of gravity lower the parent by about 0.82 m, to 9.18.
    EXPECT_LT(game.position("Parent").y, 9.5f);
    // The child's world height must stay at 10 while its parent sinks, so its local height has to
    // grow by the same amount. Written as a local position, or moved along with the parent, it
    // would end up somewhere else.
    EXPECT_NEAR(game.position("Child").y, 10, 1e-4f);
    EXPECT_NEAR(game.position("Child").x, 2, 1e-4f);
}

// --- Inactive and destroyed objects --------------------------------------------------------------

TEST(Inactive, AnObjectLeavesTheWorldAndComesBackAtRest) {
    PhysicsGame game({kGround, Ball({0, 5, 0})});
    game.Frames(10);
    EXPECT_EQ(game.bodyCount(), 2);
    GameObject& ball = game.Get("Ball");
    ball.SetActive(false);
    // The body leaves the world during a frame, not in SetActive itself, so the count is read
    // after this one.
    game.Frame();
    EXPECT_EQ(game.bodyCount(), 1);
    // Taken after the object was hidden. The later comparison is exact, since nothing may move an
    // object that has no body in the world.
    Vector3 held = ball.transform().position();
    game.Frames(20);
    EXPECT_EQ(ball.transform().position(), held);
    ball.SetActive(true);
    game.Frame();
    EXPECT_EQ(game.bodyCount(), 2);
    // One step of gravity from rest, about -0.196 m/s. The ball was falling at ten times that
    // speed when it was hidden, so a kept velocity would show at once.
    EXPECT_NEAR(game.body("Ball").velocity().y, -kGravity * kDt, 1e-4f) << "starts again at rest";
}

TEST(Inactive, ADisabledColliderLeavesTheShape) {
    PhysicsGame game({kGround, Ball({0, 1, 0}, R"(, "useGravity": false)"),
                      R"({"name": "Lid", "position": [0, 0.5, 0], "components": [
                          {"type": "BoxCollider", "size": [4, 0.1, 4]}]})"});
    // Gravity is off in the scene and turned on here by writing the field before the first step.
    game.body("Ball").useGravity = true;
    game.Frames(50);
    // The lid's top is at 0.5 + 0.05 = 0.55, and the ball's radius adds 0.11.
    EXPECT_NEAR(game.position("Ball").y, 0.66f, 0.01f) << "rests on the lid";
    // The object itself stays active and only its collider is switched off. That must both remove
    // the shape and free the ball lying on it, which then drops 0.55 m.
    game.Get("Lid").GetComponent<BoxCollider>()->SetEnabled(false);
    game.Frames(50);
    EXPECT_NEAR(game.position("Ball").y, 0.11f, 0.01f) << "falls through to the ground";
}

TEST(Destroyed, AnObjectsBodyIsGoneAtTheEndOfTheFrame) {
    PhysicsGame game({kGround, Ball({0, 0.11f, 0}), Ball({1, 0.11f, 0}, "", "Other")});
    game.Frames(5);
    // The ground and two balls.
    EXPECT_EQ(game.bodyCount(), 3);
    game.world().Destroy(game.Get("Ball"));
    // Destruction takes effect by the end of this frame, so the count drops only after it.
    game.Frame();
    EXPECT_EQ(game.bodyCount(), 2);
    // Runs on with the remaining bodies, to show that the world still steps properly and the
    // second ball keeps its place.
    game.Frames(5);
    EXPECT_NEAR(game.position("Other").y, 0.11f, 0.01f);
}

// --- Velocities before the body exists -----------------------------------------------------------

TEST(Pending, VelocitySetBeforeTheFirstStepIsKept) {
    PhysicsGame game({Ball({0, 5, 0}, R"(, "useGravity": false)")});
    Rigidbody& rb = game.body("Ball");
    // No step has run, so the component keeps the value itself and the getter has to return it.
    // The spin, which was never set, reads as zero.
    rb.SetVelocity({0, 0, 5});
    EXPECT_EQ(rb.velocity(), (Vector3{0, 0, 5}));
    EXPECT_EQ(rb.angularVelocity(), Vector3{});
    game.Frame();
    // Exact equality, as neither gravity nor a collision acts on the ball; the value must be
    // handed to the new body unchanged and used in that very step, which moves the ball 0.1 m.
    EXPECT_EQ(rb.velocity(), (Vector3{0, 0, 5}));
    EXPECT_NEAR(game.position("Ball").z, 5 * kDt, 1e-6f);
}

// --- Determinism ---------------------------------------------------------------------------------

// A ball kicked into a small wall of boxes, with a kinematic sweeper and a trigger: the same run
// twice gives the same bits.
std::vector<Vector3> KickIntoBoxes() {
    // The order of this list sets the order of the objects in the trace, which the test below
    // relies on to find the boxes.
    std::vector<std::string> objects = {
        kGround, Ball({0, 0.11f, 0}, R"(, "continuous": true, "drag": 0.2)")};
    // Three columns and two rows: i % 3 gives x = -0.45, 0 or 0.45, and i / 3 gives y = 0.2 or
    // 0.61. Boxes 0.4 m wide thus start 0.05 m apart sideways and 0.01 m apart in height, without
    // overlapping. Box 4, for example, stands at x = 0, y = 0.61.
    for (int i = 0; i < 6; ++i)
        objects.push_back(R"({"name": "Box)" + std::to_string(i) + R"(", "position": )" +
                          Vec({float(i % 3) * 0.45f - 0.45f, 0.2f + float(i / 3) * 0.41f, 6}) +
                          R"(, "components": [{"type": "Rigidbody", "mass": 0.3}, )"
                          R"({"type": "BoxCollider", "size": [0.4, 0.4, 0.4]}]})");
    objects.push_back(R"({"name": "Sweeper", "position": [-3, 0.5, 4], "components": [
        {"type": "Rigidbody", "isKinematic": true}, {"type": "CapsuleCollider", "radius": 0.2}]})");
    PhysicsGame game(objects);
    // Creates the bodies first, so that the kick acts on an existing one.
    game.Frame();
    // On a mass of 0.45 this is about 13 m/s along z towards the boxes at z = 6, with a slight
    // lift and drift.
    game.body("Ball").AddForce({0.3f, 1.5f, 6}, ForceMode::Impulse);
    std::vector<Vector3> trace;
    for (int frame = 0; frame < 200; ++frame) {
        // Moves from x = -3 to 2.97 over the run, crossing x = 0 at frame 100. The position is
        // computed from the frame number and not added up, so no rounding error builds up.
        game.Get("Sweeper").transform().SetPosition({-3 + 0.03f * float(frame), 0.5f, 4});
        game.Frame();
        // Adds one position per object and frame, in the order of the world's list, so a
        // difference at any moment of the run is caught and not just one at its end.
        for (GameObject* o : game.world().objects()) trace.push_back(o->transform().position());
    }
    return trace;
}

TEST(Determinism, TheSameRunTwiceGivesBitIdenticalPositions) {
    std::vector<Vector3> first = KickIntoBoxes();
    std::vector<Vector3> second = KickIntoBoxes();
    // The comparison below reads the first run's length from both arrays, so the lengths have to
    // agree before it.
    ASSERT_EQ(first.size(), second.size());
    // Compares bytes, which is stricter than comparing numbers: 0 and -0 would count as different.
    EXPECT_EQ(std::memcmp(first.data(), second.data(), first.size() * sizeof(Vector3)), 0);
    // Objects per frame: Ground, Ball, Box0..Box5, Sweeper. The ball knocked boxes about.
    std::size_t start = 0, last = first.size() - 9;
    float moved = 0;
    // Indices 2 to 7 of a frame are the six boxes, after the ground and the ball. Each is compared
    // between the first recorded frame and the last, which starts nine entries before the end.
    for (std::size_t box = 2; box < 8; ++box)
        moved = std::max(moved, Vector3::Distance(first[start + box], first[last + box]));
    // Two runs in which nothing happened would also be identical. At least one box must have moved
    // more than 0.3 m, so that the match covers real collisions.
    EXPECT_GT(moved, 0.3f);
}

}  // namespace
}  // namespace fg::test
