// Pictures the game draws itself from shapes, named in an Image's sprite by a leading '@'
// (`"sprite": "@star"`), so that no picture file is needed for them. The window host fills the
// shape in the image's tint; the headless host has nothing to draw.
#pragma once

#include <optional>
#include <string_view>
#include <vector>

#include "platform/math.h"

namespace fg {

// A filled shape as a fan of triangles from `centre` through `outline`, closed, in the unit
// square (0..1, y up) of the image's rectangle.
struct DrawnSprite {
    Vector2 centre;
    std::vector<Vector2> outline;
};

// "@star": a five-pointed star, point upwards. Null for any other name.
std::optional<DrawnSprite> FindDrawnSprite(std::string_view sprite);

// A point of the unit square placed in `rect` (screen pixels, y up).
Vector2 PlaceInRect(Vector2 unit, const Rect& rect);

}  // namespace fg
