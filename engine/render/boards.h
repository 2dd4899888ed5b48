// The advertising boards' texture, generated at load: one row a text, its letters drawn with
// the DejaVu font of the system's fonts (Dear ImGui's own built-in font where it is missing),
// centred and shrunk to fit the row. The same texts and colours give the same picture.
#pragma once

#include <string>
#include <vector>

#include "engine/render/image_file.h"
#include "platform/math.h"

namespace fg {

constexpr int kBoardTextureWidth = 1024;
constexpr int kBoardRowHeight = 128;  // px a text; a board 6.7 times as wide as high fits it
constexpr int kMaxBoardTexts = 8;     // texts beyond are left off

// kBoardTextureWidth x (kBoardRowHeight x texts) pixels: row i shows texts[i] in `letters`
// on `ground`, with a thin lighter frame. Bytes that are not UTF-8 show as '?'.
RgbaImage BoardTexture(const std::vector<std::string>& texts, Color ground, Color letters);

}  // namespace fg
