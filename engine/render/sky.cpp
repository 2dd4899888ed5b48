#include "engine/render/sky.h"

#include <cmath>

#include "engine/render/gl.h"
#include "engine/render/shaders.h"

namespace fg {

namespace {

// One triangle over the whole viewport at the far plane (z = w).
const char* const kSkyVertex = R"(
out vec2 vScreen;
void main() {
    vec2 p = vec2(gl_VertexID == 1 ? 3.0 : -1.0, gl_VertexID == 2 ? 3.0 : -1.0);
    vScreen = p;
    gl_Position = vec4(p, 1.0, 1.0);
}
)";

const char* const kSkyFragment = R"(
in vec2 vScreen;
uniform vec3 uForward, uRight, uUp;
uniform vec3 uSunDir;   // the way sunlight travels
uniform vec3 uZenith, uHorizon, uCloud;  // linear
uniform float uCover;
uniform float uSunDisc, uStars;  // SceneLight's
uniform sampler2D uNoise;
out vec4 oColor;

// Clouds on a layer far above: two scales of the shared noise, their cover thresholded.
float Clouds(vec2 p) {
    float n = 0.65 * texture(uNoise, p * 0.03).r + 0.35 * texture(uNoise, p * 0.1 + 0.3).r;
    return smoothstep(0.6 - 0.3 * uCover, 0.78 - 0.2 * uCover, n);
}

void main() {
    vec3 dir = normalize(uForward + vScreen.x * uRight + vScreen.y * uUp);
    float h = max(dir.y, 0.0);
    vec3 sky = mix(uHorizon, uZenith, sqrt(h));
    float sun = max(dot(dir, -uSunDir), 0.0);
    float s4 = sun * sun * sun * sun, glow = s4 * s4 * s4;
    sky += vec3(1.0, 0.9, 0.7) * (pow(sun, 600.0) * 4.0 + glow * 0.15) * uSunDisc;
    if (uStars > 0.0) {  // one star in a few hundred cells of a fine grid on the sky
        vec3 cell = floor(dir * 500.0);
        float r = fract(sin(dot(cell, vec3(12.9898, 78.233, 37.719))) * 43758.5453);
        sky += vec3(0.8, 0.85, 1.0) * uStars * smoothstep(0.9965, 1.0, r) * smoothstep(0.02, 0.2, h);
    }
    if (dir.y > 0.0) {
        vec2 layer = dir.xz / (dir.y + 0.08) * 0.9;
        float c = Clouds(layer) * smoothstep(0.0, 0.25, dir.y);
        sky = mix(sky, uCloud * (0.85 + 0.15 * h), c * 0.85);
    }
    // Haze thickens towards the horizon, where the far ground meets it in the same colour.
    sky = mix(sky, uHorizon, exp2(-h * 24.0));
    oColor = vec4(sqrt(clamp(sky, 0.0, 1.0)), 1.0);  // Display's encoding
}
)";

}  // namespace

ViewRays RaysOf(const SceneCamera& camera, float aspect) {
    Vector3 f = camera.forward.Normalized();
    Vector3 r = Vector3::Cross({0, 1, 0}, f);
    if (r.Length() < 1e-6f) r = {1, 0, 0};
    r = r.Normalized();
    Vector3 u = Vector3::Cross(f, r);
    float t = std::tan(camera.fovY * kDegToRad / 2);
    return {f, r * (t * aspect), u * t};
}

SkyRenderer::SkyRenderer() {
    mProgram = LinkProgramParts("SKY", {kSkyVertex}, {kSkyFragment});
    glGenVertexArrays(1, &mVao);
    auto at = [this](const char* name) { return glGetUniformLocation(mProgram, name); };
    mForward = at("uForward");
    mRight = at("uRight");
    mUp = at("uUp");
    mSunDir = at("uSunDir");
    mZenith = at("uZenith");
    mHorizon = at("uHorizon");
    mCloud = at("uCloud");
    mCover = at("uCover");
    mSunDisc = at("uSunDisc");
    mStars = at("uStars");
    glUseProgram(mProgram);
    glUniform1i(at("uNoise"), kNoiseUnit);
    glUseProgram(0);
}

SkyRenderer::~SkyRenderer() {
    glDeleteVertexArrays(1, &mVao);
    glDeleteProgram(mProgram);
}

void SkyRenderer::Draw(const SceneCamera& camera, float aspect, const SceneLight& light) {
    ViewRays rays = RaysOf(camera, aspect);
    auto vec = [](int loc, Vector3 v) { glUniform3f(loc, v.x, v.y, v.z); };
    glUseProgram(mProgram);
    vec(mForward, rays.forward);
    vec(mRight, rays.right);
    vec(mUp, rays.up);
    vec(mSunDir, light.sunDirection.Normalized());
    vec(mZenith, LinearOf(light.zenith));
    vec(mHorizon, LinearOf(light.horizon));
    vec(mCloud, LinearOf(light.cloud));
    glUniform1f(mCover, light.cloudCover);
    glUniform1f(mSunDisc, light.sunDisc);
    glUniform1f(mStars, light.stars);
    glDepthMask(GL_FALSE);
    glBindVertexArray(mVao);
    glDrawArrays(GL_TRIANGLES, 0, 3);
    glBindVertexArray(0);
    glDepthMask(GL_TRUE);
}

}  // namespace fg
