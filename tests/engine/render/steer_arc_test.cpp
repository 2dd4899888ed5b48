// The steer drawn during a long press: nothing for a flick's press, a ring and an arc after the
// wait pointing where the pointer's travel pushes the ball, bending the ball's own way, and a
// fade once the finger lifts.
#include "engine/render/steer_arc.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "tests/support/trail_vertices.h"

namespace fg::test {
namespace {

constexpr float kDt = 1.0f / 60;
// Two triangles for each of 24 pieces of the ring. The ring comes first in the output, so the
// arc's vertices begin at this index.
constexpr std::size_t kRingVertices = 24 * 6;

// Drives one press frame by frame. The arc and the clock live on between calls, so Hold and Frame
// calls in a row continue the same press, and a test may change the ball, its velocity or the time
// scale in between.
struct SteerRun {
    SteerArc arc;
    Vector3 ball{2, 0.25f, 5};
    Vector3 velocity;
    float time = 0, timeScale = 1;

    // One frame; returns its triangles.
    std::vector<TrailVertex> Frame(bool held, Vector2 travel = {}) {
        SteerFrame f;
        f.time = time += kDt;
        f.dt = kDt;
        f.timeScale = timeScale;
        f.held = held;
        f.travel = travel;
        f.ball = &ball;
        f.ballVelocity = velocity;
        std::vector<TrailVertex> out;
        arc.Build(f, out);
        return out;
    }
    std::vector<TrailVertex> Hold(float seconds, Vector2 travel = {}) {
        std::vector<TrailVertex> out;
        // The small margin keeps float rounding from adding a frame: 0.5 s is 30 steps, not 31.
        // Only the last frame's triangles are returned.
        for (float t = 0; t < seconds - 1e-4f; t += kDt) out = Frame(true, travel);
        return out;
    }
};

// The arrow's tip, relative to the ball over the ground: the last vertex of an arc.
Vector3 Tip(const std::vector<TrailVertex>& out, Vector3 ball) {
    // The list must not be empty, and if it holds the ring alone this is a vertex of the ring, not
    // a tip.
    const float* p = out.back().position;
    return {p[0] - ball.x, 0, p[2] - ball.z};
}

TEST(SteerArc, AFlicksPressShowsNothingAndOneHeldJustPastTheWaitOnlyAFaintArc) {
    SteerRun run;
    EXPECT_TRUE(run.Hold(SteerArc::kWaitSeconds - 0.03f, {1, 0}).empty()) << "within the wait";
    EXPECT_TRUE(run.Frame(false).empty()) << "released before the wait: no fade either";
    SteerRun flick, press;
    // About 3 frames past the wait against 30: the arc comes in gradually, so a flick that lasts
    // slightly too long hardly shows it.
    float faint = MaxAlpha(flick.Hold(SteerArc::kWaitSeconds + 0.05f, {1, 0}));
    float full = MaxAlpha(press.Hold(SteerArc::kWaitSeconds + 0.5f, {1, 0}));
    EXPECT_GT(faint, 0);
    EXPECT_LT(faint, 0.5f * full);
}

TEST(SteerArc, AfterTheWaitTheArcPointsWhereThePointersTravelPushesTheBall) {
    struct Case {
        const char* what;
        Vector2 travel;
        Vector3 way;  // over the ground
    } cases[] = {
        {"sideways to the right: +x", {1, 0}, {1, 0, 0}},
        {"sideways to the left: -x", {-0.5f, 0}, {-1, 0, 0}},
        {"upwards: forwards, +z", {0, 1}, {0, 0, 1}},
        {"downwards: back, -z", {0, -1}, {0, 0, -1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SteerRun run;
        std::vector<TrailVertex> out = run.Hold(0.6f, c.travel);
        ASSERT_GT(out.size(), kRingVertices) << "the ring and an arc";
        Vector3 tip = Tip(out, run.ball);
        // A dot product of 0.99 allows about 8 degrees off the expected way. Travel to the right
        // maps to +x and travel up the screen to +z.
        EXPECT_GT(Vector3::Dot(tip.Normalized(), c.way), 0.99f);
        EXPECT_LE(tip.Length(), SteerArc::kMaxArcLength + SteerArc::kArcSeconds);
        for (const TrailVertex& v : out) EXPECT_NEAR(v.position[1], 0.03f, 1e-4f) << "on the pitch";
    }
}

TEST(SteerArc, AStrongerPushDrawsALongerArcAndAStillFingerOnABallAtRestOnlyTheRing) {
    SteerRun weak, strong, still;
    float weakLength = Tip(weak.Hold(0.6f, {0.2f, 0}), weak.ball).Length();
    float strongLength = Tip(strong.Hold(0.6f, {0.8f, 0}), strong.ball).Length();
    EXPECT_GT(strongLength, 2 * weakLength);
    // With neither travel nor velocity the arc is left out altogether, so the count is exactly
    // that of the ring.
    EXPECT_EQ(still.Hold(0.6f).size(), kRingVertices);
}

TEST(SteerArc, TheArcBendsFromTheBallsOwnWayTowardsThePush) {
    SteerRun run;
    run.velocity = {0, 0, 8};
    std::vector<TrailVertex> out = run.Hold(0.6f, {1, 0});
    Vector3 tip = Tip(out, run.ball);
    EXPECT_GT(tip.z, 2) << "onwards with the ball";
    EXPECT_GT(tip.x, 0.5f) << "bent to the push's side";
    // The first segment leaves along the ball's velocity: its far edge barely sideways.
    const float* first = out[kRingVertices + 2].position;
    EXPECT_LT(std::abs(first[0] - run.ball.x), 0.2f);
}

TEST(SteerArc, OnReleaseItFadesOutWhereItWas) {
    SteerRun run;
    std::vector<TrailVertex> held = run.Hold(0.5f, {0.5f, 0.5f});
    // The ball jumps 7 m in x. A fade that still followed the ball would jump with it and miss the
    // position check below.
    run.ball = {9, 0.25f, 9};  // the release's kick takes the ball away
    float last = MaxAlpha(held);
    int frames = 0;
    for (std::vector<TrailVertex> out = run.Frame(false); !out.empty(); out = run.Frame(false)) {
        ++frames;
        ASSERT_EQ(out.size(), held.size());
        EXPECT_FLOAT_EQ(out.back().position[0], held.back().position[0]) << "it stays";
        // The first frame after the lift may still have the full strength, so the fall is required
        // only from the second one.
        if (frames > 1) {
            EXPECT_LT(MaxAlpha(out), last) << "fading";
        }
        last = MaxAlpha(out);
        // This also bounds the loop: a fade that never ended would otherwise keep the test running
        // for ever, while a failed ASSERT leaves the function.
        ASSERT_LE(float(frames) * kDt, SteerArc::kFadeSeconds + kDt) << "faded in time";
    }
    EXPECT_GE(float(frames) * kDt, SteerArc::kFadeSeconds - kDt);
    EXPECT_TRUE(run.Frame(false).empty()) << "and stays gone";
}

TEST(SteerArc, InSlowMotionTheWaitLastsLongerAsTheRulesCountSteps) {
    SteerRun run;
    run.timeScale = 0.5f;
    // At half speed 1.5 waits count as 0.75. The same press then goes on for 0.6 more, and 2.1 x
    // 0.5 = 1.05 waits is just enough to show the steer.
    EXPECT_TRUE(run.Hold(1.5f * SteerArc::kWaitSeconds).empty());
    EXPECT_FALSE(run.Hold(0.6f * SteerArc::kWaitSeconds).empty());
    SteerRun paused;
    paused.timeScale = 0;
    EXPECT_TRUE(paused.Hold(1).empty()) << "a paused game never steers";
}

}  // namespace
}  // namespace fg::test
