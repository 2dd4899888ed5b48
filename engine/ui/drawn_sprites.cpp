#include "engine/ui/drawn_sprites.h"

#include <cmath>
#include <numbers>

namespace fg {

namespace {
constexpr int kStarPoints = 5;
constexpr float kStarInnerRadius = 0.2f;  // of the unit square; the points reach 0.5
constexpr float kStarOuterRadius = 0.5f;

DrawnSprite Star() {
    // The ten corners, alternating point and notch, from the top point anticlockwise. The star
    // is star-shaped about its centre, so the fan from the centre covers it exactly.
    DrawnSprite star{{0.5f, 0.5f}, {}};
    for (int i = 0; i < 2 * kStarPoints; ++i) {
        float angle =
            float(std::numbers::pi) / 2 + float(i) * float(std::numbers::pi) / kStarPoints;
        float radius = i % 2 == 0 ? kStarOuterRadius : kStarInnerRadius;
        star.outline.push_back({0.5f + radius * std::cos(angle), 0.5f + radius * std::sin(angle)});
    }
    return star;
}
}  // namespace

std::optional<DrawnSprite> FindDrawnSprite(std::string_view sprite) {
    if (sprite == "@star") return Star();
    return std::nullopt;
}

Vector2 PlaceInRect(Vector2 unit, const Rect& rect) {
    return {rect.x + unit.x * rect.width, rect.y + unit.y * rect.height};
}

}  // namespace fg
