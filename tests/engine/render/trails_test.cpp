// The flick you can see: the finger's stroke lies on the pitch under it and fades; the ball's
// ribbon follows its speed, nothing at rest.
#include "engine/render/trails.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "engine/render/draw_list.h"
#include "tests/support/trail_vertices.h"

namespace fg::test {
namespace {

constexpr float kDt = 1.0f / 60;

// Looking straight down from 10 m over the origin: the screen's centre is the origin, its
// top edge is tan(30 degrees) x 10 m ahead.
SceneCamera Above() {
    SceneCamera cam;
    cam.position = {0, 10, 0};
    cam.forward = Vector3{0, -1, 1e-4f}.Normalized();
    cam.fovY = 60;
    return cam;
}

TEST(Trails, TheFingersStrokeLiesOnThePitchUnderItAndFades) {
    TrailBuilder trails;
    std::vector<TrailVertex> out;
    SceneCamera cam = Above();
    float t = 0;
    for (float y : {960.0f, 1100.0f, 1300.0f}) {  // up the screen from its middle
        Vector2 finger{540, y};
        out.clear();
        trails.Build(cam, 0, t += kDt, &finger, nullptr, 0, out);
    }
    ASSERT_FALSE(out.empty());
    float nearest = 1e9f, farthest = -1e9f;
    for (const TrailVertex& v : out) {
        EXPECT_NEAR(v.position[1], 0.02f, 1e-3f) << "just above the pitch";
        nearest = std::min(nearest, v.position[2]);
        farthest = std::max(farthest, v.position[2]);
    }
    EXPECT_NEAR(nearest, 0, 0.01f) << "from the point under the screen's centre";
    EXPECT_GT(farthest, 1) << "on towards the top of the screen";
    float fresh = MaxAlpha(out);
    for (int i = 0; i < 15; ++i) {
        out.clear();
        trails.Build(cam, 0, t += kDt, nullptr, nullptr, 0, out);
    }
    EXPECT_LT(MaxAlpha(out), fresh * 0.7f) << "fading once the finger lifts";
    out.clear();
    trails.Build(cam, 0, t += TrailBuilder::kFingerSeconds, nullptr, nullptr, 0, out);
    EXPECT_TRUE(out.empty()) << "gone";
}

TEST(Trails, TheBallsRibbonFollowsItsSpeed) {
    struct Case {
        float speed;
        bool shown;
    } cases[] = {
        {0, false}, {TrailBuilder::kFullSpeed / 2, true}, {TrailBuilder::kFullSpeed, true}};
    float alphas[3] = {};
    for (int c = 0; c < 3; ++c) {
        TrailBuilder trails;
        std::vector<TrailVertex> out;
        Vector3 ball{0, 1, 0};
        for (int i = 0; i < 10; ++i) {
            ball.z += cases[c].speed * kDt + 1e-3f;  // at rest it creeps, as a ball settling
            out.clear();
            trails.Build(Above(), 0, float(i) * kDt, nullptr, &ball, cases[c].speed, out);
        }
        EXPECT_EQ(!out.empty(), cases[c].shown) << cases[c].speed;
        alphas[c] = MaxAlpha(out);
    }
    EXPECT_GT(alphas[2], alphas[1]);
}

}  // namespace
}  // namespace fg::test
