#include "engine/render/letterbox.h"

#include <algorithm>

namespace fg {

Letterbox Letterbox::Fit(float windowW, float windowH, float screenW, float screenH) {
    Letterbox b;
    b.screenWidth = screenW;
    b.screenHeight = screenH;
    if (windowW <= 0 || windowH <= 0 || screenW <= 0 || screenH <= 0) {
        b.scale = 0;
        return b;
    }
    b.scale = std::min(windowW / screenW, windowH / screenH);
    b.x = (windowW - screenW * b.scale) / 2;
    b.y = (windowH - screenH * b.scale) / 2;
    return b;
}

Vector2 Letterbox::ToScreen(Vector2 w) const {
    if (scale <= 0) return {};
    return {(w.x - x) / scale, screenHeight - (w.y - y) / scale};
}

Vector2 Letterbox::ToWindow(Vector2 s) const {
    return {x + s.x * scale, y + (screenHeight - s.y) * scale};
}

Rect Letterbox::ToWindow(const Rect& r) const {
    Vector2 topLeft = ToWindow(Vector2{r.x, r.y + r.height});
    return {topLeft.x, topLeft.y, r.width * scale, r.height * scale};
}

WorldArea FillTall(const Letterbox& box, float windowH, float tallest) {
    WorldArea area{box.x, box.y, box.width(), box.height(), 1};
    if (box.scale <= 0) return area;
    float height = std::min(windowH, box.width() * tallest);
    if (height <= area.height) return area;
    area.height = height;
    area.y = (windowH - height) / 2;
    area.heightScale = height / box.height();
    return area;
}

WorldArea KeepClearBelow(WorldArea area, float windowH, float reserved) {
    float floor = windowH - reserved;
    if (reserved <= 0 || area.y + area.height <= floor || area.height <= 0) return area;
    float height = std::max(floor - area.y, 0.0f);
    area.heightScale *= height / area.height;
    area.height = height;
    return area;
}

}  // namespace fg
