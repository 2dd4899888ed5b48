// The shader code every lit draw path shares, and how a program is built and given the frame's
// light.
//
// kLightingGlsl is the one place of the scene's light, shadow, haze and gamma: any program that
// draws into the opaque pass (items, characters, stands) pastes it into its fragment shader
// before its own main, calls
//     vec3 lit = Lighting(ToLinear(albedo), worldPosition, unitNormal);
//     oColor = Display(Hazed(lit, worldPosition));
// and, after linking, is given the frame's values through LightUniforms. A program whose vertex
// shader pastes kShadowVertexGlsl in front of its own main and calls
//     PassShadow(worldPosition, unitNormal);
// there, and that is linked with SHADOW_FROM_VERTEX defined, has the shadow map's coordinates
// computed per vertex instead of per pixel. Linked with SHADOW_TAPS_1 defined, it takes one
// filtered shadow lookup per pixel instead of four (ShadowDefines). Colours work linear
// between ToLinear and Display; Display encodes for the screen (gamma 2), so what the
// framebuffer holds is already display colour, as ImGui's widgets drawn over it expect.
//
// Programs compile under OpenGL 3.3 core and under WebGL 2 (GLSL ES 3.00) from the same source
// (engine/render/shader_program.h).
#pragma once

#include <string>

#include "engine/render/matrix.h"
#include "engine/render/scene_light.h"
#include "engine/render/shader_program.h"

namespace fg {

extern const char* const kLightingGlsl;
extern const char* const kShadowVertexGlsl;

// The defines a program's shadow lookups are linked with for `pcfTaps` (1: SHADOW_TAPS_1, any
// other: four) when its vertex shader passes the coordinates: " SHADOW_FROM_VERTEX..." to be
// appended to its own.
std::string ShadowDefines(int pcfTaps);

// The texture units every program of the frame finds its shared textures on: the shadow map
// (kLightingGlsl's uShadowMap) and the noise of noise_texture.h.
constexpr int kShadowMapUnit = 0;
constexpr int kNoiseUnit = 1;

// What the lighting code reads each frame besides the light itself.
struct LightFrame {
    SceneLight light;
    Vector3 eye;             // the camera, for the haze
    Mat4 shadowMatrix;       // world -> [0, 1]^3 of the shadow map
    float shadowTexel = 0;   // one texel of the shadow map, in its [0, 1] coordinates
    float normalOffset = 0;  // metres a receiver is moved along its normal before the lookup
};

// The uniform locations of kLightingGlsl in one program (-1 when the program does not use one).
class LightUniforms {
public:
    LightUniforms() = default;
    explicit LightUniforms(unsigned program);
    // Sets them on the program, which must be the one in use.
    void Set(const LightFrame& frame) const;

private:
    int mSunDir = -1, mSun = -1, mSky = -1, mGround = -1, mHaze = -1, mHazeDistance = -1;
    int mEye = -1, mShadowMatrix = -1, mShadowTexel = -1, mNormalOffset = -1, mShadowMap = -1;
};

// A display colour as the linear value the shaders work in (ToLinear's).
Vector3 LinearOf(Color c);

}  // namespace fg
