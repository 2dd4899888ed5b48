/*
 * Keeps one vertex buffer and one texture for the stadium last drawn, and draws from them each
 * frame. DrawOpaque compares the frame's look with the stored one and calls Rebuild when they
 * differ, which refills the buffer and texture and hands the seats and lamps to the crowd and glow
 * renderers. Stands and boards share a single draw call, told apart in the shader by a surface
 * number in each vertex. DrawGlow uses the lamps left by the last Rebuild, so it belongs after
 * DrawOpaque in a frame.
 */
#include "engine/render/stadium_renderer.h"

#include <algorithm>
#include <vector>

#include "engine/render/boards.h"
#include "engine/render/gl.h"
#include "engine/render/stadium_mesh.h"

namespace fg {

namespace {

// The boards' texture's unit: past the frame's shared ones (shaders.h).
constexpr int kBoardUnit = 2;

// What the shader reads of a vertex: the surface as a number, the boards' texture coordinates
// or the seats' run along their row.
enum Surface { kPlain = 0, kSeats = 1, kLamp = 2, kBoard = 3 };
// Thirteen floats with no padding. The constructor's attribute offsets (0, 3, 6, 10) count floats
// in this order, and the shader's aExtra is u, v and surface, so a change here must be made there
// too.
struct GpuVertex {
    float x, y, z, nx, ny, nz, r, g, b, a, u, v, surface;
};

// Light is summed on squared display colours, an approximate linear space that the fragment shader
// leaves again with sqrt. Surface numbers are compared at half steps because they arrive as
// floats. Haze reaches one half at uHazeDistance and three quarters at twice that.
const char* const kStandVertex = R"(
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec4 aColor;
layout(location = 3) in vec3 aExtra;
uniform mat4 uViewProj;
uniform vec3 uSunDir, uSunColor, uSkyAmbient, uGroundAmbient, uEye;
uniform float uHazeDistance, uGlow;
out vec3 vColor;
out vec2 vPattern;
out float vSurface, vHaze;
void main() {
    vec3 n = aNormal;
    vec3 light = mix(uGroundAmbient, uSkyAmbient, 0.5 + 0.5 * n.y) +
                 uSunColor * max(dot(n, -uSunDir), 0.0);
    float surface = aExtra.z;
    // The boards shine of their own, whatever the light.
    vColor = surface > 2.5 ? max(light, vec3(0.8)) : aColor.rgb * aColor.rgb * light;
    if (surface > 1.5 && surface < 2.5) vColor += vec3(1.0, 0.97, 0.9) * 3.0 * uGlow;
    vPattern = aExtra.xy;
    vSurface = surface;
    vHaze = 1.0 - exp2(-length(aPos - uEye) / uHazeDistance);
    gl_Position = uViewProj * vec4(aPos, 1.0);
}
)";

// Seats repeat every 0.5 m of `along`: at 0.45 m, fract(0.9) is over 0.86 and dark, so the last 7
// cm of each seat is gap. GLSL's fract rounds down, so the pattern carries on evenly through the
// negative half of a row.
const char* const kStandFragment = R"(
in vec3 vColor;
in vec2 vPattern;
in float vSurface, vHaze;
uniform vec3 uHazeColor;
uniform sampler2D uBoards;
out vec4 oColor;
void main() {
    vec3 c = vColor;
    if (vSurface > 2.5) {
        vec3 t = texture(uBoards, vPattern).rgb;
        c *= t * t;
    } else if (vSurface > 0.5 && vSurface < 1.5 && fract(vPattern.x * 2.0) > 0.86) {
        c *= 0.3;  // the gap between two seats
    }
    oColor = vec4(sqrt(clamp(mix(c, uHazeColor, vHaze), 0.0, 1.0)), 1.0);
}
)";

void Append(std::vector<GpuVertex>& out, const StadiumVertex& v) {
    float surface = v.surface == StadiumSurface::Seats  ? kSeats
                    : v.surface == StadiumSurface::Lamp ? kLamp
                                                        : kPlain;
    out.push_back({v.position.x, v.position.y, v.position.z, v.normal.x, v.normal.y, v.normal.z,
                   v.color.r, v.color.g, v.color.b, v.color.a, v.along, 0, surface});
}

// Each text has a horizontal band of the texture: with 3 rows, text 1 covers v from 1/3 to 2/3,
// the smaller v at the board's upper edge. The modulo lets texts beyond the row limit reuse a band
// instead of leaving the texture. The normal faces the pitch only if `right` runs as the text
// reads from there.
void AppendBoard(std::vector<GpuVertex>& out, const Board& b, int rows) {
    Vector3 up{0, 1, 0}, n = Vector3::Cross(up, b.right);
    Vector3 hr = b.right * (b.width / 2), hu = up * (b.height / 2);
    float top = float(b.text % rows) / float(rows), bottom = float(b.text % rows + 1) / float(rows);
    struct Corner {
        Vector3 p;
        float u, v;
    };
    Corner c[4] = {{b.centre - hr - hu, 0, bottom},
                   {b.centre + hr - hu, 1, bottom},
                   {b.centre + hr + hu, 1, top},
                   {b.centre - hr + hu, 0, top}};
    for (int i : {0, 1, 2, 0, 2, 3})
        out.push_back({c[i].p.x, c[i].p.y, c[i].p.z, n.x, n.y, n.z, 1, 1, 1, 1, c[i].u, c[i].v,
                       float(kBoard)});
}

}  // namespace

StadiumRenderer::StadiumRenderer() {
    mProgram = LinkProgramParts("STADIUM", {kStandVertex}, {kStandFragment});
    mViewProj = glGetUniformLocation(mProgram, "uViewProj");
    mGlowLoc = glGetUniformLocation(mProgram, "uGlow");
    mBoardsLoc = glGetUniformLocation(mProgram, "uBoards");
    mLight = LightUniforms(mProgram);
    glGenVertexArrays(1, &mVao);
    glGenBuffers(1, &mBuffer);
    glBindVertexArray(mVao);
    glBindBuffer(GL_ARRAY_BUFFER, mBuffer);
    // Each pointer call records the buffer now bound in the vertex array, so Rebuild can refill
    // that buffer without setting the attributes again.
    auto attrib = [](unsigned index, int size, std::size_t offset) {
        glEnableVertexAttribArray(index);
        glVertexAttribPointer(index, size, GL_FLOAT, GL_FALSE, sizeof(GpuVertex),
                              reinterpret_cast<void*>(offset * sizeof(float)));
    };
    attrib(0, 3, 0);
    attrib(1, 3, 3);
    attrib(2, 4, 6);
    attrib(3, 3, 10);
    glBindVertexArray(0);
    glGenTextures(1, &mBoardTexture);
}

StadiumRenderer::~StadiumRenderer() {
    glDeleteTextures(1, &mBoardTexture);
    glDeleteBuffers(1, &mBuffer);
    glDeleteVertexArrays(1, &mVao);
    glDeleteProgram(mProgram);
}

void StadiumRenderer::Rebuild(const StadiumLook& look) {
    StadiumGeometry g = BuildStadium(look);
    std::vector<GpuVertex> vertices;
    vertices.reserve(g.triangles.size() + g.boards.size() * 6);
    for (const StadiumVertex& v : g.triangles) Append(vertices, v);
    // Must agree with the bands of the texture made from the same texts below, or boards would
    // show parts of two texts.
    int rows = std::clamp(int(look.boardTexts.size()), 1, kMaxBoardTexts);
    for (const Board& b : g.boards) AppendBoard(vertices, b, rows);
    mStandVertices = int(g.triangles.size());
    mBoardVertices = int(g.boards.size() * 6);
    glBindBuffer(GL_ARRAY_BUFFER, mBuffer);
    glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(vertices.size() * sizeof(GpuVertex)), vertices.data(),
                 GL_STATIC_DRAW);
    glBindBuffer(GL_ARRAY_BUFFER, 0);

    RgbaImage boards = BoardTexture(look.boardTexts, look.boardColor, look.boardTextColor);
    // The upload goes to the boards' own unit, and unit 0 is made active again afterwards for code
    // that binds without choosing one.
    glActiveTexture(GLenum(GL_TEXTURE0 + kBoardUnit));
    glBindTexture(GL_TEXTURE_2D, mBoardTexture);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, boards.width, boards.height, 0, GL_RGBA,
                 GL_UNSIGNED_BYTE, boards.pixels.data());
    glGenerateMipmap(GL_TEXTURE_2D);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glActiveTexture(GL_TEXTURE0);

    mCrowd.SetSeats(g.seats, g.groups);
    mGlow.SetLamps(g.lamps);
    // Stored last: if a step above throws, the old look stays and the next DrawOpaque tries again.
    mLook = look;
}

void StadiumRenderer::DrawOpaque(const StadiumDraw& stadium, const Mat4& viewProj,
                                 const LightFrame& light) {
    // The comparison covers the whole look, so a new crowd density or time of day also rebuilds,
    // while the clock and the cheer do not.
    if (!mLook || !(*mLook == stadium.look)) Rebuild(stadium.look);
    glUseProgram(mProgram);
    glUniformMatrix4fv(mViewProj, 1, GL_FALSE, viewProj.data());
    glUniform1f(mGlowLoc, LampGlow(stadium.look.timeOfDay));
    glUniform1i(mBoardsLoc, kBoardUnit);
    mLight.Set(light);
    glActiveTexture(GLenum(GL_TEXTURE0 + kBoardUnit));
    glBindTexture(GL_TEXTURE_2D, mBoardTexture);
    glActiveTexture(GL_TEXTURE0);
    glBindVertexArray(mVao);
    glDrawArrays(GL_TRIANGLES, 0, mStandVertices + mBoardVertices);
    glBindVertexArray(0);
    // The scene's wish times the tier's share: 0.8 at a share of 0.5 draws a density of 0.4.
    float density = stadium.look.crowdDensity * std::clamp(mCrowdShare, 0.0f, 1.0f);
    mCrowd.Draw(viewProj, light, density, stadium.time, CheerAmount(stadium.sinceCheer));
}

void StadiumRenderer::DrawGlow(const StadiumDraw& stadium, const SceneCamera& camera,
                               const Mat4& viewProj) {
    mGlow.Draw(camera, viewProj, LampGlow(stadium.look.timeOfDay));
}

}  // namespace fg
