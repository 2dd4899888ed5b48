// Removing bodies between steps leaves nothing behind that points at them: a fast continuous
// ball near the ground has predictive contacts in flight when it goes. (The sanitizer builds
// catch a dangling contact; every build checks the world goes on.)
#include <gtest/gtest.h>

#include "platform/physics.h"
#include "tests/support/headless.h"

namespace fg::test {
namespace {

const char* kScene = R"({"objects": [
    {"name": "Ground", "components": [{"type": "PlaneCollider"}]},
    {"name": "Box", "position": [3, 0.5, 0], "components": [{"type": "BoxCollider"}]},
    {"name": "Ball", "position": [0, 0.3, 0], "components": [
        {"type": "Rigidbody", "mass": 1, "continuous": true}, {"type": "SphereCollider", "radius": 0.25}]},
    {"name": "Other", "position": [-3, 0.3, 0], "components": [
        {"type": "Rigidbody", "mass": 1, "continuous": true}, {"type": "SphereCollider", "radius": 0.25}]}]})";

TEST(BodyRemoval, AFastContinuousBallRemovedBetweenStepsLeavesTheWorldSound) {
    HeadlessGame game(kScene);
    game.Get<Rigidbody>("Ball").SetVelocity({40, -30, 0});
    game.Get<Rigidbody>("Other").SetVelocity({-40, -30, 0});
    game.Frame();
    game.world().Destroy(game.Get("Ball"));
    game.Frame();  // the ball goes at the end of this frame, with contacts made in its step
    game.world().Destroy(game.Get("Ground"));  // walks the contacts of the ground
    game.Frames(3);
    game.world().Destroy(game.Get("Box"));
    game.Frames(30);
    EXPECT_FALSE(game.Exists("Ball"));
    EXPECT_LT(game.Get("Other").transform().position().y, 0.0f);  // falls on, with no ground
}

}  // namespace
}  // namespace fg::test
