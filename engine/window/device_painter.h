// Paints the device's items (engine/window/device_screen.h) with Dear ImGui, scaled through the
// letterbox like the game's screen and clipped to it, over the game's widgets. Needs the window
// host's ImGui context, between ImGui::NewFrame and ImGui::Render.
#pragma once

#include <vector>

#include "engine/render/letterbox.h"
#include "engine/window/device_screen.h"

struct ImFont;

namespace fg {

// `windowH`: the window's height. What takes no touch along the bottom (the banners and the toast
// above them) sits on the window's bottom edge, and the notification on its top edge, when the
// window is taller than the screen; everything else keeps the screen's place.
void PaintDevice(const std::vector<DeviceItem>& items, const Letterbox& box, float windowH,
                 ImFont* font);
// How many window pixels of the window's bottom the banners take (0 without one): the world is
// kept clear of them.
float BannerHeight(const std::vector<DeviceItem>& items, const Letterbox& box);

// Text widths in `font`, for the layout; builds the font atlas on first use if need be.
TextMeasure FontTextMeasure(ImFont* font);

}  // namespace fg
