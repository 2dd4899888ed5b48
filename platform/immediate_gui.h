// An immediate-mode debug overlay: boxes and buttons drawn each frame where a component's
// drawing call puts them, in screen pixels from the top left (x, y, width, height). A host
// that draws it calls the component once a frame, on the main thread.
#pragma once

#include <string_view>

namespace fg {

struct GuiRect {
    float x = 0, y = 0, width = 0, height = 0;
};

struct GuiStyle {
    enum class Alignment { UpperCenter, UpperLeft, MiddleCenter };
    int fontSize = 14;  // px
    bool wordWrap = false;
    Alignment alignment = Alignment::UpperCenter;
};

class ImmediateGui {
public:
    virtual ~ImmediateGui() = default;
    virtual float screenWidth() const = 0;
    virtual float screenHeight() const = 0;
    // A framed box with `text` (a box's title at its top).
    virtual void Box(const GuiRect& rect, std::string_view text, const GuiStyle& style) = 0;
    // A button; true in the frame it is clicked.
    virtual bool Button(const GuiRect& rect, std::string_view label, const GuiStyle& style) = 0;
};

}  // namespace fg
