// The game's portrait screen in a window: where it sits, and points both ways through it.
#include "engine/render/letterbox.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace fg {
namespace {

struct FitCase {
    const char* what;
    float windowW, windowH;
    float x, y, scale;
};

class LetterboxFit : public ::testing::TestWithParam<FitCase> {};

TEST_P(LetterboxFit, CentresTheScreenAtTheLargestScaleThatFits) {
    const FitCase& c = GetParam();
    Letterbox b = Letterbox::Fit(c.windowW, c.windowH, 1080, 1920);
    EXPECT_FLOAT_EQ(b.scale, c.scale);
    EXPECT_FLOAT_EQ(b.x, c.x);
    EXPECT_FLOAT_EQ(b.y, c.y);
    EXPECT_LE(b.width(), c.windowW + 1e-3f);
    EXPECT_LE(b.height(), c.windowH + 1e-3f);
}

INSTANTIATE_TEST_SUITE_P(
    Windows, LetterboxFit,
    ::testing::Values(FitCase{"same aspect", 540, 960, 0, 0, 0.5f},
                      FitCase{"full size", 1080, 1920, 0, 0, 1},
                      FitCase{"wide: bars left and right", 1920, 1080, 656.25f, 0, 0.5625f},
                      FitCase{"tall: bars above and below", 540, 1200, 0, 120, 0.5f},
                      FitCase{"square", 800, 800, 175, 0, 800.0f / 1920}),
    [](const auto& testInfo) {
        std::string n = testInfo.param.what;
        for (char& ch : n)
            if (!isalnum(static_cast<unsigned char>(ch))) ch = '_';
        return n;
    });

TEST(Letterbox, WindowCornersOfTheScreenAreScreenCornersWithYUp) {
    Letterbox b = Letterbox::Fit(1920, 1080, 1080, 1920);  // bars at the sides
    struct {
        Vector2 window, screen;
    } cases[] = {
        {{b.x, b.y}, {0, 1920}},                           // top left
        {{b.x, b.y + b.height()}, {0, 0}},                 // bottom left
        {{b.x + b.width(), b.y + b.height()}, {1080, 0}},  // bottom right
        {{960, 540}, {540, 960}},                          // centre
        {{0, 540}, {-b.x / b.scale, 960}},                 // on the left bar: off the screen
    };
    for (auto& c : cases) {
        Vector2 s = b.ToScreen(c.window);
        EXPECT_NEAR(s.x, c.screen.x, 1e-3) << c.window.x << "," << c.window.y;
        EXPECT_NEAR(s.y, c.screen.y, 1e-3) << c.window.x << "," << c.window.y;
        Vector2 back = b.ToWindow(s);
        EXPECT_NEAR(back.x, c.window.x, 1e-3);
        EXPECT_NEAR(back.y, c.window.y, 1e-3);
    }
}

TEST(Letterbox, AScreenRectangleBecomesTheWindowRectangleFromItsTopLeft) {
    Letterbox b = Letterbox::Fit(540, 1200, 1080, 1920);  // scale 0.5, 120 px bar on top
    Rect r = b.ToWindow(Rect{90, 540, 900, 860});         // the level-complete panel
    EXPECT_FLOAT_EQ(r.x, 45);
    EXPECT_FLOAT_EQ(r.y, 120 + (1920 - 1400) * 0.5f);
    EXPECT_FLOAT_EQ(r.width, 450);
    EXPECT_FLOAT_EQ(r.height, 430);
}

TEST(Letterbox, AWindowWithNoAreaShowsNothing) {
    for (auto [w, h] : {std::pair{0.0f, 960.0f}, {540.0f, 0.0f}, {-5.0f, -5.0f}}) {
        Letterbox b = Letterbox::Fit(w, h, 1080, 1920);
        EXPECT_EQ(b.scale, 0);
        EXPECT_EQ(b.ToScreen({10, 10}), (Vector2{0, 0}));
    }
}

// The world fills a window taller than the screen up to the tallest phone (9:21), above and
// below the letterbox, which the widgets and input keep; wider windows keep their side bars.
TEST(Letterbox, TheWorldFillsTallWindowsUpToTheTallestAndNoWider) {
    struct Case {
        const char* what;
        float windowW, windowH;
        float y, height, heightScale;
    };
    constexpr float kTallest = kTallestFilled;
    for (const Case& c : {
             Case{"the screen's own shape", 540, 960, 0, 960, 1},
             Case{"9:19.5, a 390 x 844 phone", 390, 844, 0, 844, 844 / (390 * 16.0f / 9)},
             Case{"9:21 exactly", 360, 840, 0, 840, 840 / 640.0f},
             Case{"taller than 9:21: bars beyond it", 360, 900, 30, 840, 840 / 640.0f},
             Case{"wide: side bars kept", 1920, 1080, 0, 1080, 1},
         }) {
        SCOPED_TRACE(c.what);
        Letterbox box = Letterbox::Fit(c.windowW, c.windowH, 1080, 1920);
        WorldArea area = FillTall(box, c.windowH, kTallest);
        EXPECT_FLOAT_EQ(area.x, box.x);
        EXPECT_FLOAT_EQ(area.width, box.width());
        EXPECT_NEAR(area.y, c.y, 1e-3);
        EXPECT_NEAR(area.height, c.height, 1e-3);
        EXPECT_NEAR(area.heightScale, c.heightScale, 1e-5);
    }
    Letterbox phone = Letterbox::Fit(390, 844, 1080, 1920);
    EXPECT_FLOAT_EQ(FillTall(phone, 844, 0).heightScale, 1) << "0: no filling";
}

// A banner along the window's bottom: the world ends above it, at the same scale (the vertical
// field shrinks with the height), and is untouched where it already ends above the banner.
TEST(Letterbox, TheWorldEndsAboveABannerAlongTheBottom) {
    struct Case {
        const char* what;
        float windowW, windowH, banner;
        float height, heightScale;
    };
    for (const Case& c : {
             Case{"no banner", 540, 960, 0, 960, 1},
             Case{"9:16: the world shortened", 540, 960, 150, 810, 810 / 960.0f},
             Case{"9:19.5: into the world below the screen", 390, 844, 54.2f, 789.8f,
                  789.8f / (390 * 16.0f / 9)},
             Case{"taller than 9:21: the bar below the world is room enough", 360, 900, 30, 840,
                  840 / 640.0f},
             Case{"a banner taller than the window", 540, 960, 2000, 0, 0},
         }) {
        SCOPED_TRACE(c.what);
        Letterbox box = Letterbox::Fit(c.windowW, c.windowH, 1080, 1920);
        WorldArea filled = FillTall(box, c.windowH, kTallestFilled);
        WorldArea area = KeepClearBelow(filled, c.windowH, c.banner);
        EXPECT_FLOAT_EQ(area.y, filled.y) << "the top stays";
        EXPECT_NEAR(area.height, c.height, 1e-3);
        EXPECT_NEAR(area.heightScale, c.heightScale, 1e-5);
        EXPECT_LE(area.y + area.height, std::max(c.windowH - c.banner, area.y) + 1e-3f)
            << "clear of the banner";
    }
}

}  // namespace
}  // namespace fg
