#include "engine/window/screen_edges.h"

#include <algorithm>

namespace fg {

ScreenEdges ScreenEdgesOf(const Letterbox& box, float windowH, float tallest) {
    if (!(box.scale > 0)) return {};
    WorldArea area = FillTall(box, windowH, tallest);
    float above = (box.y - area.y) / box.scale;
    float below = (area.y + area.height - (box.y + box.height())) / box.scale;
    return {std::max(above, 0.0f), std::max(below, 0.0f), box.screenHeight};
}

}  // namespace fg
