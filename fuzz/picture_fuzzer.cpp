// A downloaded picture: decoded, or the placeholder with the reason. Nothing may escape, and a
// decoded picture has as many pixels as it says.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "platform/picture.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fg::DecodedPicture decoded =
        fg::DecodePicture(std::string(reinterpret_cast<const char*>(data), size));
    const fg::Picture& p = *decoded.sprite;
    if (p.width <= 0 || p.height <= 0 || p.width > fg::kMaxPictureSide ||
        p.height > fg::kMaxPictureSide || p.rgba.size() != std::size_t(p.width) * p.height * 4)
        std::abort();
    return 0;
}
