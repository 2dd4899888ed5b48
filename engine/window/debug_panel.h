// A component's immediate-mode debug panel in the window (platform/immediate_gui.h) over Dear
// ImGui: rectangles in the game's screen pixels from the top left, letterboxed as the widgets
// are; font sizes in screen pixels too. A button is clicked as on a phone: pointer button 0
// goes down on it and comes up on it; Button answers true in the frame of the release.
// Main thread; Paint needs the window host's ImGui frame.
#pragma once

#include <functional>
#include <optional>

#include "engine/input/input_system.h"
#include "engine/render/letterbox.h"
#include "platform/immediate_gui.h"

struct ImFont;

namespace fg {

class DebugPanel final : public ImmediateGui {
public:
    // Before the frame: pointer button 0's edges of the frame's input (screen points, y up).
    void TakePointer(const InputFrame& input);
    // Draws `draw`'s boxes and buttons; a release taken before is used up by it.
    void Paint(const Letterbox& box, ImFont* font, const std::function<void(ImmediateGui&)>& draw);

    float screenWidth() const override { return mBox.screenWidth; }
    float screenHeight() const override { return mBox.screenHeight; }
    void Box(const GuiRect& rect, std::string_view text, const GuiStyle& style) override;
    bool Button(const GuiRect& rect, std::string_view label, const GuiStyle& style) override;

private:
    // A point of the screen from its top left, y down.
    struct Point {
        float x, y;
    };
    static bool Inside(const GuiRect& r, Point p);
    void Text(const GuiRect& rect, std::string_view text, const GuiStyle& style) const;

    Letterbox mBox;
    ImFont* mFont = nullptr;
    std::optional<Point> mPressed, mReleased;
};

}  // namespace fg
