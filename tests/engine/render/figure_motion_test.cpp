// The drawn motion of a footballer: planted feet that do not slide at any running speed, the
// tackle and the dive reaching their poses in their time, blends without jumps, a ragdoll
// taken up as it is.
#include "engine/render/figure_motion.h"

#include <gtest/gtest.h>

#include <cmath>

namespace fg::test {
namespace {

constexpr float kDt = 1.0f / 60;

Vector3 Ankle(const FigureRig& rig, const RigPose& pose, int shin) {
    const BoneFrame& f = pose[std::size_t(shin)];
    return f.position + f.rotation * (rig.end[std::size_t(shin)] - rig.joint[std::size_t(shin)]);
}

// He runs along +z at a steady speed for three seconds; while a boot is on the ground (its
// ankle no higher than at rest) its place in the world moves by at most a few centimetres.
TEST(FigureMotion, RunningFeetStayPlantedWhileTheyCarryHim) {
    FigureRig rig = FigureRig::Standard();
    for (float speed : {1.0f, 2.5f, 3.5f, 5.0f}) {
        MotionInput in;
        in.dt = kDt;
        in.run = true;
        in.velocity = {0, 0, speed};
        float worst = 0;
        int plantedFrames = 0;
        for (int shin : {kLeftShin, kRightShin}) {
            FigureMotion m(rig, 1);
            bool planted = false;
            Vector3 spot;
            for (int i = 0; i < 180; ++i) {
                in.time = float(i) * kDt;
                const RigPose& pose = m.Step(in);
                if (i < 30) continue;  // the blend from standing
                Vector3 world = Ankle(rig, pose, shin) + Vector3{0, 0, speed * float(i) * kDt};
                bool down = world.y <= rig.end[std::size_t(shin)].y + 0.005f;
                if (down && !planted) spot = world;
                if (down) {
                    worst = std::max(worst, Vector3::Distance(world, spot));
                    ++plantedFrames;
                }
                planted = down;
            }
        }
        EXPECT_LT(worst, 0.03f) << speed << " m/s";
        EXPECT_GT(plantedFrames, 60) << speed << " m/s: the feet touch the ground";
    }
}

TEST(FigureMotion, TheTackleSlidesDownWithTheLeadingLegForward) {
    FigureRig rig = FigureRig::Standard();
    FigureMotion motion(rig, 1);
    MotionInput in;
    in.dt = kDt;
    in.tackle = true;
    RigPose pose;
    for (int i = 0; i < 24; ++i) pose = motion.Step(in);  // 0.4 s
    EXPECT_EQ(motion.state(), FigureMotion::State::Tackle);
    EXPECT_LT(pose[kPelvis].position.y, 0.5f);
    Vector3 lead = Ankle(rig, pose, kRightShin), tucked = Ankle(rig, pose, kLeftShin);
    EXPECT_GT(lead.z, 0.8f) << "stretched out towards where he faces";
    EXPECT_LT(tucked.z, lead.z - 0.5f);
}

// The dive lasts the rules' half second: by then he lies on his side, across to the side the
// ball is on, or with the ball straight ahead (or none) to his `diveSide`, his arms over his
// head.
TEST(FigureMotion, TheDiveLandsOnTheSideHeDivesTo) {
    FigureRig rig = FigureRig::Standard();
    struct Case {
        bool ball;
        float ballX, diveSide, side;
    } cases[] = {{true, 2, -1, 1}, {true, -2, 1, -1}, {true, 0, -1, -1}, {false, 2, 1, 1}};
    for (const Case& c : cases) {
        float side = c.side;
        FigureMotion motion(rig, 1);
        MotionInput in;
        in.dt = kDt;
        in.dive = true;
        in.diveSide = c.diveSide;
        in.hasBall = c.ball;
        in.ball = {c.ballX, 1, 3};
        RigPose pose;
        for (int i = 0; i < 30; ++i) pose = motion.Step(in);  // 0.5 s
        Vector3 up = pose[kPelvis].rotation * Vector3{0, 1, 0};
        EXPECT_GT(up.x * side, 0.95f) << side << ": turned on his side";
        EXPECT_LT(pose[kPelvis].position.y, 0.35f) << side;
        EXPECT_LT(pose[kPelvis].position.x * side, -0.5f) << side << ": his hands at his root";
        for (int arm : {kLeftArm, kRightArm}) {
            const BoneFrame& a = pose[std::size_t(arm)];
            Vector3 hand =
                a.position + a.rotation * (rig.end[std::size_t(arm)] - rig.joint[std::size_t(arm)]);
            EXPECT_GT(hand.x * side, pose[kHead].position.x * side) << side << ": reaching out";
            EXPECT_NEAR(hand.x * side, 0, 0.4f) << side << ": where the rules carry him";
        }
    }
}

// From a run into a tackle, a dive or a ragdoll, the pose eases out of the run: the first frame
// after the change moves no bone by more than the run itself would (under 0.1 m), where a cut would
// move the ragdoll's bones by a metre; once blended, a ragdoll is drawn as its bones are.
TEST(FigureMotion, StatesBlendWithoutJumps) {
    FigureRig rig = FigureRig::Standard();
    RigPose fallen;
    for (int b = 0; b < kRigBoneCount; ++b)
        fallen[std::size_t(b)] = {rig.joint[std::size_t(b)] * 0.3f + Vector3{0.5f, 0, 0.2f},
                                  Quaternion::AngleAxis(80, {0, 0, 1})};
    struct Case {
        const char* what;
        void (*set)(MotionInput&);
    } cases[] = {
        {"tackle", [](MotionInput& in) { in.tackle = true; }},
        {"dive", [](MotionInput& in) { in.dive = true; }},
        {"ragdoll", [](MotionInput& in) { in.ragdoll = true; }},
    };
    for (const Case& c : cases) {
        FigureMotion motion(rig, 1);
        MotionInput in;
        in.dt = kDt;
        in.run = true;
        in.velocity = {0, 0, 3.5f};
        in.bones = fallen;
        RigPose last;
        for (int i = 0; i < 40; ++i) last = motion.Step(in);
        c.set(in);
        float first = 0;
        for (int i = 0; i < 40; ++i) {
            const RigPose& pose = motion.Step(in);
            for (int b = 0; b < kRigBoneCount && i == 0; ++b)
                first = std::max(first, Vector3::Distance(pose[std::size_t(b)].position,
                                                          last[std::size_t(b)].position));
            last = pose;
        }
        EXPECT_LT(first, 0.1f) << c.what;
        if (motion.state() != FigureMotion::State::Ragdoll) continue;
        for (int b = 0; b < kRigBoneCount; ++b) {
            EXPECT_LT(
                Vector3::Distance(last[std::size_t(b)].position, fallen[std::size_t(b)].position),
                1e-4f)
                << "the ragdoll's bones, once blended";
        }
    }
}

}  // namespace
}  // namespace fg::test
