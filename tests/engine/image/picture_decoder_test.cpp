// The picture decoder on PNGs made byte by byte: good ones decode to their exact pixels, and
// ones whose chunks or pixel data exceed what the header allows give the placeholder and say why.
#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/image/png_inflate_bound.h"
#include "platform/picture.h"
#include "tests/support/command.h"

namespace fg {
namespace {

// Small helpers build PNG files from the inside out: pixels become scanlines, scanlines a zlib
// stream, the stream one or more IDAT chunks, and these a file between signature and IEND. The
// tests pass such files to DecodePicture and compare the pixels, or the exact fault text and the
// placeholder. PngInflatedSize, tested on its own, gives the number of bytes that a header's
// pixels may inflate to. Numbers in the fault texts follow from the helpers' layout, so changing a
// helper shifts them.
std::string BigEndian(std::uint32_t v) {
    std::string b;
    // Highest byte first: 4096 gives 00 00 10 00.
    for (int shift = 24; shift >= 0; shift -= 8) b += char((v >> shift) & 0xff);
    return b;
}

// A zlib stream of one stored (uncompressed) deflate block: it inflates to exactly `raw`.
std::string Stored(const std::string& raw) {
    // The Adler-32 checksum that ends a zlib stream: a starts at 1 and b at 0, both modulo 65521.
    // For the single byte "x" (120) both become 121, and the stream ends in 00 79 00 79.
    std::uint32_t a = 1, b = 0;
    for (unsigned char c : raw) {
        a = (a + c) % 65521;
        b = (b + a) % 65521;
    }
    // Two bytes of zlib header, then one marking a final, stored block.
    std::string z = "\x78\x01\x01";
    // The block's length has 16 bits, so raw may be at most 65535 bytes; a longer one would wrap
    // the length. Length and complement go low byte first, unlike the PNG's own numbers: 26 bytes
    // give 1a 00 e5 ff.
    std::uint16_t len = std::uint16_t(raw.size()), nlen = std::uint16_t(~len);
    z += {char(len & 0xff), char(len >> 8), char(nlen & 0xff), char(nlen >> 8)};
    return z + raw + BigEndian(b << 16 | a);
}

// The decoder reads no CRC, so these are left zero.
std::string Chunk(const std::string& type, const std::string& data) {
    // The length counts the data alone, so a chunk takes 12 bytes more than its data: length, type
    // and CRC of four bytes each.
    return BigEndian(std::uint32_t(data.size())) + type + data + std::string(4, '\0');
}

std::string Ihdr(std::uint32_t w, std::uint32_t h, int interlace = 0) {
    // Bit depth 8 and colour type 6 (RGBA), then compression, filter and interlace methods. The
    // braces list single characters, so the zeros are kept. With 13 bytes of data the chunk takes
    // 25, and the next one starts at byte 8 + 25 = 33.
    return Chunk("IHDR", BigEndian(w) + BigEndian(h) + std::string{8, 6, 0, 0, char(interlace)});
}

const std::string kSignature = "\x89PNG\r\n\x1a\n";
const std::string kIend = Chunk("IEND", "");

// RGBA8 scanlines, filter 0: `rows` rows of `width` pixels, each pixel `rgba`.
std::string Scanlines(int width, int rows, const std::string& rgba) {
    std::string raw;
    for (int y = 0; y < rows; ++y) {
        // Every row starts with its filter byte, so 3 x 2 pixels take 2 * (1 + 3 * 4) = 26 bytes.
        raw += '\0';
        for (int x = 0; x < width; ++x) raw += rgba;
    }
    return raw;
}

// The length is given because the text holds zero bytes; without it the string would end after the
// first byte.
const std::string kRed("\xff\x00\x00\xff", 4);

std::string Png(const std::string& header, const std::vector<std::string>& idats) {
    std::string png = kSignature + header;
    for (const std::string& data : idats) png += Chunk("IDAT", data);
    return png + kIend;
}

// The pixels as the sprite holds them: no filter bytes, rows directly after one another.
std::vector<std::uint8_t> Repeated(const std::string& rgba, int pixels) {
    std::vector<std::uint8_t> out;
    for (int i = 0; i < pixels; ++i) out.insert(out.end(), rgba.begin(), rgba.end());
    return out;
}

// 5 x 3 interlaced: the non-empty Adam7 passes are 1x1, 1x1, 1x1, 3x1, 2x2 and 5x1 pixels.
std::string Interlaced5x3() {
    // Each pass has its own filter bytes: 5 + 5 + 5 + 13 + 18 + 21 = 67 bytes, against 3 * (1 +
    // 20) = 63 without interlacing.
    return Scanlines(1, 1, kRed) + Scanlines(1, 1, kRed) + Scanlines(1, 1, kRed) +
           Scanlines(3, 1, kRed) + Scanlines(2, 2, kRed) + Scanlines(5, 1, kRed);
}

TEST(PngInflatedSize, FollowsSizeDepthColourAndInterlacing) {
    struct Case {
        const char* name;
        std::uint32_t w, h;
        int depth, colour, interlace;
        // Rows times one filter byte plus the row's bits rounded up to bytes: 9 pixels of 4 bits
        // are 36 bits, so 5 bytes. Empty for a depth and colour type that PNG does not pair, an
        // unknown interlace method or a side of zero.
        std::optional<std::uint64_t> bytes;
    } cases[] = {
        {"2 x 2 RGBA", 2, 2, 8, 6, 0, 2 * (1 + 8)},
        {"5 x 3 RGBA interlaced", 5, 3, 8, 6, 1, 67},
        {"1 x 1 interlaced: the first pass only", 1, 1, 8, 6, 1, 5},
        {"3 x 1 of 1-bit grey rounds up to a byte", 3, 1, 1, 0, 0, 2},
        {"9 x 2 of 4-bit palette", 9, 2, 4, 3, 0, 2 * (1 + 5)},
        {"1 x 1 RGBA of 16 bits", 1, 1, 16, 6, 0, 9},
        {"3 x 1 RGB", 3, 1, 8, 2, 0, 10},
        {"2 x 1 grey and alpha", 2, 1, 8, 4, 0, 5},
        {"the largest accepted picture", 4096, 4096, 8, 6, 0, 4096ull * (1 + 4096 * 4)},
        {"16-bit palette", 1, 1, 16, 3, 0, std::nullopt},
        {"2-bit RGB", 1, 1, 2, 2, 0, std::nullopt},
        {"colour type 5", 1, 1, 8, 5, 0, std::nullopt},
        {"interlace method 2", 1, 1, 8, 6, 2, std::nullopt},
        {"no columns", 0, 7, 8, 6, 0, std::nullopt},
        {"no rows", 7, 0, 8, 6, 0, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(PngInflatedSize(c.w, c.h, c.depth, c.colour, c.interlace), c.bytes);
    }
}

TEST(DecodePicture, GoodPngsDecodeToTheirPixels) {
    struct Case {
        const char* name;
        std::string png;
        int w, h;
    } cases[] = {
        {"one IDAT", Png(Ihdr(3, 2), {Stored(Scanlines(3, 2, kRed))}), 3, 2},
        {"the stream split over three IDATs",
         [] {
             // The 37-byte stream is cut inside the block's length field and again inside the
             // second pixel, so it decodes only if the IDATs are joined first.
             std::string z = Stored(Scanlines(3, 2, kRed));
             return Png(Ihdr(3, 2), {z.substr(0, 4), z.substr(4, 9), z.substr(13)});
         }(),
         3, 2},
        {"an ancillary chunk between IDATs",
         [] {
             // The explicit length of 10 keeps the zero byte between keyword and text. The chunk
             // has to be stepped over without ending the pixel data.
             std::string z = Stored(Scanlines(3, 2, kRed));
             return kSignature + Ihdr(3, 2) + Chunk("IDAT", z.substr(0, 5)) +
                    Chunk("tEXt", std::string("Comment\0hi", 10)) + Chunk("IDAT", z.substr(5)) +
                    kIend;
         }(),
         3, 2},
        {"interlaced", Png(Ihdr(5, 3, 1), {Stored(Interlaced5x3())}), 5, 3},
        {"bytes after IEND", Png(Ihdr(3, 2), {Stored(Scanlines(3, 2, kRed))}) + "trailing", 3, 2},
        {"IEND without its CRC",
         [] {
             std::string png = Png(Ihdr(3, 2), {Stored(Scanlines(3, 2, kRed))});
             // Drops the four CRC bytes. Only IEND may lack them: an IDAT cut the same way is a
             // fault in the table further down.
             return png.substr(0, png.size() - 4);
         }(),
         3, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        DecodedPicture decoded = DecodePicture(c.png);
        EXPECT_EQ(decoded.fault, "");
        // A wrong size ends the whole test, later cases included, before pixels of another count
        // are compared.
        ASSERT_EQ(decoded.sprite->width, c.w);
        ASSERT_EQ(decoded.sprite->height, c.h);
        EXPECT_EQ(decoded.sprite->rgba, Repeated(kRed, c.w * c.h));
    }
}

TEST(DecodePicture, TheShippedPromotionPictureDecodes) {
    DecodedPicture decoded =
        DecodePicture(test::ReadFile(std::string(FG_SOURCE_DIR) + "/documents/promo.png"));
    EXPECT_EQ(decoded.fault, "");
    // The name is made from the size, so this checks 640 x 360 as well.
    EXPECT_EQ(decoded.sprite->name, "picture 640x360");
}

TEST(DecodePicture, ChunksAndStreamsBeyondTheHeaderGiveThePlaceholder) {
    // 37 bytes: 2 of header, 5 of block start, 26 of pixels, 4 of checksum. A chunk's need is its
    // stated length plus 4 for the CRC, set against what follows its 8-byte header: 1170000000
    // needs 1170000004, and 37 are there. Without IEND the file ends at 33 + 12 + 37 = 82. The
    // last two cases have sound chunks and fail only in decoding, hence their other wording.
    const std::string good = Stored(Scanlines(3, 2, kRed));
    struct Case {
        const char* name;
        std::string png;
        std::string fault;
    } cases[] = {
        {"one byte of pixel data more than 3 x 2 pixels take",
         Png(Ihdr(3, 2), {Stored(Scanlines(3, 2, kRed) + "x")}),
         "the PNG's pixel data inflates to more than the 26 bytes its 3 x 2 pixels take"},
        {"one byte more, interlaced", Png(Ihdr(5, 3, 1), {Stored(Interlaced5x3() + "x")}),
         "the PNG's pixel data inflates to more than the 67 bytes its 5 x 3 pixels take"},
        {"a chunk stating more bytes than follow",
         kSignature + Ihdr(3, 2) + BigEndian(1170000000) + "IDAT" + good,
         "the PNG chunk at byte 33 needs 1170000004 bytes for its data and CRC, but only " +
             std::to_string(good.size()) + " follow its header"},
        {"an ancillary chunk stating more bytes than follow",
         kSignature + Ihdr(3, 2) + BigEndian(4096) + "tEXt" + "short",
         "the PNG chunk at byte 33 needs 4100 bytes for its data and CRC, but only 5 follow its "
         "header"},
        {"a chunk without its CRC",
         kSignature + Ihdr(3, 2) + Chunk("IDAT", good).substr(0, 8 + good.size()),
         "the PNG chunk at byte 33 needs " + std::to_string(good.size() + 4) +
             " bytes for its data and CRC, but only " + std::to_string(good.size()) +
             " follow its header"},
        {"no IEND", kSignature + Ihdr(3, 2) + Chunk("IDAT", good),
         "the PNG ends at byte " + std::to_string(33 + 12 + good.size()) +
             " before its IEND chunk"},
        {"too few pixels", Png(Ihdr(3, 2), {Stored(Scanlines(3, 1, kRed))}),
         "undecodable picture: not enough pixels"},
        {"a broken stream", Png(Ihdr(3, 2), {"\x78\x02garbage"}),
         "undecodable picture: bad zlib header"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        DecodedPicture decoded = DecodePicture(c.png);
        EXPECT_EQ(decoded.fault, c.fault);
        // A fault still comes with a sprite that can be shown, so the fault text is what tells a
        // refused picture from a decoded one.
        EXPECT_EQ(decoded.sprite, PlaceholderPicture());
    }
}

// The bombs tools/picture_bombs.py makes, as the fuzz regressions keep them.
TEST(DecodePicture, PictureBombsGiveThePlaceholder) {
    // Read from the source tree, so the test does not depend on the directory it is run from. The
    // first file's limit of 18 bytes is 2 * (1 + 2 * 4).
    const std::string dir = std::string(FG_SOURCE_DIR) + "/fuzz/regressions/picture/";
    struct Case {
        const char* file;
        std::string fault;
    } cases[] = {
        {"inflate_bomb.png",
         "the PNG's pixel data inflates to more than the 18 bytes its 2 x 2 pixels take"},
        {"long_chunk.png",
         "the PNG chunk at byte 33 needs 1170000004 bytes for its data and CRC, but only 67 "
         "follow its header"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        DecodedPicture decoded = DecodePicture(test::ReadFile(dir + c.file));
        EXPECT_EQ(decoded.fault, c.fault);
        EXPECT_EQ(decoded.sprite, PlaceholderPicture());
    }
}

}  // namespace
}  // namespace fg
