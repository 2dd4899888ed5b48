#include "engine/render/shaders.h"

#include "engine/render/gl.h"

namespace fg {

const char* const kLightingGlsl = R"(
uniform vec3 uSunDir;         // the way sunlight travels, unit
uniform vec3 uSunColor;       // linear
uniform vec3 uSkyAmbient;     // linear, on a surface facing up
uniform vec3 uGroundAmbient;  // linear, on a surface facing down
uniform vec3 uHazeColor;      // linear
uniform float uHazeDistance;  // metres to half haze
uniform vec3 uEye;
uniform float uShadowTexel;
#ifdef SHADOW_FROM_VERTEX
in vec3 vShadow;  // kShadowVertexGlsl's
#else
uniform mat4 uShadowMatrix;   // world -> [0, 1]^3 of the shadow map
uniform float uNormalOffset;
#endif
uniform highp sampler2DShadow uShadowMap;

// Display colours are taken as gamma 2 (within a few percent of sRGB, and a multiply and a
// square root per pixel where sRGB's curve is two pows).
vec3 ToLinear(vec3 c) { return c * c; }
vec4 Display(vec3 c) { return vec4(sqrt(clamp(c, 0.0, 1.0)), 1.0); }

// 1 in full sun, 0 in full shadow, at the point `s` of the map. Four bilinear comparisons half
// a texel around the point cover a 3 x 3 texel footprint: a soft edge a few centimetres wide;
// with SHADOW_TAPS_1, one bilinear comparison: 2 x 2 texels, a quarter of the cost.
float ShadowAt(vec3 s) {
    if (s.x <= 0.0 || s.x >= 1.0 || s.y <= 0.0 || s.y >= 1.0 || s.z >= 1.0) return 1.0;
#ifdef SHADOW_TAPS_1
    return texture(uShadowMap, s);
#else
    float h = 0.5 * uShadowTexel;
    float sum = texture(uShadowMap, vec3(s.x - h, s.y - h, s.z));
    sum += texture(uShadowMap, vec3(s.x + h, s.y - h, s.z));
    sum += texture(uShadowMap, vec3(s.x - h, s.y + h, s.z));
    sum += texture(uShadowMap, vec3(s.x + h, s.y + h, s.z));
    return 0.25 * sum;
#endif
}

// The receiver is moved along its normal before the lookup (against acne on surfaces grazed by
// the light); casters are drawn without a depth offset, so their shadows start where they touch
// (no peter-panning). With SHADOW_FROM_VERTEX the vertex shader has done this (kShadowVertexGlsl)
// and `world` and `n` are not used for it.
float SunShadow(vec3 world, vec3 n) {
#ifdef SHADOW_FROM_VERTEX
    return ShadowAt(vShadow);
#else
    return ShadowAt((uShadowMatrix * vec4(world + n * uNormalOffset, 1.0)).xyz);
#endif
}

vec3 Ambient(vec3 n) { return mix(uGroundAmbient, uSkyAmbient, 0.5 + 0.5 * n.y); }

vec3 Lighting(vec3 albedo, vec3 world, vec3 n) {
    float facing = max(dot(n, -uSunDir), 0.0);
    float sun = facing > 0.0 ? facing * SunShadow(world, n) : 0.0;
    return albedo * (Ambient(n) + uSunColor * sun);
}

vec3 Hazed(vec3 c, vec3 world) {
    float f = 1.0 - exp2(-length(world - uEye) / uHazeDistance);
    return mix(c, uHazeColor, f);
}
)";

const char* const kShadowVertexGlsl = R"(
uniform mat4 uShadowMatrix;  // world -> [0, 1]^3 of the shadow map
uniform float uNormalOffset;
out vec3 vShadow;
// The sun's projection is parallel, so the map's coordinates are affine in the world position:
// interpolated from the vertices they are what each pixel would compute.
void PassShadow(vec3 world, vec3 unitNormal) {
    vShadow = (uShadowMatrix * vec4(world + unitNormal * uNormalOffset, 1.0)).xyz;
}
)";

std::string ShadowDefines(int pcfTaps) {
    return pcfTaps == 1 ? " SHADOW_FROM_VERTEX SHADOW_TAPS_1" : " SHADOW_FROM_VERTEX";
}

Vector3 LinearOf(Color c) {
    return {c.r * c.r, c.g * c.g, c.b * c.b};
}

LightUniforms::LightUniforms(unsigned program) {
    auto at = [program](const char* name) { return glGetUniformLocation(program, name); };
    mSunDir = at("uSunDir");
    mSun = at("uSunColor");
    mSky = at("uSkyAmbient");
    mGround = at("uGroundAmbient");
    mHaze = at("uHazeColor");
    mHazeDistance = at("uHazeDistance");
    mEye = at("uEye");
    mShadowMatrix = at("uShadowMatrix");
    mShadowTexel = at("uShadowTexel");
    mNormalOffset = at("uNormalOffset");
    mShadowMap = at("uShadowMap");
}

void LightUniforms::Set(const LightFrame& f) const {
    auto vec = [](int loc, Vector3 v) {
        if (loc >= 0) glUniform3f(loc, v.x, v.y, v.z);
    };
    const SceneLight& l = f.light;
    vec(mSunDir, l.sunDirection.Normalized());
    vec(mSun, LinearOf(l.sun));
    vec(mSky, LinearOf(l.skyAmbient));
    vec(mGround, LinearOf(l.groundAmbient));
    vec(mHaze, LinearOf(l.horizon));
    vec(mEye, f.eye);
    if (mHazeDistance >= 0) glUniform1f(mHazeDistance, l.hazeDistance);
    if (mShadowMatrix >= 0) glUniformMatrix4fv(mShadowMatrix, 1, GL_FALSE, f.shadowMatrix.data());
    if (mShadowTexel >= 0) glUniform1f(mShadowTexel, f.shadowTexel);
    if (mNormalOffset >= 0) glUniform1f(mNormalOffset, f.normalOffset);
    if (mShadowMap >= 0) glUniform1i(mShadowMap, kShadowMapUnit);
}

}  // namespace fg
