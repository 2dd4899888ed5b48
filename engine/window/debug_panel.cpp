/*
 * Keeps the latest press and release of the pointer between frames, and lets a callback draw the
 * panel through Box and Button while they are known. TakePointer comes first, then Paint, which
 * stores the letterbox and font that the drawing methods use and discards the release at its end.
 * Rectangles come in game screen pixels and are scaled and shifted into window pixels just before
 * drawing.
 */
#include "engine/window/debug_panel.h"

#include <imgui.h>

#include <string>

namespace fg {

namespace {
constexpr ImU32 kBoxFill = IM_COL32(0, 0, 0, 150);
constexpr ImU32 kButtonFill = IM_COL32(70, 70, 70, 230);
constexpr ImU32 kButtonPressed = IM_COL32(40, 40, 40, 230);
constexpr ImU32 kFrame = IM_COL32(200, 200, 200, 255);
constexpr ImU32 kTextColour = IM_COL32(255, 255, 255, 255);
constexpr float kPadding = 4;  // screen px between a box's edge and its text
}  // namespace

void DebugPanel::TakePointer(const InputFrame& input) {
    for (const PointerEvent& e : input.pointerEvents) {
        if (e.button != 0) continue;
        // Flips y with the height kept by the last Paint: at a height of 1920, a pointer at y 1900
        // becomes 20 from the top.
        Point p{e.position.x, mBox.screenHeight - e.position.y};
        if (e.down)
            mPressed = p;
        else
            mReleased = p;
    }
}

void DebugPanel::Paint(const Letterbox& box, ImFont* font,
                       const std::function<void(ImmediateGui&)>& draw) {
    mBox = box;
    mFont = font ? font : ImGui::GetFont();
    draw(*this);
    // Cleared only after the callback, so that every Button call in it sees the same release.
    // Without a release the press is kept, and a held button stays dark over the following frames.
    if (mReleased) mPressed.reset();
    mReleased.reset();
}

// The right and bottom edges are outside, so two buttons that share an edge never both take a
// point: with x 10 and width 100, 10 is inside and 110 is not.
bool DebugPanel::Inside(const GuiRect& r, Point p) {
    return p.x >= r.x && p.x < r.x + r.width && p.y >= r.y && p.y < r.y + r.height;
}

void DebugPanel::Text(const GuiRect& rect, std::string_view text, const GuiStyle& style) const {
    ImDrawList& list = *ImGui::GetForegroundDrawList();
    const float scale = mBox.scale, size = float(style.fontSize) * scale;
    const float left = mBox.x + (rect.x + kPadding) * scale, top = mBox.y + rect.y * scale;
    const float width = (rect.width - 2 * kPadding) * scale, height = rect.height * scale;
    const char* begin = text.data();
    const char* end = text.data() + text.size();
    // A wrap width of 0 turns wrapping off in ImGui.
    float wrap = style.wordWrap ? width : 0;
    ImVec2 extent = mFont->CalcTextSizeA(size, 1e9f, wrap, begin, end);
    ImVec2 at{left, top + kPadding * scale};
    // Both other alignments centre across the padded width: 200 px of room and 120 px of text
    // shift it by 40. Text that is too wide gets a negative shift and is cut at both sides by the
    // clip rectangle.
    if (style.alignment != GuiStyle::Alignment::UpperLeft) at.x += (width - extent.x) / 2;
    if (style.alignment == GuiStyle::Alignment::MiddleCenter) at.y = top + (height - extent.y) / 2;
    ImVec4 clip{mBox.x + rect.x * scale, top, mBox.x + (rect.x + rect.width) * scale, top + height};
    list.AddText(mFont, size, at, kTextColour, begin, end, wrap, &clip);
}

void DebugPanel::Box(const GuiRect& rect, std::string_view text, const GuiStyle& style) {
    ImDrawList& list = *ImGui::GetForegroundDrawList();
    ImVec2 from{mBox.x + rect.x * mBox.scale, mBox.y + rect.y * mBox.scale};
    ImVec2 to{from.x + rect.width * mBox.scale, from.y + rect.height * mBox.scale};
    list.AddRectFilled(from, to, kBoxFill, 4);
    list.AddRect(from, to, kFrame, 4);
    Text(rect, text, style);
}

bool DebugPanel::Button(const GuiRect& rect, std::string_view label, const GuiStyle& style) {
    // Tests where the press began, not where the pointer is now, so dragging off the button leaves
    // it dark until the release.
    bool held = mPressed && !mReleased && Inside(rect, *mPressed);
    bool clicked = mPressed && mReleased && Inside(rect, *mPressed) && Inside(rect, *mReleased);
    ImDrawList& list = *ImGui::GetForegroundDrawList();
    ImVec2 from{mBox.x + rect.x * mBox.scale, mBox.y + rect.y * mBox.scale};
    ImVec2 to{from.x + rect.width * mBox.scale, from.y + rect.height * mBox.scale};
    list.AddRectFilled(from, to, held ? kButtonPressed : kButtonFill, 4);
    list.AddRect(from, to, kFrame, 4);
    GuiStyle centred = style;
    centred.alignment = GuiStyle::Alignment::MiddleCenter;
    Text(rect, label, centred);
    return clicked;
}

}  // namespace fg
