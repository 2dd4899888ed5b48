// The follow cameras: PlayerFollow glides by spherical interpolation and freezes when told;
// CameraFollow looks at its target from behind and above.
#include <gtest/gtest.h>

#include <cmath>

#include "match/CameraFollow.h"
#include "match/PlayerFollow.h"
#include "tests/support/headless.h"

namespace fg::test {
namespace {

// Angle in radians between two directions. Rounding can push the dot product of unit vectors
// slightly past 1, where acos gives NaN, hence the clamp.
float Angle(Vector3 a, Vector3 b) {
    return std::acos(std::clamp(Vector3::Dot(a.Normalized(), b.Normalized()), -1.0f, 1.0f));
}

TEST(PlayerFollowCamera, CoversHalfTheAngleAndHalfTheLengthPerFrame) {
    HeadlessGame game(R"({"objects": [
        {"name": "Target", "position": [0, 0, 0]},
        {"name": "Cam", "position": [0, 0, 10], "components": [{"type": "PlayerFollow", "PlayerTransform": "Target"}]}]})");
    // This frame must run before the target moves, because the offset to keep is taken from the
    // positions at Start.
    game.Frame();                                              // Start: offset (0, 0, 10)
    game.Get("Target").transform().SetPosition({20, 0, -10});  // target point (20, 0, 0)
    Vector3 before = game.Get("Cam").transform().position();
    Vector3 goal{20, 0, 0};
    game.Frame();
    Vector3 after = game.Get("Cam").transform().position();
    // The start (0, 0, 10) and the goal (20, 0, 0) are 90 degrees apart, so the camera must be 45
    // degrees from each. Checking both angles matters: one alone would also allow a point off the
    // arc between them.
    EXPECT_NEAR(Angle(before, after), Angle(before, goal) / 2, 1e-4);
    EXPECT_NEAR(Angle(after, goal), Angle(before, goal) / 2, 1e-4);
    // Lengths 10 and 20 give 15, which puts the camera near (10.6, 0, 10.6).
    EXPECT_NEAR(after.Length(), (before.Length() + goal.Length()) / 2, 1e-4);
    // Not the straight-line midpoint (10, 0, 5).
    EXPECT_GT((after - Vector3{10, 0, 5}).Length(), 1.0f);
}

TEST(PlayerFollowCamera, StaysWhereItIsOnceStopped) {
    HeadlessGame game(R"({"objects": [
        {"name": "Target"},
        {"name": "Cam", "position": [0, 3, -6], "components": [{"type": "PlayerFollow", "PlayerTransform": "Target"}]}]})");
    game.Frame();
    // Set after a normal first frame, so the camera is already following when it is told to stop.
    game.Get<PlayerFollow>("Cam").stopcamera = true;
    game.Get("Target").transform().SetPosition({0, 5, 30});
    game.Frames(10);
    // Compared exactly, without a tolerance: even a small glide over the ten frames has to fail.
    EXPECT_EQ(game.Get("Cam").transform().position(), (Vector3{0, 3, -6}));
}

// The numbers match the next test: 6 is the following distance and half of it, 3, the height above
// the target. Seen from straight above, the view has no horizontal part, so x and z stay on the
// target.
TEST(CameraFollowCamera, StraightAboveItsTargetEndsAboveItAtHalfTheDistance) {
    HeadlessGame game(R"({"objects": [
        {"name": "Target", "position": [2, 0, 3]},
        {"name": "Cam", "position": [2, 10, 3], "components": [{"type": "CameraFollow", "playerObject": "Target"}]}]})");
    game.Frame();
    Transform& cam = game.Get("Cam").transform();
    EXPECT_NEAR(cam.position().x, 2, 1e-5);
    EXPECT_NEAR(cam.position().y, 3, 1e-5);
    EXPECT_NEAR(cam.position().z, 3, 1e-5);
    EXPECT_NEAR(cam.forward().y, -1, 1e-5);
}

TEST(CameraFollowCamera, LooksAtTheTargetAndKeepsHalfTheDistanceAbove) {
    HeadlessGame game(R"({"objects": [
        {"name": "Target", "position": [0, 1, 10]},
        {"name": "Cam", "position": [0, 1, 0], "components": [{"type": "CameraFollow", "playerObject": "Target"}]}]})");
    game.Frame();
    Transform& cam = game.Get("Cam").transform();
    // The view stays level although the camera ends 3 above the target. Aiming from the final
    // place (0, 4, 4) at (0, 1, 10) would give about 0.89 here, so the direction is that of the
    // line from the starting position.
    EXPECT_NEAR(cam.forward().z, 1, 1e-5);
    // 10 - 6: the camera closes in from 10 units to 6.
    EXPECT_NEAR(cam.position().z, 4, 1e-5);
    EXPECT_NEAR(cam.position().y, 4, 1e-5);  // 1 + 6 / 2
}

}  // namespace
}  // namespace fg::test
