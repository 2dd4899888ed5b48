#include "engine/render/noise_texture.h"

#include <algorithm>
#include <cmath>
#include <string_view>

#include "engine/render/gl.h"

namespace fg {

namespace {

// A small, portable generator: the same numbers on every compiler and library.
class Lcg {
public:
    explicit Lcg(std::uint32_t seed) : mState(seed * 2654435761u + 1) {}
    float Next() {  // [0, 1)
        mState = mState * 1664525u + 1013904223u;
        return float(mState >> 8) / float(1u << 24);
    }

private:
    std::uint32_t mState;
};

// Value noise of `cells` cells across the square, wrapping: lattice values from the generator,
// smoothly interpolated.
std::vector<float> WrappingNoise(int size, int cells, Lcg& random) {
    std::vector<float> lattice(std::size_t(cells * cells));
    for (float& v : lattice) v = random.Next();
    auto at = [&](int x, int y) {
        return lattice[std::size_t(((y + cells) % cells) * cells + (x + cells) % cells)];
    };
    std::vector<float> out(std::size_t(size * size));
    float step = float(cells) / float(size);
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            float fx = float(x) * step, fy = float(y) * step;
            int ix = int(fx), iy = int(fy);
            float u = fx - float(ix), v = fy - float(iy);
            u = u * u * (3 - 2 * u);
            v = v * v * (3 - 2 * v);
            float top = at(ix, iy) + (at(ix + 1, iy) - at(ix, iy)) * u;
            float bottom = at(ix, iy + 1) + (at(ix + 1, iy + 1) - at(ix, iy + 1)) * u;
            out[std::size_t(y * size + x)] = top + (bottom - top) * v;
        }
    return out;
}

bool HasExtension(std::string_view name) {
    int count = 0;
    glGetIntegerv(GL_NUM_EXTENSIONS, &count);
    for (int i = 0; i < count; ++i) {
        const GLubyte* e = glGetStringi(GL_EXTENSIONS, GLuint(i));
        if (e && std::string_view(reinterpret_cast<const char*>(e)) == name) return true;
    }
    return false;
}

float AnisotropyToUse() {
#ifdef __EMSCRIPTEN__
    // A browser names no renderer (WebGL masks it), so a page cannot tell SwiftShader's CPU
    // from a GPU: it keeps trilinear mipmaps.
    return 1;
#endif
    const GLubyte* renderer = glGetString(GL_RENDERER);
    if (renderer && IsSoftwareRenderer(reinterpret_cast<const char*>(renderer))) return 1;
    if (!HasExtension("GL_EXT_texture_filter_anisotropic") &&
        !HasExtension("GL_ARB_texture_filter_anisotropic"))
        return 1;
    constexpr GLenum kMaxAnisotropyLimit = 0x84FF;  // the extensions' name, as OpenGL 4.6's
    float limit = 1;
    glGetFloatv(kMaxAnisotropyLimit, &limit);
    return std::min(limit, NoiseTexture::kMaxAnisotropy);
}

// Where every sample is paid for on the CPU (a software rasteriser, or a page that cannot tell),
// minified texels come from the nearest mipmap: one bilinear lookup instead of two, about 2 ms
// of a frame at 540 x 960 on llvmpipe (the pitch and the sky read the noise twice a pixel). The
// noise is faint enough that the step between two mipmaps does not show.
GLint MinificationToUse() {
#ifdef __EMSCRIPTEN__
    return GL_LINEAR_MIPMAP_NEAREST;
#endif
    const GLubyte* renderer = glGetString(GL_RENDERER);
    if (renderer && IsSoftwareRenderer(reinterpret_cast<const char*>(renderer)))
        return GL_LINEAR_MIPMAP_NEAREST;
    return GL_LINEAR_MIPMAP_LINEAR;
}

}  // namespace

bool IsSoftwareRenderer(std::string_view renderer) {
    for (std::string_view name : {"llvmpipe", "softpipe", "SwiftShader", "Software Rasterizer"})
        if (renderer.find(name) != std::string_view::npos) return true;
    return false;
}

std::vector<std::uint8_t> NoisePattern(int size, std::uint32_t seed) {
    Lcg random(seed);
    // Blades (fine, strong), tufts and patches (coarser, softer).
    struct Octave {
        int cells;
        float weight;
    };
    std::vector<float> sum(std::size_t(size * size), 0);
    for (Octave o : {Octave{size / 2, 0.55f}, Octave{size / 8, 0.3f}, Octave{size / 32, 0.15f}}) {
        std::vector<float> n = WrappingNoise(size, std::max(o.cells, 1), random);
        for (std::size_t i = 0; i < sum.size(); ++i) sum[i] += o.weight * n[i];
    }
    std::vector<std::uint8_t> out(sum.size());
    for (std::size_t i = 0; i < sum.size(); ++i)
        out[i] = std::uint8_t(std::clamp(128 + (sum[i] - 0.5f) * 230, 0.0f, 255.0f));
    return out;
}

NoiseTexture::NoiseTexture() {
    std::vector<std::uint8_t> pattern = NoisePattern(kSize, kSeed);
    glGenTextures(1, &mTexture);
    glBindTexture(GL_TEXTURE_2D, mTexture);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, kSize, kSize, 0, GL_RED, GL_UNSIGNED_BYTE,
                 pattern.data());
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    glGenerateMipmap(GL_TEXTURE_2D);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, MinificationToUse());
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_REPEAT);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_REPEAT);
    constexpr GLenum kMaxAnisotropyParam = 0x84FE;  // the extensions' name, as OpenGL 4.6's
    if (float samples = AnisotropyToUse(); samples > 1)
        glTexParameterf(GL_TEXTURE_2D, kMaxAnisotropyParam, samples);
    glBindTexture(GL_TEXTURE_2D, 0);
}

NoiseTexture::~NoiseTexture() {
    glDeleteTextures(1, &mTexture);
}

void NoiseTexture::Bind(int unit) const {
    glActiveTexture(GLenum(GL_TEXTURE0 + unit));
    glBindTexture(GL_TEXTURE_2D, mTexture);
    glActiveTexture(GL_TEXTURE0);
}

}  // namespace fg
