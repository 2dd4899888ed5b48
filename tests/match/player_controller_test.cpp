// The kicker walks relative to the main camera, turns towards the steered direction and falls.
#include <gtest/gtest.h>

#include <cmath>

#include "match/PlayerController.h"
#include "platform/anim.h"
#include "platform/character.h"
#include "tests/support/headless.h"

namespace fg::test {
namespace {

// Drives a character controller with hand-made axis input and reads back its velocity, heading and
// animator flag. The camera looks along +z but is pitched by 15 degrees, so the walking results
// also show that its tilt neither slows nor deflects the kicker. Each test runs at least one frame
// without input before it steers or checks.
const char* kScene = R"({"objects": [
    {"name": "Ground", "components": [{"type": "PlaneCollider"}]},
    {"name": "Cam", "tag": "MainCamera", "position": [0, 3, -6], "rotation": [15, 0, 0], "components": [{"type": "Camera"}]},
    {"name": "Kicker", "position": [0, 0, 0], "components": [
        {"type": "CharacterController"}, {"type": "Animator", "runParameter": "run"}, {"type": "PlayerController"}]}]})";

InputFrame Axes(float h, float v) {
    InputFrame f;
    f.axes[std::size_t(Axis::Horizontal)] = h;
    f.axes[std::size_t(Axis::Vertical)] = v;
    return f;
}

TEST(Kicker, StandsStillWithNoInputAndFallsByGravityInItsVelocity) {
    HeadlessGame game(kScene);
    game.Frames(5, 1.0 / 50);
    auto& pc = game.Get<PlayerController>("Kicker");
    EXPECT_TRUE(game.Get<CharacterController>("Kicker").isGrounded());
    EXPECT_FALSE(game.Get<Animator>("Kicker").GetBool("run"));
    EXPECT_NEAR(pc.moveDirection().x, 0, 1e-6);
    EXPECT_NEAR(pc.moveDirection().z, 0, 1e-6);
    // One step of gravity, 20 * 0.02 = 0.4, and not five: on the ground the fall speed does not
    // build up from frame to frame.
    EXPECT_NEAR(pc.moveDirection().y, -20 * 0.02, 1e-5);
    EXPECT_EQ(game.Get("Kicker").transform().rotation(), Quaternion{});
}

TEST(Kicker, FullDiagonalInputWalksAtSpeedFive) {
    HeadlessGame game(kScene);
    game.Frame();
    for (int i = 0; i < 100; ++i) game.Frame(Axes(1, 1));
    auto& pc = game.Get<PlayerController>("Kicker");
    Vector3 flat{pc.moveDirection().x, 0, pc.moveDirection().z};
    // Input (1, 1) has length 1.41, so an unscaled sum would walk at 7.07; the vertical part is
    // left out because it carries gravity.
    EXPECT_NEAR(flat.Length(), 5, 1e-3);
    EXPECT_TRUE(game.Get<Animator>("Kicker").GetBool("run"));
    // Turned to face forward-right of the camera: 45 degrees.
    Vector3 facing = game.Get("Kicker").transform().forward();
    EXPECT_NEAR(std::atan2(facing.x, facing.z) * kRadToDeg, 45, 1.0);
}

TEST(Kicker, InputAlongItsFacingDoesNotTurnIt) {
    HeadlessGame game(kScene);
    game.Frame();
    for (int i = 0; i < 20; ++i) game.Frame(Axes(0, 1));
    EXPECT_NEAR(game.Get("Kicker").transform().forward().z, 1, 1e-5);
    EXPECT_GT(game.Get("Kicker").transform().position().z, 1.0f);
}

TEST(Kicker, ARightTurnStartsAtAbout377DegreesPerSecond) {
    HeadlessGame game(kScene);
    game.Frame();
    game.Frame(Axes(1, 0));
    Vector3 facing = game.Get("Kicker").transform().forward();
    float turned = std::atan2(facing.x, facing.z) * kRadToDeg;
    // The 240 is scaled by the angle to the target in radians, 1.571 for 90 degrees, which gives
    // 377 degrees per second.
    EXPECT_NEAR(turned, 3.14159265f / 2 * 240 * 0.02f, 0.05);  // 7.54 degrees in one frame
}

}  // namespace
}  // namespace fg::test
