#include "engine/render/boards.h"

#include <imgui.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <filesystem>

namespace fg {

namespace {

const char* const kFontFile = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";
constexpr float kFontPixels = 96;
constexpr int kFrame = 4;  // px of the lighter frame around a row

// The code points of `text`; bytes that do not decode become '?'.
std::vector<unsigned> CodePoints(const std::string& text) {
    std::vector<unsigned> out;
    for (std::size_t i = 0; i < text.size();) {
        auto b = static_cast<unsigned char>(text[i]);
        int extra = b < 0x80 ? 0 : (b >> 5) == 6 ? 1 : (b >> 4) == 14 ? 2 : (b >> 3) == 30 ? 3 : -1;
        unsigned c = extra == 0   ? b
                     : extra == 1 ? (b & 0x1f)
                     : extra == 2 ? (b & 0x0f)
                                  : (b & 0x07);
        bool ok = extra >= 0 && i + std::size_t(std::max(extra, 0)) < text.size();
        for (int k = 1; ok && k <= extra; ++k) {
            auto n = static_cast<unsigned char>(text[i + std::size_t(k)]);
            ok = (n & 0xc0) == 0x80;
            c = (c << 6) | (n & 0x3f);
        }
        out.push_back(ok ? c : '?');
        i += ok ? std::size_t(extra) + 1 : 1;
    }
    return out;
}

// One text's coverage at the font's own size: width x height bytes.
struct Coverage {
    int width = 0, height = 0;
    std::vector<float> alpha;
    float at(float x, float y) const {  // bilinear, 0 outside
        int x0 = int(std::floor(x)), y0 = int(std::floor(y));
        float fx = x - float(x0), fy = y - float(y0);
        auto px = [this](int u, int v) {
            return u < 0 || v < 0 || u >= width || v >= height
                       ? 0.0f
                       : alpha[std::size_t(v) * std::size_t(width) + std::size_t(u)];
        };
        return (px(x0, y0) * (1 - fx) + px(x0 + 1, y0) * fx) * (1 - fy) +
               (px(x0, y0 + 1) * (1 - fx) + px(x0 + 1, y0 + 1) * fx) * fy;
    }
};

Coverage Render(ImFont& font, const unsigned char* atlas, int atlasW, int atlasH,
                const std::vector<unsigned>& text) {
    Coverage c;
    float width = 0;
    for (unsigned cp : text)
        if (const ImFontGlyph* g = font.FindGlyph(ImWchar(cp <= 0xffff ? cp : '?')))
            width += g->AdvanceX;
    c.width = std::max(1, int(std::ceil(width)));
    c.height = int(std::ceil(font.FontSize));
    c.alpha.assign(std::size_t(c.width) * std::size_t(c.height), 0);
    float pen = 0;
    for (unsigned cp : text) {
        const ImFontGlyph* g = font.FindGlyph(ImWchar(cp <= 0xffff ? cp : '?'));
        if (!g) continue;
        // The glyph's quad on the line, and where its pixels lie in the atlas.
        int x0 = int(std::floor(pen + g->X0)), x1 = int(std::ceil(pen + g->X1));
        int y0 = int(std::floor(g->Y0)), y1 = int(std::ceil(g->Y1));
        float qw = std::max(1e-3f, g->X1 - g->X0), qh = std::max(1e-3f, g->Y1 - g->Y0);
        for (int ty = std::max(0, y0); ty < std::min(c.height, y1); ++ty)
            for (int tx = std::max(0, x0); tx < std::min(c.width, x1); ++tx) {
                float fu = (float(tx) + 0.5f - pen - g->X0) / qw;
                float fv = (float(ty) + 0.5f - g->Y0) / qh;
                if (fu < 0 || fu >= 1 || fv < 0 || fv >= 1) continue;
                int u =
                    std::clamp(int((g->U0 + fu * (g->U1 - g->U0)) * float(atlasW)), 0, atlasW - 1);
                int v =
                    std::clamp(int((g->V0 + fv * (g->V1 - g->V0)) * float(atlasH)), 0, atlasH - 1);
                float a = float(atlas[std::size_t(v) * std::size_t(atlasW) + std::size_t(u)]) / 255;
                float& dst = c.alpha[std::size_t(ty) * std::size_t(c.width) + std::size_t(tx)];
                dst = std::max(dst, a);
            }
        pen += g->AdvanceX;
    }
    return c;
}

std::uint8_t Byte(float v) {
    return std::uint8_t(std::lround(std::clamp(v, 0.0f, 1.0f) * 255));
}

void PaintRow(RgbaImage& image, int row, const Coverage& text, Color ground, Color letters) {
    Color frame{std::min(1.0f, ground.r + 0.25f), std::min(1.0f, ground.g + 0.25f),
                std::min(1.0f, ground.b + 0.25f), 1};
    // The text fits within the frame, a margin of a tenth of the row's height all round.
    float margin = 0.12f * float(kBoardRowHeight);
    float scale = std::min((float(kBoardRowHeight) - 2 * margin) / float(text.height),
                           (float(kBoardTextureWidth) - 2 * margin) / float(text.width));
    float left = (float(kBoardTextureWidth) - float(text.width) * scale) / 2;
    float top = (float(kBoardRowHeight) - float(text.height) * scale) / 2;
    for (int y = 0; y < kBoardRowHeight; ++y)
        for (int x = 0; x < kBoardTextureWidth; ++x) {
            bool edge = x < kFrame || y < kFrame || x >= kBoardTextureWidth - kFrame ||
                        y >= kBoardRowHeight - kFrame;
            Color base = edge ? frame : ground;
            float a = edge ? 0
                           : text.at((float(x) + 0.5f - left) / scale - 0.5f,
                                     (float(y) + 0.5f - top) / scale - 0.5f);
            std::uint8_t* p = &image.pixels[(std::size_t(row * kBoardRowHeight + y) *
                                                 std::size_t(kBoardTextureWidth) +
                                             std::size_t(x)) *
                                            4];
            p[0] = Byte(base.r + (letters.r - base.r) * a);
            p[1] = Byte(base.g + (letters.g - base.g) * a);
            p[2] = Byte(base.b + (letters.b - base.b) * a);
            p[3] = 255;
        }
}

}  // namespace

RgbaImage BoardTexture(const std::vector<std::string>& texts, Color ground, Color letters) {
    int rows = std::clamp(int(texts.size()), 1, kMaxBoardTexts);
    RgbaImage image{kBoardTextureWidth, kBoardRowHeight * rows,
                    std::vector<std::uint8_t>(std::size_t(kBoardTextureWidth) *
                                              std::size_t(kBoardRowHeight * rows) * 4)};
    ImFontAtlas atlas;
    ImFont* font = nullptr;
    ImFontConfig config;
    config.OversampleH = config.OversampleV = 1;  // one atlas pixel a line pixel
    if (std::filesystem::exists(kFontFile))
        font = atlas.AddFontFromFileTTF(kFontFile, kFontPixels, &config);
    if (!font) font = atlas.AddFontDefault();
    unsigned char* pixels = nullptr;
    int w = 0, h = 0;
    atlas.GetTexDataAsAlpha8(&pixels, &w, &h);
    for (int row = 0; row < rows; ++row) {
        std::string text = row < int(texts.size()) ? texts[std::size_t(row)] : std::string(" ");
        PaintRow(image, row, Render(*font, pixels, w, h, CodePoints(text)), ground, letters);
    }
    return image;
}

}  // namespace fg
