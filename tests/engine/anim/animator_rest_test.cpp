// An animator standing idle leaves its bones as they are: no write reaches them (so physics and
// the other readers of the rig have nothing to take up), and a pose ended comes back to rest.
#include <gtest/gtest.h>

#include "platform/anim.h"
#include "tests/support/headless.h"

namespace fg::test {
namespace {

// Builds a game from one small rig, steps it frame by frame and compares what its transforms
// report: a bone's version counter tells whether anything reached it, and local rotations give the
// pose. Each test runs one frame before taking its baseline, so whatever the first frame settles
// is not counted as a change. Pelvis and LeftThigh are given turned in the scene, so a pose that
// came back to no rotation instead of the rig's own would be noticed.
const char* kRig =
    R"({"objects": [{"name": "Man", "components": [{"type": "Animator"}], "children": [
    {"name": "Pelvis", "position": [0, 1, 0], "rotation": [0, 10, 0], "children": [
        {"name": "Torso", "position": [0, 0.3, 0], "children": [
            {"name": "Head", "position": [0, 0.5, 0]},
            {"name": "LeftArm", "position": [-0.25, 0.4, 0]}, {"name": "RightArm", "position": [0.25, 0.4, 0]}]},
        {"name": "LeftThigh", "position": [-0.1, 0, 0], "rotation": [5, 0, 0],
         "children": [{"name": "LeftShin", "position": [0, -0.45, 0]}]},
        {"name": "RightThigh", "position": [0.1, 0, 0], "children": [{"name": "RightShin", "position": [0, -0.45, 0],
            "children": [{"name": "Foot", "position": [0, -0.45, 0]}]}]}]}]}]})";

// The order matters: the rest rotations are stored by position in this list, and index 5 has to
// stay LeftThigh.
const char* kBones[] = {"Pelvis",    "Torso",    "Head",       "LeftArm",  "RightArm",
                        "LeftThigh", "LeftShin", "RightThigh", "RightShin"};

HeadlessGame Rig() {
    return HeadlessGame(kRig);
}

TEST(AnimatorRest, AnIdleRigIsNeverWritten) {
    HeadlessGame game = Rig();
    game.Frame();
    // Foot hangs below Pelvis, RightThigh and RightShin, and its version changes on every frame of
    // a run, so an equal version after 30 frames means that nothing along that chain moved.
    std::uint64_t foot = game.Get("Foot").transform().version();
    Quaternion thigh = game.Get("LeftThigh").transform().localRotation();
    game.Frames(30);
    EXPECT_EQ(game.Get("Foot").transform().version(), foot);
    EXPECT_EQ(game.Get("LeftThigh").transform().localRotation(), thigh);
}

TEST(AnimatorRest, AnEndedRunComesBackToTheRestPose) {
    HeadlessGame game = Rig();
    game.Frame();
    std::vector<Quaternion> rest;
    for (const char* bone : kBones) rest.push_back(game.Get(bone).transform().localRotation());
    auto& animator = game.Get<Animator>("Man");
    animator.SetBool("Run", true);
    game.Frames(13);
    // Shows that the run had really posed the leg; otherwise the return to rest would pass on a
    // rig that never moved.
    EXPECT_NE(game.Get("LeftThigh").transform().localRotation(), rest[5]);
    animator.SetBool("Run", false);
    game.Frame();
    for (std::size_t b = 0; b < rest.size(); ++b)
        EXPECT_EQ(game.Get(kBones[b]).transform().localRotation(), rest[b]) << kBones[b];
}

TEST(AnimatorRest, ARunningRigMovesEveryFrame) {
    HeadlessGame game = Rig();
    game.Get<Animator>("Man").SetBool("Run", true);
    game.Frame();
    for (int i = 0; i < 20; ++i) {
        // Read again on each pass, so a single frame without movement fails, which one comparison
        // with the start would miss.
        std::uint64_t foot = game.Get("Foot").transform().version();
        game.Frame();
        EXPECT_NE(game.Get("Foot").transform().version(), foot) << "frame " << i;
    }
}

}  // namespace
}  // namespace fg::test
