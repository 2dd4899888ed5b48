/*
 * Draws laid-out device items with Dear ImGui, converting their rectangles from screen pixels to
 * window pixels through the letterbox. PaintDevice then shifts edge-bound layers, stretches
 * full-height items to the window and draws each fill before its text. FontTextMeasure gives the
 * layout text widths from the same kind of font call.
 */
#include "engine/window/device_painter.h"

#include <imgui.h>

#include <algorithm>
#include <cfloat>

namespace fg {

namespace {

ImU32 Colour(const Color& c) {
    // Rounds to the nearest step, so 0.5 gives 128; the clamp keeps a channel within the eight
    // bits IM_COL32 packs.
    auto byte = [](float v) { return int(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f); };
    return IM_COL32(byte(c.r), byte(c.g), byte(c.b), byte(c.a));
}

void PaintText(ImDrawList& draw, ImFont* font, const DeviceItem& item, const Rect& r, float size) {
    ImVec2 extent = font->CalcTextSizeA(size, FLT_MAX, 0, item.text.c_str());
    float x = item.leftAligned ? r.x : r.x + (r.width - extent.x) / 2;
    ImVec2 at{x, r.y + (r.height - extent.y) / 2};
    draw.AddText(font, size, at, Colour(item.textColor), item.text.c_str());
}

}  // namespace

namespace {
// Window pixels an item moves to sit on the window's edge instead of the screen's.
float EdgeShift(DeviceLayer layer, const Letterbox& box, float windowH) {
    // Window y grows downwards: with windowH 2000 and a box from 40 to 1960, a toast moves 40 down
    // and a notification 40 up.
    if (layer == DeviceLayer::Banner || layer == DeviceLayer::Toast)
        return std::max(windowH - (box.y + box.height()), 0.0f);
    if (layer == DeviceLayer::Notification) return -std::max(box.y, 0.0f);
    return 0;
}
}  // namespace

void PaintDevice(const std::vector<DeviceItem>& items, const Letterbox& box, float windowH,
                 ImFont* font) {
    if (items.empty()) return;
    ImDrawList& draw = *ImGui::GetBackgroundDrawList();
    if (!font) font = ImGui::GetFont();
    // Clips sideways to the letterbox but vertically to the whole window, or items shifted into
    // the bars above and below it would be cut off.
    draw.PushClipRect({box.x, 0}, {box.x + box.width(), windowH}, true);
    for (const DeviceItem& item : items) {
        Rect r = box.ToWindow(item.rect);
        r.y += EdgeShift(item.layer, box, windowH);
        if (item.rect.y <= 0 && item.rect.y + item.rect.height >= box.screenHeight)
            r.y = 0, r.height = windowH;  // a dim or an ad over the whole screen: the window's
        if (item.fill.a > 0)
            draw.AddRectFilled({r.x, r.y}, {r.x + r.width, r.y + r.height}, Colour(item.fill),
                               item.radius * box.scale);
        float size = item.fontSize * box.scale;
        if (!item.text.empty() && size > 0 && item.textColor.a > 0)
            PaintText(draw, font, item, r, size);
    }
    draw.PopClipRect();
}

float BannerHeight(const std::vector<DeviceItem>& items, const Letterbox& box) {
    float top = 0;
    for (const DeviceItem& item : items)
        if (item.layer == DeviceLayer::Banner) top = std::max(top, item.rect.y + item.rect.height);
    return top * box.scale;
}

// The returned function keeps only the pointer, so the font must outlive it, and each call needs a
// current ImGui context.
TextMeasure FontTextMeasure(ImFont* font) {
    return [font](std::string_view text, float fontSize) {
        ImFontAtlas& atlas = *ImGui::GetIO().Fonts;
        if (!atlas.IsBuilt()) atlas.Build();
        ImFont* f = font ? font : atlas.Fonts[0];
        return f->CalcTextSizeA(fontSize, FLT_MAX, 0, text.data(), text.data() + text.size()).x;
    };
}

}  // namespace fg
