#include "engine/render/crowd.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "engine/render/gl.h"

namespace fg {

namespace {

// One spectator's parts in his own plane, metres from his seat's top (x across, y up), the
// third value the part: 0 torso, 1 head, 2 left arm, 3 right arm, 4 legs.
constexpr std::array<float, 66> kFigure = {
    -0.17f, -0.45f, 4, 0.17f,  -0.45f, 4, 0.17f,  0.02f, 4, -0.17f, 0.02f, 4,  // legs
    -0.17f, 0.0f,   0, 0.17f,  0.0f,   0, 0.21f,  0.55f, 0, -0.21f, 0.55f, 0,  // torso
    0.0f,   0.57f,  1, 0.1f,   0.63f,  1, 0.1f,   0.76f, 1, 0.0f,   0.82f, 1,  // head
    -0.1f,  0.76f,  1, -0.1f,  0.63f,  1,                                      //
    -0.27f, 0.06f,  2, -0.19f, 0.06f,  2, -0.19f, 0.52f, 2, -0.27f, 0.52f, 2,  // left arm
    0.19f,  0.06f,  3, 0.27f,  0.06f,  3, 0.27f,  0.52f, 3, 0.19f,  0.52f, 3,  // right arm
};
constexpr std::array<unsigned short, 36> kFigureIndices = {
    0, 1,  2,  0, 2,  3,  4,  5,  6,  4,  6,  7,  8,  9,  10, 8,  10, 11,
    8, 11, 12, 8, 12, 13, 14, 15, 16, 14, 16, 17, 18, 19, 20, 18, 20, 21};

// Per seat: its position and phase, then its shirt (display colour) and shade.
struct SeatInstance {
    float x, y, z, phase;
    float r, g, b, shade;
};

constexpr unsigned kSeatAttrib = 1, kShirtAttrib = 2;

const char* const kCrowdVertex = R"(
layout(location = 0) in vec3 aLocal;
layout(location = 1) in vec4 iSeat;
layout(location = 2) in vec4 iShirt;
uniform mat4 uViewProj;
uniform float uTime, uCheer;
uniform vec3 uSunDir, uSunColor, uSkyAmbient, uGroundAmbient, uHazeColor, uEye;
uniform float uHazeDistance;
out vec3 vColor;

const vec3 kSkins[4] = vec3[4](vec3(0.93, 0.78, 0.64), vec3(0.78, 0.58, 0.42),
                               vec3(0.55, 0.38, 0.26), vec3(0.34, 0.22, 0.15));

void main() {
    float phase = iSeat.w, part = aLocal.z;
    vec2 p = aLocal.xy;
    // Most of the crowd cheers; a few stay seated.
    float cheering = uCheer * step(0.12, fract(phase * 5.31));
    float lift = cheering * (0.45 + 0.24 * abs(sin(3.14159 * (uTime * 2.3 + phase))));
    if (part > 1.5 && part < 3.5) {  // an arm, turned up about its shoulder
        float side = part < 2.5 ? -1.0 : 1.0;
        vec2 shoulder = vec2(side * 0.23, 0.5), q = p - shoulder;
        float a = side * cheering * (2.5 + 0.3 * sin(uTime * 7.0 + phase * 9.0));
        p = shoulder + vec2(q.x * cos(a) - q.y * sin(a), q.x * sin(a) + q.y * cos(a));
    }
    p.x += 0.03 * sin(uTime * 1.7 + phase * 6.283) * (p.y + 0.45);
    vec2 toEye = normalize(uEye.xz - iSeat.xz + vec2(1e-4, 0.0));
    vec2 across = vec2(toEye.y, -toEye.x);
    vec3 world = iSeat.xyz + vec3(across.x * p.x, p.y + lift, across.y * p.x);

    vec3 albedo = part > 3.5 ? vec3(0.13, 0.13, 0.16)
                : part > 0.5 && part < 1.5 ? kSkins[int(fract(phase * 13.7) * 3.99)]
                : iShirt.rgb;
    albedo *= albedo;
    vec3 n = normalize(vec3(toEye.x, 0.35, toEye.y));
    vec3 light = mix(uGroundAmbient, uSkyAmbient, 0.5 + 0.5 * n.y) +
                 uSunColor * max(dot(n, -uSunDir), 0.0);
    vec3 c = albedo * light * iShirt.w;
    float haze = 1.0 - exp2(-length(world - uEye) / uHazeDistance);
    vColor = mix(c, uHazeColor, haze);
    gl_Position = uViewProj * vec4(world, 1.0);
}
)";

const char* const kCrowdFragment = R"(
in vec3 vColor;
out vec4 oColor;
void main() { oColor = vec4(sqrt(clamp(vColor, 0.0, 1.0)), 1.0); }
)";

}  // namespace

float CheerAmount(float since) {
    constexpr float kUp = 0.33f, kHold = 5.0f, kDown = 1.5f;
    if (since < 0) return 0;
    if (since < kUp) return since / kUp;
    if (since < kHold) return 1;
    return std::max(0.0f, 1 - (since - kHold) / kDown);
}

bool BoxInView(const Mat4& viewProj, Vector3 low, Vector3 high) {
    // Outside when every corner is beyond the same one of the six clip planes.
    int outside[6] = {0, 0, 0, 0, 0, 0};
    for (int i = 0; i < 8; ++i) {
        Vector3 p{i & 1 ? high.x : low.x, i & 2 ? high.y : low.y, i & 4 ? high.z : low.z};
        float c[4];
        for (int r = 0; r < 4; ++r)
            c[r] = viewProj.at(r, 0) * p.x + viewProj.at(r, 1) * p.y + viewProj.at(r, 2) * p.z +
                   viewProj.at(r, 3);
        for (int axis = 0; axis < 3; ++axis) {
            outside[2 * axis] += c[axis] < -c[3];
            outside[2 * axis + 1] += c[axis] > c[3];
        }
    }
    return std::none_of(std::begin(outside), std::end(outside), [](int n) { return n == 8; });
}

CrowdRenderer::CrowdRenderer() {
    mProgram = LinkProgramParts("CROWD", {kCrowdVertex}, {kCrowdFragment});
    auto at = [this](const char* name) { return glGetUniformLocation(mProgram, name); };
    mViewProj = at("uViewProj");
    mTime = at("uTime");
    mCheer = at("uCheer");
    mLight = LightUniforms(mProgram);
    glGenVertexArrays(1, &mVao);
    glBindVertexArray(mVao);
    glGenBuffers(1, &mMesh);
    glBindBuffer(GL_ARRAY_BUFFER, mMesh);
    glBufferData(GL_ARRAY_BUFFER, sizeof kFigure, kFigure.data(), GL_STATIC_DRAW);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, 3 * sizeof(float), nullptr);
    glGenBuffers(1, &mIndices);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, mIndices);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, sizeof kFigureIndices, kFigureIndices.data(),
                 GL_STATIC_DRAW);
    mIndexCount = int(kFigureIndices.size());
    glGenBuffers(1, &mInstances);
    for (unsigned a : {kSeatAttrib, kShirtAttrib}) {
        glEnableVertexAttribArray(a);
        glVertexAttribDivisor(a, 1);
    }
    glBindVertexArray(0);
}

CrowdRenderer::~CrowdRenderer() {
    glDeleteBuffers(1, &mInstances);
    glDeleteBuffers(1, &mIndices);
    glDeleteBuffers(1, &mMesh);
    glDeleteVertexArrays(1, &mVao);
    glDeleteProgram(mProgram);
}

void CrowdRenderer::SetSeats(const std::vector<Seat>& seats, const std::vector<SeatGroup>& groups) {
    mSeats = seats;
    mGroups = groups;
    std::vector<SeatInstance> data;
    data.reserve(seats.size());
    for (const Seat& s : seats)
        data.push_back({s.position.x, s.position.y, s.position.z, s.phase, s.shirt.r, s.shirt.g,
                        s.shirt.b, s.shade});
    glBindBuffer(GL_ARRAY_BUFFER, mInstances);
    glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(data.size() * sizeof(SeatInstance)), data.data(),
                 GL_STATIC_DRAW);
    glBindBuffer(GL_ARRAY_BUFFER, 0);
}

void CrowdRenderer::Draw(const Mat4& viewProj, const LightFrame& light, float density, float time,
                         float cheer) {
    mDrawn = 0;
    glUseProgram(mProgram);
    glUniformMatrix4fv(mViewProj, 1, GL_FALSE, viewProj.data());
    glUniform1f(mTime, time);
    glUniform1f(mCheer, cheer);
    mLight.Set(light);
    glBindVertexArray(mVao);
    glBindBuffer(GL_ARRAY_BUFFER, mInstances);
    for (const SeatGroup& g : mGroups) {
        std::size_t count = TakenSeats(mSeats, g, density);
        if (count == 0 || !BoxInView(viewProj, g.low, g.high)) continue;
        auto at = [&g](std::size_t offset) {
            return reinterpret_cast<void*>(g.first * sizeof(SeatInstance) + offset);
        };
        glVertexAttribPointer(kSeatAttrib, 4, GL_FLOAT, GL_FALSE, sizeof(SeatInstance), at(0));
        glVertexAttribPointer(kShirtAttrib, 4, GL_FLOAT, GL_FALSE, sizeof(SeatInstance),
                              at(4 * sizeof(float)));
        glDrawElementsInstanced(GL_TRIANGLES, mIndexCount, GL_UNSIGNED_SHORT, nullptr,
                                GLsizei(count));
        mDrawn += count;
    }
    glBindVertexArray(0);
}

}  // namespace fg
