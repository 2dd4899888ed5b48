// The game's portrait screen scaled into a window: the largest centred rectangle of the screen's
// aspect, with bars on the other sides. Window points have their origin at the top left and y
// downwards; screen points are the game's pixels with y upwards (platform/math.h).
#pragma once

#include "platform/math.h"

namespace fg {

struct Letterbox {
    float x = 0, y = 0;  // top-left corner of the screen inside the window, window pixels
    float scale = 1;     // window pixels per screen pixel
    float screenWidth = 1080, screenHeight = 1920;

    // Fits a screen of screenW x screenH into a window of windowW x windowH. A window with no
    // area gives scale 0 (nothing visible; ToScreen then maps everything to the origin).
    static Letterbox Fit(float windowW, float windowH, float screenW, float screenH);

    float width() const { return screenWidth * scale; }  // window pixels
    float height() const { return screenHeight * scale; }
    // Window point -> screen point; points on the bars land outside the screen.
    Vector2 ToScreen(Vector2 window) const;
    // Screen point -> window point.
    Vector2 ToWindow(Vector2 screen) const;
    // A screen rectangle (lower-left corner, y up) as a window rectangle (top-left corner, y down).
    Rect ToWindow(const Rect& screen) const;
};

// Where the world is drawn when it fills a window (`windowH` high) taller than the screen, up to
// `tallest` times as high as it is wide: the letterbox's columns, grown above and below it to the
// window's height (at most `tallest` times its width), centred. The screen, its widgets and the
// input keep the letterbox's place and scale. `heightScale` is the world's height over the
// letterbox's (1 when nothing grows: a window as tall as the screen or wider, or `tallest` no
// taller than the screen): the camera's vertical field grows by it, so that the picture keeps
// its framing across.
// The tallest screen filled without bars, height over width: 9:21, the tallest phones sold.
constexpr float kTallestFilled = 21.0f / 9;
struct WorldArea {
    float x = 0, y = 0, width = 0, height = 0;  // window pixels, top-left corner, y downwards
    float heightScale = 1;
};
WorldArea FillTall(const Letterbox& box, float windowH, float tallest);
// The world's area kept clear of the lowest `reserved` pixels of a window `windowH` high (a
// banner along its bottom edge): its bottom raised to them when it reaches lower, the vertical
// field shrunk with the height (heightScale), so that the picture keeps its scale and only loses
// a strip at its top and bottom. Unchanged when it ends above them.
WorldArea KeepClearBelow(WorldArea area, float windowH, float reserved);

}  // namespace fg
