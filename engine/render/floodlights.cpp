#include "engine/render/floodlights.h"

#include "engine/render/gl.h"
#include "engine/render/shader_program.h"

namespace fg {

namespace {

// Per lamp, six corners of its halo: centre, size, and the corner's place in [-1, 1]^2.
struct GlowVertex {
    float x, y, z, size, u, v;
};

const char* const kGlowVertex = R"(
layout(location = 0) in vec4 aLamp;
layout(location = 1) in vec2 aCorner;
uniform mat4 uViewProj;
uniform vec3 uRight, uUp;
out vec2 vCorner;
void main() {
    vCorner = aCorner;
    vec3 p = aLamp.xyz + (uRight * aCorner.x + uUp * aCorner.y) * (0.5 * aLamp.w);
    gl_Position = uViewProj * vec4(p, 1.0);
}
)";

const char* const kGlowFragment = R"(
in vec2 vCorner;
uniform float uGlow;
out vec4 oColor;
void main() {
    float r = dot(vCorner, vCorner);
    float core = exp2(-r * 14.0), halo = max(0.0, 1.0 - r) * 0.35;
    oColor = vec4(vec3(1.0, 0.97, 0.9) * (core + halo * halo) * uGlow, 1.0);
}
)";

}  // namespace

SceneLight LightAt(Stadium::TimeOfDay time, const SceneLight& day) {
    SceneLight l = day;
    switch (time) {
        case Stadium::TimeOfDay::Day:
            return day;
        case Stadium::TimeOfDay::Dusk:
            l.sunDirection = Vector3{0.35f, -0.28f, -0.9f}.Normalized();
            l.sun = {1.0f, 0.74f, 0.48f, 1};
            l.skyAmbient = {0.5f, 0.46f, 0.58f, 1};
            l.groundAmbient = {0.36f, 0.31f, 0.26f, 1};
            l.zenith = {0.2f, 0.26f, 0.52f, 1};
            l.horizon = {0.96f, 0.66f, 0.45f, 1};
            l.cloud = {1.0f, 0.78f, 0.64f, 1};
            l.cloudCover = 0.4f;
            l.hazeDistance = 240;
            return l;
        case Stadium::TimeOfDay::Night:
            // The floodlights from high over the corners behind the kicker: steep, cool white.
            l.sunDirection = Vector3{0.3f, -0.88f, 0.36f}.Normalized();
            l.sun = {0.97f, 0.97f, 1.0f, 1};
            l.skyAmbient = {0.2f, 0.22f, 0.3f, 1};
            l.groundAmbient = {0.16f, 0.17f, 0.16f, 1};
            l.zenith = {0.01f, 0.015f, 0.05f, 1};
            l.horizon = {0.09f, 0.1f, 0.16f, 1};
            l.cloud = {0.12f, 0.12f, 0.16f, 1};
            l.cloudCover = 0.2f;
            l.hazeDistance = 320;
            l.sunDisc = 0;
            l.stars = 1;
            return l;
    }
    return day;
}

float LampGlow(Stadium::TimeOfDay time) {
    return time == Stadium::TimeOfDay::Night ? 1.0f : time == Stadium::TimeOfDay::Dusk ? 0.45f : 0;
}

FloodlightGlow::FloodlightGlow() {
    mProgram = LinkProgramParts("GLOW", {kGlowVertex}, {kGlowFragment});
    mViewProj = glGetUniformLocation(mProgram, "uViewProj");
    mRight = glGetUniformLocation(mProgram, "uRight");
    mUp = glGetUniformLocation(mProgram, "uUp");
    mGlow = glGetUniformLocation(mProgram, "uGlow");
    glGenVertexArrays(1, &mVao);
    glGenBuffers(1, &mBuffer);
    glBindVertexArray(mVao);
    glBindBuffer(GL_ARRAY_BUFFER, mBuffer);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 4, GL_FLOAT, GL_FALSE, sizeof(GlowVertex), nullptr);
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, sizeof(GlowVertex),
                          reinterpret_cast<void*>(4 * sizeof(float)));
    glBindVertexArray(0);
}

FloodlightGlow::~FloodlightGlow() {
    glDeleteBuffers(1, &mBuffer);
    glDeleteVertexArrays(1, &mVao);
    glDeleteProgram(mProgram);
}

void FloodlightGlow::SetLamps(const std::vector<Lamp>& lamps) {
    std::vector<GlowVertex> v;
    for (const Lamp& l : lamps)
        for (auto [u, w] : {std::pair{-1, -1}, {1, -1}, {1, 1}, {-1, -1}, {1, 1}, {-1, 1}})
            v.push_back({l.position.x, l.position.y, l.position.z, l.size, float(u), float(w)});
    glBindBuffer(GL_ARRAY_BUFFER, mBuffer);
    glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(v.size() * sizeof(GlowVertex)), v.data(),
                 GL_STATIC_DRAW);
    glBindBuffer(GL_ARRAY_BUFFER, 0);
    mCount = int(v.size());
}

void FloodlightGlow::Draw(const SceneCamera& camera, const Mat4& viewProj, float glow) {
    if (glow <= 0 || mCount == 0) return;
    Vector3 f = camera.forward.Normalized();
    Vector3 r = Vector3::Cross({0, 1, 0}, f).Normalized(), u = Vector3::Cross(f, r);
    GLboolean blend = glIsEnabled(GL_BLEND);
    glEnable(GL_BLEND);
    glBlendFunc(GL_ONE, GL_ONE);
    glDepthMask(GL_FALSE);
    glUseProgram(mProgram);
    glUniformMatrix4fv(mViewProj, 1, GL_FALSE, viewProj.data());
    glUniform3f(mRight, r.x, r.y, r.z);
    glUniform3f(mUp, u.x, u.y, u.z);
    glUniform1f(mGlow, glow);
    glBindVertexArray(mVao);
    glDrawArrays(GL_TRIANGLES, 0, mCount);
    glBindVertexArray(0);
    glDepthMask(GL_TRUE);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    if (!blend) glDisable(GL_BLEND);
}

}  // namespace fg
