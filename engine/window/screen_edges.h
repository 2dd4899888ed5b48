// The screen's real edges in a window that the world fills taller than the 1080 x 1920 screen
// (engine/render/letterbox.h's FillTall): how far it reaches above and below the screen, in
// screen pixels, which is where the widgets anchored to the top or bottom edge go.
#pragma once

#include "engine/render/letterbox.h"
#include "engine/ui/ui_system.h"

namespace fg {

// 0 and 0 for a window of the screen's shape, a landscape window, or `tallest` no taller than
// the screen; never beyond what the world fills (bars past `tallest` stay bars).
ScreenEdges ScreenEdgesOf(const Letterbox& box, float windowH, float tallest);

}  // namespace fg
