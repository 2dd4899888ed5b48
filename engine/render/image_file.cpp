#include "engine/render/image_file.h"

#include <stb_image.h>
#include <stb_image_write.h>

namespace fg {

bool WritePng(const std::filesystem::path& file, const RgbaImage& image) {
    if (image.width <= 0 || image.height <= 0) return false;
    return stbi_write_png(file.c_str(), image.width, image.height, 4, image.pixels.data(),
                          image.width * 4) != 0;
}

std::optional<RgbaImage> ReadImage(const std::filesystem::path& file) {
    int w = 0, h = 0, channels = 0;
    stbi_uc* data = stbi_load(file.c_str(), &w, &h, &channels, 4);
    if (!data) return std::nullopt;
    RgbaImage image{w, h,
                    std::vector<std::uint8_t>(data, data + std::size_t(w) * std::size_t(h) * 4)};
    stbi_image_free(data);
    return image;
}

}  // namespace fg
