// The generated noise of the grass and the clouds: the same seed the same picture, seamless
// when tiled, and a texture of blades rather than a flat or saturated field.
#include "engine/render/noise_texture.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace fg::test {
namespace {

constexpr int kSize = 64;

int At(const std::vector<std::uint8_t>& p, int x, int y) {
    return p[std::size_t(((y + kSize) % kSize) * kSize + (x + kSize) % kSize)];
}

TEST(NoisePattern, TheSeedDecidesThePicture) {
    EXPECT_EQ(NoisePattern(kSize, 7), NoisePattern(kSize, 7));
    EXPECT_NE(NoisePattern(kSize, 7), NoisePattern(kSize, 8));
}

// The step from the last column to the first (and the last row to the first) is no larger than
// the steps inside the picture: a tiled pitch shows no seams.
TEST(NoisePattern, ItTilesWithoutASeam) {
    std::vector<std::uint8_t> p = NoisePattern(kSize, NoiseTexture::kSeed);
    double inside = 0, seamX = 0, seamY = 0;
    for (int i = 0; i < kSize; ++i) {
        for (int x = 0; x + 1 < kSize; ++x) inside += std::abs(At(p, x + 1, i) - At(p, x, i));
        seamX += std::abs(At(p, 0, i) - At(p, kSize - 1, i));
        seamY += std::abs(At(p, i, 0) - At(p, i, kSize - 1));
    }
    double meanStep = inside / (kSize * (kSize - 1));
    EXPECT_LT(seamX / kSize, 2 * meanStep);
    EXPECT_LT(seamY / kSize, 2 * meanStep);
}

TEST(NoisePattern, BrightnessVariesAroundTheMiddle) {
    std::vector<std::uint8_t> p = NoisePattern(kSize, NoiseTexture::kSeed);
    double sum = 0;
    int low = 255, high = 0, clipped = 0;
    for (std::uint8_t v : p) {
        sum += v;
        low = std::min(low, int(v));
        high = std::max(high, int(v));
        clipped += v == 0 || v == 255;
    }
    EXPECT_NEAR(sum / double(p.size()), 128, 20);
    EXPECT_GT(high - low, 60) << "blades show";
    EXPECT_LT(clipped, int(p.size()) / 100) << "hardly any value saturates";
}

TEST(NoiseTexture, SoftwareRasterisersAreKnownByTheirRendererString) {
    struct Case {
        const char* renderer;
        bool software;
    };
    for (Case c :
         {Case{"llvmpipe (LLVM 15.0.6, 256 bits)", true},
          Case{"ANGLE (Google, Vulkan 1.3.0 (SwiftShader Device (Subzero)), SwiftShader driver)",
               true},
          Case{"softpipe", true}, Case{"Mesa Intel(R) UHD Graphics 620 (KBL GT2)", false},
          Case{"ANGLE (NVIDIA, NVIDIA GeForce RTX 3060 Direct3D11 vs_5_0 ps_5_0)", false}}) {
        SCOPED_TRACE(c.renderer);
        EXPECT_EQ(IsSoftwareRenderer(c.renderer), c.software);
    }
}

}  // namespace
}  // namespace fg::test
