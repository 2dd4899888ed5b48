// The animator poses its rig from its parameters, traces their changes, and freezes when off.
#include <gtest/gtest.h>

#include "platform/anim.h"
#include "tests/support/headless.h"

namespace fg::test {
namespace {

// Sets an animator's parameters by name, runs frames, and judges the pose from outside, by where
// Foot ends up in the world or how LeftThigh is turned. The rig stands unrotated, so its first
// frame gives the rest position the swings are measured from. The trace test runs no frames at
// all: parameter changes and switching are recorded at the call itself.
const char* kRig =
    R"({"objects": [{"name": "Man", "components": [{"type": "Animator"}], "children": [
    {"name": "Pelvis", "position": [0, 1, 0], "children": [
        {"name": "Torso", "position": [0, 0.3, 0], "children": [
            {"name": "Head", "position": [0, 0.5, 0]},
            {"name": "LeftArm", "position": [-0.25, 0.4, 0]}, {"name": "RightArm", "position": [0.25, 0.4, 0]}]},
        {"name": "LeftThigh", "position": [-0.1, 0, 0], "children": [{"name": "LeftShin", "position": [0, -0.45, 0]}]},
        {"name": "RightThigh", "position": [0.1, 0, 0], "children": [{"name": "RightShin", "position": [0, -0.45, 0],
            "children": [{"name": "Foot", "position": [0, -0.45, 0]}]}]}]}]}]})";

GameSetup Rig() {
    GameSetup s;
    s.scenes = {{"rig.json", kRig}};
    // Turns on the trace channel whose lines the last test reads back through traces().
    s.trace = "anim";
    return s;
}

TEST(AnimatorPose, TheRunCycleSwingsTheLegsAndTheTackleReachesForward) {
    HeadlessGame game(Rig());
    auto& animator = game.Get<Animator>("Man");
    game.Frame();
    Vector3 rest = game.Get("Foot").transform().position();
    animator.SetBool("Run", true);
    float maxSwing = 0;
    for (int i = 0; i < 30; ++i) {
        game.Frame();
        // The largest distance over 30 frames is kept because a swinging leg also passes through
        // its rest position, so one sampled frame could show hardly any offset. The sign is
        // dropped since the foot goes both ways.
        maxSwing =
            std::max(maxSwing, std::fabs(game.Get("Foot").transform().position().z - rest.z));
    }
    EXPECT_GT(maxSwing, 0.2f);
    // Run is cleared first, so the offset measured next belongs to the tackle. That check keeps
    // its sign: a leg swung backwards must not pass.
    animator.SetBool("Run", false);
    animator.SetBool("soccer", true);
    game.Frames(20);
    EXPECT_GT(game.Get("Foot").transform().position().z, rest.z + 0.5f);  // the leg swings forward
}

TEST(AnimatorPose, ADisabledAnimatorFreezesThePose) {
    HeadlessGame game(Rig());
    auto& animator = game.Get<Animator>("Man");
    animator.SetBool("Run", true);
    game.Frames(7);
    animator.SetEnabled(false);
    Quaternion frozen = game.Get("LeftThigh").transform().localRotation();
    game.Frames(10);
    EXPECT_EQ(game.Get("LeftThigh").transform().localRotation(), frozen);
    // LeftThigh has no rotation in the scene, so this proves that the freeze caught a running pose
    // and not an untouched bone.
    EXPECT_NE(frozen, Quaternion{});
}

TEST(AnimatorPose, ParameterChangesAndSwitchingAreTraced) {
    HeadlessGame game(Rig());
    auto& animator = game.Get<Animator>("Man");
    animator.SetBool("Run", true);
    animator.SetBool("Run", true);  // no change, no line
    animator.SetBool("soccer", true);
    animator.SetEnabled(false);
    // The enabled line comes from loading the scene, before the test touches the animator.
    EXPECT_EQ(game.traces(),
              (std::vector<std::string>{"anim Man enabled", "anim Man Run true",
                                        "anim Man soccer true", "anim Man disabled"}));
    // Neither setting another parameter nor disabling the animator clears Run, and a parameter
    // that was never set reads as false.
    EXPECT_TRUE(animator.GetBool("Run"));
    EXPECT_FALSE(animator.GetBool("goalkeeper"));
}

}  // namespace
}  // namespace fg::test
