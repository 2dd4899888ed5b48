#include <stb_image.h>

#include <climits>
#include <memory>

#include "platform/picture.h"

namespace fg {

namespace {
constexpr int kPlaceholderSide = 8;

bool IsPng(const std::string& b) {
    return b.starts_with("\x89PNG\r\n\x1a\n");
}
bool IsJpeg(const std::string& b) {
    return b.starts_with("\xff\xd8\xff");
}

DecodedPicture Placeholder(std::string fault) {
    return {PlaceholderPicture(), std::move(fault)};
}
}  // namespace

Sprite PlaceholderPicture() {
    static const Sprite placeholder = [] {
        auto p = std::make_shared<Picture>();
        p->width = p->height = kPlaceholderSide;
        p->name = "placeholder";
        for (int y = 0; y < kPlaceholderSide; ++y)
            for (int x = 0; x < kPlaceholderSide; ++x) {
                std::uint8_t v = (x / 2 + y / 2) % 2 ? 0x90 : 0x60;
                p->rgba.insert(p->rgba.end(), {v, v, v, 0xff});
            }
        return Sprite(std::move(p));
    }();
    return placeholder;
}

DecodedPicture DecodePicture(const std::string& bytes) {
    if (!IsPng(bytes) && !IsJpeg(bytes)) return Placeholder("not a PNG or JPEG picture");
    if (bytes.size() > std::size_t(INT_MAX)) return Placeholder("the picture is too large");
    auto* data = reinterpret_cast<const stbi_uc*>(bytes.data());
    int size = int(bytes.size());
    int w = 0, h = 0, channels = 0;
    if (!stbi_info_from_memory(data, size, &w, &h, &channels))
        return Placeholder(std::string("unreadable picture: ") + stbi_failure_reason());
    if (w > kMaxPictureSide || h > kMaxPictureSide)
        return Placeholder("a picture of " + std::to_string(w) + " x " + std::to_string(h) +
                           " pixels is over the limit of " + std::to_string(kMaxPictureSide) +
                           " x " + std::to_string(kMaxPictureSide));
    std::unique_ptr<stbi_uc, void (*)(void*)> pixels(
        stbi_load_from_memory(data, size, &w, &h, &channels, 4), stbi_image_free);
    if (!pixels) return Placeholder(std::string("undecodable picture: ") + stbi_failure_reason());
    auto picture = std::make_shared<Picture>();
    picture->width = w;
    picture->height = h;
    picture->rgba.assign(pixels.get(), pixels.get() + std::size_t(w) * std::size_t(h) * 4);
    picture->name = "picture " + std::to_string(w) + "x" + std::to_string(h);
    return {std::move(picture), {}};
}

}  // namespace fg
