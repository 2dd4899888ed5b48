// RGBA pictures in memory and as PNG files (stb_image and stb_image_write).
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <vector>

namespace fg {

struct RgbaImage {
    int width = 0, height = 0;
    std::vector<std::uint8_t> pixels;  // rows top first, 4 bytes per pixel

    const std::uint8_t* at(int x, int y) const { return &pixels[std::size_t((y * width + x) * 4)]; }
};

// False when the file cannot be written.
bool WritePng(const std::filesystem::path& file, const RgbaImage& image);
// Nothing when the file is missing or not a picture stb_image reads.
std::optional<RgbaImage> ReadImage(const std::filesystem::path& file);

}  // namespace fg
