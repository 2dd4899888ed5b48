// How far a portrait window shows beyond the 1080 x 1920 screen, above and below: what the world
// fills (up to 9:21), and no more.
#include "engine/window/screen_edges.h"

#include <gtest/gtest.h>

namespace fg {
namespace {

struct EdgesCase {
    const char* what;
    float windowW, windowH;
    float above, below;  // screen pixels
};

TEST(ScreenEdges, ReachAsFarAsTheWorldFills) {
    const EdgesCase cases[] = {
        {"the screen's shape", 1080, 1920, 0, 0},
        {"9:19.5", 1080, 2340, 210, 210},
        {"9:21", 1080, 2520, 300, 300},
        {"taller than 9:21: bars beyond", 1080, 2800, 300, 300},
        {"a phone page at 390 x 844", 390, 844, (1080.0f * 844 / 390 - 1920) / 2,
         (1080.0f * 844 / 390 - 1920) / 2},
        {"landscape: bars at the sides", 1920, 1080, 0, 0},
        {"no area", 0, 0, 0, 0},
    };
    for (const EdgesCase& c : cases) {
        Letterbox box = Letterbox::Fit(c.windowW, c.windowH, 1080, 1920);
        ScreenEdges edges = ScreenEdgesOf(box, c.windowH, kTallestFilled);
        EXPECT_NEAR(edges.above, c.above, 0.5f) << c.what;
        EXPECT_NEAR(edges.below, c.below, 0.5f) << c.what;
    }
}

TEST(ScreenEdges, NoneWhenTheWindowKeepsItsBars) {
    Letterbox box = Letterbox::Fit(1080, 2520, 1080, 1920);
    ScreenEdges edges = ScreenEdgesOf(box, 2520, 0);
    EXPECT_EQ(edges.above, 0);
    EXPECT_EQ(edges.below, 0);
}

}  // namespace
}  // namespace fg
