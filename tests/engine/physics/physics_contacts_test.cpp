// Collision-begin and trigger-enter events: one per begin, gathered in the step and delivered
// after it, on both sides, in a fixed order, and only between pairs that can report.
#include <gtest/gtest.h>

#include "tests/engine/physics/physics_probe.h"

namespace fg::test {
namespace {

using Strings = std::vector<std::string>;

// A ball gliding along +z at 5 m/s (0.1 m a step), without gravity.
std::string GlidingBall(const std::string& extra = "") {
    // The extra text is pasted into the Rigidbody's JSON fields, so it has to start with its own
    // comma.
    return Ball({0, 1, 0}, R"(, "useGravity": false)" + extra);
}

// A box 0.5 m deep, so its faces lie at z - 0.25 and z + 0.25. It has no Rigidbody and is
// therefore static, and its own ContactProbe makes it write its side of each event to the journal.
std::string Gate(const std::string& name, float z, bool trigger, const std::string& tag = "Goal") {
    return R"({"name": ")" + name + R"(", "tag": ")" + tag + R"(", "position": [0, 1, )" +
           std::to_string(z) + R"(], "components": [{"type": "BoxCollider", "isTrigger": )" +
           (trigger ? "true" : "false") + R"(, "size": [2, 2, 0.5]}, {"type": "ContactProbe"}]})";
}

TEST(Triggers, OneEnterPerOverlapOnBothSidesWithTheOthersTag) {
    PhysicsGame game({GlidingBall(), Gate("Goal", 2, true)});
    game.body("Ball").SetVelocity({0, 0, 5});
    // 40 steps of 0.1 m take the ball from z = 0 to z = 4, while the trigger ends at 2.25. The
    // overlap lasts several steps, so a second enter for the same overlap would show up as extra
    // lines.
    game.Frames(40);  // through the trigger and 1.5 m past it
    EXPECT_EQ(ContactProbe::texts(),
              (Strings{"Ball: Trigger Goal Goal", "Goal: Trigger Ball Untagged"}));
    // The journal is shared by every probe and keeps growing, so it is emptied here to let the
    // second check count the way back alone.
    ContactProbe::journal().clear();
    game.body("Ball").SetVelocity({0, 0, -5});  // back through it: a second overlap
    game.Frames(40);
    EXPECT_EQ(ContactProbe::texts(),
              (Strings{"Ball: Trigger Goal Goal", "Goal: Trigger Ball Untagged"}));
    EXPECT_GT(game.position("Ball").z, -0.5f) << "a trigger does not stop the ball";
}

TEST(Triggers, AreDeliveredAfterTheStepThatFoundThem) {
    PhysicsGame game({GlidingBall(), Gate("Goal", 2, true)});
    game.body("Ball").SetVelocity({0, 0, 5});
    // Stops at the first frame that delivers something. The bound of 40 turns a missing event into
    // a failed assertion instead of an endless loop.
    for (int i = 0; i < 40 && ContactProbe::journal().empty(); ++i) game.Frame();
    ASSERT_FALSE(ContactProbe::journal().empty());
    // The call saw the ball where the step left it: the step had ended and written it back.
    EXPECT_EQ(ContactProbe::journal().front().ownPosition, game.position("Ball"));
    // First touch is possible with the centre at 2 - 0.25 - 0.11 = 1.64: the near face less the
    // ball's radius. An event from an earlier place would be a false overlap.
    EXPECT_GE(game.position("Ball").z, 2 - 0.25f - 0.11f);
}

TEST(Collisions, ABallHittingABoxBeginsOnceOnBothSides) {
    PhysicsGame game({GlidingBall(), Gate("Wall", 2, false, "Untagged")});
    game.body("Ball").SetVelocity({0, 0, 5});
    // Unhindered, 60 steps would be 6 m, but the wall is reached after about 17. The remaining
    // steps check that lasting contact does not begin again.
    game.Frames(60);  // hits, then lies against the wall
    EXPECT_EQ(ContactProbe::texts(), (Strings{"Ball: Collision Wall", "Wall: Collision Ball"}));
    // The ball's centre should stay near 1.64, its radius of 0.11 short of the face at 1.75; the
    // limit of 1.65 leaves a centimetre for penetration.
    EXPECT_LT(game.position("Ball").z, 2 - 0.25f - 0.1f) << "a solid box stops the ball";
}

// A ball that stays on the ground begins touching it once, however its contact distance
// jitters about zero from step to step.
struct StayCase {
    // Becomes part of the test's name, so it may hold only letters, digits and underscores.
    const char* name;
    std::string ground;
    Vector3 velocity;
};

class StayingOnTheGround : public ::testing::TestWithParam<StayCase> {};

TEST_P(StayingOnTheGround, BeginsOnce) {
    // The box floor has no ContactProbe, so the ball's line is the only one expected.
    PhysicsGame game({GetParam().ground, Ball({0, 0.5f, 0})});
    game.Frames(20);  // lands
    // Replaces whatever velocity the landing left. For the resting case this is zero, so the ball
    // simply stays put.
    game.body("Ball").SetVelocity(GetParam().velocity);
    // Six seconds of contact. At about 3.2 m/s the fastest case covers some 19 m, well inside the
    // box floor's 50 m half width, so the ball cannot roll off and land again.
    game.Frames(300);
    EXPECT_EQ(ContactProbe::texts(), (Strings{"Ball: Collision Ground"}));
}

// One metre thick and centred at y = -0.5, so its top face is at y = 0.
const std::string kBoxFloor = R"({"name": "Ground", "position": [0, -0.5, 0],
    "components": [{"type": "BoxCollider", "size": [100, 1, 100]}]})";

INSTANTIATE_TEST_SUITE_P(Cases, StayingOnTheGround,
                         ::testing::Values(StayCase{"RestingOnAPlane", kGround, {}},
                                           StayCase{"RollingOnAPlane", kGround, {0, 0, 3}},
                                           StayCase{"RollingOnABox", kBoxFloor, {1, 0, 3}}),
                         [](const auto& p) { return std::string(p.param.name); });

TEST(Collisions, TheContactPointLiesOnTheTouchingFace) {
    PhysicsGame game({GlidingBall(), Gate("Wall", 2, false, "Untagged")});
    game.body("Ball").SetVelocity({0, 0, 5});
    // Reads the list kept by physics and not the probes' journal, to see the contact point and the
    // collider pointers that the journal's texts leave out.
    for (int i = 0; i < 40 && game.world().physics().contacts().empty(); ++i) game.Frame();
    // One event stands for the whole pair, although both objects are told of it. The assertion
    // also has to come before front(), which must not be called on an empty list.
    ASSERT_EQ(game.world().physics().contacts().size(), 1u);
    const ContactEvent& e = game.world().physics().contacts().front();
    EXPECT_FALSE(e.trigger);
    EXPECT_EQ(&e.a->gameObject(), &game.Get("Ball")) << "the ball was created first";
    // The wall's near face is at 2 - 0.25 = 1.75. The point's height is that of the ball's centre,
    // because without gravity the ball meets the upright face level.
    EXPECT_NEAR(e.point.z, 1.75f, 0.06f) << "within the last step's travel";
    EXPECT_NEAR(e.point.y, 1, 0.03f);
}

TEST(Events, ComeInTheCreationOrderOfTheirColliders) {
    // Two balls enter two overlapping triggers in the same step.
    PhysicsGame game({GlidingBall(), Ball({0.5f, 1, 0}, R"(, "useGravity": false)", "Second"),
                      Gate("Far", 1, true), Gate("Near", 1, true)});
    // Equal speeds and equal starting z bring both balls to the triggers in the same step. They
    // are 0.5 m apart in x, so they never touch each other, and both fit within the gates' 2 m
    // width.
    game.body("Ball").SetVelocity({0, 0, 5});
    game.body("Second").SetVelocity({0, 0, 5});
    for (int i = 0; i < 40 && ContactProbe::journal().empty(); ++i) game.Frame();
    // Pairs are sorted by the collider created first, then by the other one, and within a pair the
    // earlier object is told first. Far comes before Near only because it was created first: both
    // stand at z = 1. The two triggers overlap as well, but being static they report nothing about
    // each other.
    EXPECT_EQ(ContactProbe::texts(), (Strings{
                                         "Ball: Trigger Far Goal",
                                         "Far: Trigger Ball Untagged",
                                         "Ball: Trigger Near Goal",
                                         "Near: Trigger Ball Untagged",
                                         "Second: Trigger Far Goal",
                                         "Far: Trigger Second Untagged",
                                         "Second: Trigger Near Goal",
                                         "Near: Trigger Second Untagged",
                                     }));
}

// Which pairs report: a pair needs a dynamic side, or a trigger and a side that is not static.
struct PairCase {
    const char* name;
    // The text is pasted after the component's type, so it starts with a comma. An empty string
    // leaves the Rigidbody out altogether and cannot stand for one with default fields.
    const char* moverBody;  // Rigidbody fields of the mover, or "" for none (moved by game code)
    bool targetTrigger;
    const char* targetBody;  // Rigidbody fields of the target, or "" for a static target
    Strings expected;
};

class Pairs : public ::testing::TestWithParam<PairCase> {};

TEST_P(Pairs, ReportOnlyWhereOneSideCanMove) {
    const PairCase& c = GetParam();
    // Testing the first character tells an empty string from a filled one, and so decides whether
    // the component is written at all.
    std::string mover =
        R"({"name": "Mover", "position": [0, 1, 0], "components": [)" +
        (*c.moverBody ? std::string(R"({"type": "Rigidbody")") + c.moverBody + "}, " : "") +
        R"({"type": "SphereCollider", "radius": 0.2}, {"type": "ContactProbe"}]})";
    std::string target =
        R"({"name": "Target", "position": [0, 1, 2], "components": [)" +
        (*c.targetBody ? std::string(R"({"type": "Rigidbody")") + c.targetBody + "}, " : "") +
        R"({"type": "BoxCollider", "size": [1, 1, 1], "isTrigger": )" +
        (c.targetTrigger ? "true" : "false") + R"(}, {"type": "ContactProbe"}]})";
    PhysicsGame game({mover, target});
    // The target spans z = 1.5 to 2.5 and the mover's radius is 0.2, so they meet near z = 1.3 and
    // part near 2.7. Thirty moves of 0.1 m end at 3.0, a complete pass.
    for (int i = 1; i <= 30; ++i) {
        // Written before the frame, so that frame's step already sees the new place. The dynamic
        // mover is placed by hand in the same way.
        game.Get("Mover").transform().SetPosition({0, 1, 0.1f * float(i)});
        game.Frame();
    }
    // Compares the whole journal, so a case with an empty list proves silence, and a repeated
    // begin fails the others.
    EXPECT_EQ(ContactProbe::texts(), c.expected);
}

// The mover's line comes first because the mover is created first. Neither object is given a tag,
// hence Untagged on both sides.
const Strings kMoverMeetsTrigger{"Mover: Trigger Target Untagged",
                                 "Target: Trigger Mover Untagged"};
const Strings kMoverMeetsSolid{"Mover: Collision Target", "Target: Collision Mover"};

INSTANTIATE_TEST_SUITE_P(
    Kinds, Pairs,
    ::testing::Values(PairCase{"KinematicIntoStaticTrigger", R"(, "isKinematic": true)", true, "",
                               kMoverMeetsTrigger},
                      PairCase{
                          "KinematicIntoStaticSolid", R"(, "isKinematic": true)", false, "", {}},
                      PairCase{"KinematicIntoKinematicTrigger", R"(, "isKinematic": true)", true,
                               R"(, "isKinematic": true)", kMoverMeetsTrigger},
                      PairCase{"KinematicIntoKinematicSolid",
                               R"(, "isKinematic": true)",
                               false,
                               R"(, "isKinematic": true)",
                               {}},
                      PairCase{"StaticIntoStaticTrigger", "", true, "", {}},
                      PairCase{"StaticIntoKinematicTrigger", "", true, R"(, "isKinematic": true)",
                               kMoverMeetsTrigger},
                      PairCase{"DynamicIntoStaticSolid", R"(, "useGravity": false)", false, "",
                               kMoverMeetsSolid}),
    [](const auto& p) { return std::string(p.param.name); });

// Expects silence while the ball crosses the hidden trigger's place, then an enter as soon as the
// trigger is shown with the ball already inside: the overlap counts, not the crossing of a face.
TEST(Triggers, AnInactiveTriggerReportsNothingUntilShownAgain) {
    PhysicsGame game({GlidingBall(), Gate("Goal", 2, true)});
    game.Get("Goal").SetActive(false);
    game.body("Ball").SetVelocity({0, 0, 5});
    game.Frames(40);
    EXPECT_TRUE(ContactProbe::texts().empty());
    game.body("Ball").SetVelocity({0, 0, -5});
    // The ball had reached z = 4, and 20 steps of 0.1 m bring it back to 2, the trigger's centre.
    game.Frames(20);  // back to the trigger's middle
    game.Get("Goal").SetActive(true);
    game.Frame();
    EXPECT_EQ(ContactProbe::texts(),
              (Strings{"Ball: Trigger Goal Goal", "Goal: Trigger Ball Untagged"}));
}

// --- Continuous collision detection --------------------------------------------------------------

class FastBall : public ::testing::TestWithParam<bool> {};

TEST_P(FastBall, StopsAtAThinWallOnlyWhenContinuous) {
    bool continuous = GetParam();
    PhysicsGame game({Ball({0, 1, 0}, std::string(R"(, "useGravity": false, "continuous": )") +
                                          (continuous ? "true" : "false")),
                      R"({"name": "Net", "position": [0, 1, 5], "components": [
                          {"type": "BoxCollider", "size": [3, 3, 0.05]}, {"type": "ContactProbe"}]})"});
    // The discrete ball stands at z = 4 and then at 6, while the wall spans only 4.975 to 5.025,
    // so no step ends with the two touching.
    game.body("Ball").SetVelocity({0, 0, 100});  // 2 m a step
    game.Frames(10);
    if (continuous) {
        EXPECT_LT(game.position("Ball").z, 5);
        EXPECT_EQ(ContactProbe::texts(), (Strings{"Ball: Collision Net", "Net: Collision Ball"}));
    } else {
        EXPECT_GT(game.position("Ball").z, 5)
            << "the discrete ball tunnels: the test means something";
    }
}

// Runs the test with false and with true, so the tunnelling that the continuous mode has to
// prevent is shown with the same scene.
INSTANTIATE_TEST_SUITE_P(Modes, FastBall, ::testing::Bool());

}  // namespace
}  // namespace fg::test
