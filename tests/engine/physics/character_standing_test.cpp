// A character that stands still, moved each frame by gravity alone as game code does: it stays
// grounded without creeping and without moving its own children, and it still answers at once
// to what changes around it (its floor taken away, a wall or a ball moved into it).
#include <gtest/gtest.h>

#include <cmath>

#include "platform/character.h"
#include "tests/engine/physics/physics_probe.h"

namespace fg::test {
namespace {

constexpr float kRadius = 0.3f;  // the controller's defaults
constexpr float kSkin = 0.02f;
constexpr float kSlack = 0.005f;      // m, how far past the skin a stop may land
const Vector3 kStand{0, -0.004f, 0};  // gravity's part of one frame's move at rest

// A walker with a child that carries a kinematic collider, as a rig's bone does.
std::string Walker(Vector3 at) {
    return R"({"name": "Walker", "position": )" + Vec(at) +
           R"(, "components": [{"type": "CharacterController"}], "children": [)"
           R"({"name": "Bone", "position": [0, 1, 0], "components": [)"
           R"({"type": "Rigidbody", "isKinematic": true}, {"type": "SphereCollider", "radius": 0.1}]}]})";
}
std::string Box(const std::string& name, Vector3 at, Vector3 size) {
    return R"({"name": ")" + name + R"(", "position": )" + Vec(at) +
           R"(, "components": [{"type": "BoxCollider", "size": )" + Vec(size) + "}]}";
}
const std::string kFloor = Box("Floor", {0, -0.5f, 0}, {10, 1, 10});

CharacterController& Controller(PhysicsGame& game) {
    return game.Get<CharacterController>("Walker");
}
void Land(PhysicsGame& game) {
    for (int i = 0; i < 5; ++i) {
        Controller(game).Move({0, -0.2f, 0});
        game.Frame();
    }
}
void Stand(PhysicsGame& game, int frames) {
    for (int i = 0; i < frames; ++i) {
        Controller(game).Move(kStand);
        game.Frame();
    }
}

TEST(Standing, StaysGroundedWhereItLandedAndLeavesItsRigAlone) {
    PhysicsGame game({kFloor, Walker({0, 0.5f, 0})});
    Land(game);
    Stand(game, 10);
    Vector3 landed = game.position("Walker");
    std::uint64_t bone = game.Get("Bone").transform().version();
    for (int i = 0; i < 200; ++i) {
        Stand(game, 1);
        ASSERT_TRUE(Controller(game).isGrounded()) << "frame " << i;
    }
    EXPECT_EQ(game.position("Walker"), landed) << "no creep";
    EXPECT_NEAR(landed.y, kSkin, kSlack);
    EXPECT_EQ(game.Get("Bone").transform().version(), bone) << "the rig is not moved";
}

// Pulled down 8 mm a frame it would alternate between two heights a millimetre apart.
TEST(Standing, StandsStillUnderAStrongerPull) {
    PhysicsGame game({kFloor, Walker({0, 0.5f, 0})});
    Land(game);
    for (int i = 0; i < 10; ++i) Controller(game).Move({0, -0.008f, 0});
    Vector3 landed = game.position("Walker");
    std::uint64_t bone = game.Get("Bone").transform().version();
    for (int i = 0; i < 50; ++i) {
        Controller(game).Move({0, -0.008f, 0});
        game.Frame();
        ASSERT_TRUE(Controller(game).isGrounded()) << "frame " << i;
    }
    EXPECT_EQ(game.position("Walker"), landed);
    EXPECT_NEAR(landed.y, kSkin, kSlack);
    EXPECT_EQ(game.Get("Bone").transform().version(), bone);
}

TEST(Standing, FallsAtOnceWhenItsFloorGoes) {
    PhysicsGame game({kGround, kFloor, Walker({0, 0.5f, 0})});
    game.Get("Ground").transform().SetPosition({0, -5, 0});
    Land(game);
    Stand(game, 20);
    ASSERT_TRUE(Controller(game).isGrounded());
    game.Get("Floor").SetActive(false);
    Controller(game).Move(kStand);
    EXPECT_FALSE(Controller(game).isGrounded()) << "nothing under it";
    EXPECT_LT(game.position("Walker").y, kSkin - 0.003f);
    for (int i = 0; i < 100; ++i) {
        Controller(game).Move({0, -0.1f, 0});
        game.Frame();
    }
    EXPECT_TRUE(Controller(game).isGrounded());
    EXPECT_NEAR(game.position("Walker").y, -5 + kSkin, kSlack) << "down to the next ground";
}

TEST(Standing, FallsWhenItsFloorIsMovedAway) {
    PhysicsGame game({kGround, kFloor, Walker({0, 0.5f, 0})});
    game.Get("Ground").transform().SetPosition({0, -5, 0});
    Land(game);
    Stand(game, 20);
    game.Get("Floor").transform().SetPosition({0, -0.5f, 20});
    Controller(game).Move(kStand);
    EXPECT_FALSE(Controller(game).isGrounded());
}

TEST(Standing, IsPushedOutOfAWallMovedIntoIt) {
    PhysicsGame game({kFloor, Box("Wall", {0, 1.5f, 20}, {10, 3, 0.2f}), Walker({0, 0.5f, 0})});
    Land(game);
    Stand(game, 20);
    game.Get("Wall").transform().SetPosition({0, 1.5f, 0.3f});  // its near face at z = 0.2
    Stand(game, 1);
    Vector3 p = game.position("Walker");
    EXPECT_TRUE(p.z <= 0.2f - kRadius + 1e-3f || p.z >= 0.4f + kRadius - 1e-3f) << p.z;
    EXPECT_TRUE(Controller(game).isGrounded());
}

// A kinematic body is placed by the step from its transform, as a rig's bone or a moving
// platform is: one moved into a standing character pushes it out as a static one does.
TEST(Standing, IsPushedOutOfAKinematicWallMovedIntoIt) {
    PhysicsGame game({kFloor,
                      R"({"name": "Wall", "position": [0, 1.5, 20], "components": [)"
                      R"({"type": "Rigidbody", "isKinematic": true},)"
                      R"({"type": "BoxCollider", "size": [10, 3, 0.2]}]})",
                      Walker({0, 0.5f, 0})});
    Land(game);
    Stand(game, 20);
    game.Get("Wall").transform().SetPosition({0, 1.5f, 0.3f});
    game.Frame();  // the step places it
    Stand(game, 1);
    Vector3 p = game.position("Walker");
    EXPECT_TRUE(p.z <= 0.2f - kRadius + 1e-3f || p.z >= 0.4f + kRadius - 1e-3f) << p.z;
    EXPECT_TRUE(Controller(game).isGrounded());
}

// A trigger collider of a body that also has a solid one becomes solid where it stands.
TEST(Standing, IsPushedOutOfATriggerThatTurnsSolid) {
    PhysicsGame game({kFloor,
                      R"({"name": "Post", "position": [0, 1.5, 0], "components": [)"
                      R"({"type": "SphereCollider", "center": [4, 0, 0], "radius": 0.1},)"
                      R"({"type": "BoxCollider", "center": [0, 0, 0.3], "size": [10, 3, 0.2],)"
                      R"( "isTrigger": true}]})",
                      Walker({0, 0.5f, 0})});
    Land(game);
    Stand(game, 20);
    Vector3 before = game.position("Walker");
    game.Get<BoxCollider>("Post").isTrigger = false;
    Stand(game, 1);
    Vector3 p = game.position("Walker");
    EXPECT_NE(p.z, before.z);
    EXPECT_TRUE(p.z <= 0.2f - kRadius + 1e-3f || p.z >= 0.4f + kRadius - 1e-3f) << p.z;
}

TEST(Standing, IsPushedByABallThatRollsIntoIt) {
    PhysicsGame game({kFloor, Walker({0, 0.5f, 0}), Ball({0.05f, 0.11f, -3})});
    Land(game);
    Stand(game, 20);
    Vector3 before = game.position("Walker");
    game.body("Ball").SetVelocity({0, 0, 4});
    Stand(game, 60);
    EXPECT_GT(Vector3::Distance(game.position("Walker"), before), 0.1f) << "the ball moved it";
    EXPECT_GT(game.position("Ball").z, 0.3f) << "and rolled on";
}

}  // namespace
}  // namespace fg::test
