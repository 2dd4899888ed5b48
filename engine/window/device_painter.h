// Paints the device's items (engine/window/device_screen.h) with Dear ImGui, scaled through the
// letterbox like the game's screen and clipped to it, over the game's widgets. Needs the window
// host's ImGui context, between ImGui::NewFrame and ImGui::Render.
#pragma once

#include <vector>

#include "engine/render/letterbox.h"
#include "engine/window/device_screen.h"

struct ImFont;

namespace fg {

void PaintDevice(const std::vector<DeviceItem>& items, const Letterbox& box, ImFont* font);

// Text widths in `font`, for the layout; builds the font atlas on first use if need be.
TextMeasure FontTextMeasure(ImFont* font);

}  // namespace fg
