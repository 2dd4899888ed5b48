#include "engine/render/figure_renderer.h"

#include <array>
#include <cstddef>

#include "engine/render/gl.h"
#include "engine/render/shaders.h"

namespace fg {

namespace {

const char* kVertexShader = R"(
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aBones;
layout(location = 3) in float aWeight;
layout(location = 4) in float aRegion;
layout(location = 5) in vec2 aPrint;
uniform mat4 uViewProj;
uniform mat4 uBones[9];
uniform vec3 uColors[7];
out vec3 vWorld;
out vec3 vNormal;
out vec3 vColor;
out vec2 vPrint;
void main() {
    mat4 skin = uBones[int(aBones.x + 0.5)] * aWeight + uBones[int(aBones.y + 0.5)] * (1.0 - aWeight);
    vec4 world = skin * vec4(aPos, 1.0);
    vWorld = world.xyz;
    vNormal = mat3(skin) * aNormal;
    vColor = uColors[int(aRegion + 0.5)];
    vPrint = aPrint;
    PassShadow(world.xyz, normalize(vNormal));
    gl_Position = uViewProj * world;
}
)";

// The number: seven segments per digit, bit 0 the top one, then clockwise, bit 6 the middle.
// Follows kLightingGlsl.
const char* kFragmentShader = R"(
in vec3 vWorld;
in vec3 vNormal;
in vec3 vColor;
in vec2 vPrint;
uniform int uNumber;
uniform vec3 uNumberColor;
out vec4 oColor;

const int kDigits[10] = int[10](0x3F, 0x06, 0x5B, 0x4F, 0x66, 0x6D, 0x7D, 0x07, 0x7F, 0x6F);

float ToSegment(vec2 p, vec2 a, vec2 b) {
    vec2 pa = p - a, ba = b - a;
    return length(pa - ba * clamp(dot(pa, ba) / dot(ba, ba), 0.0, 1.0));
}

// Ink of digit d at p in its cell (0..1 both ways, y up).
float Digit(vec2 p, int d) {
    int m = kDigits[d];
    vec2 tl = vec2(0.25, 0.9), tr = vec2(0.75, 0.9), ml = vec2(0.25, 0.5), mr = vec2(0.75, 0.5),
         bl = vec2(0.25, 0.1), br = vec2(0.75, 0.1);
    float k = 1e3;
    if ((m & 1) != 0) k = min(k, ToSegment(p, tl, tr));
    if ((m & 2) != 0) k = min(k, ToSegment(p, tr, mr));
    if ((m & 4) != 0) k = min(k, ToSegment(p, mr, br));
    if ((m & 8) != 0) k = min(k, ToSegment(p, bl, br));
    if ((m & 16) != 0) k = min(k, ToSegment(p, ml, bl));
    if ((m & 32) != 0) k = min(k, ToSegment(p, tl, ml));
    if ((m & 64) != 0) k = min(k, ToSegment(p, ml, mr));
    return 1.0 - smoothstep(0.08, 0.12, k);
}

float Print(vec2 uv) {
    if (uv.x < 0.0 || uv.x > 1.0 || uv.y < 0.0 || uv.y > 1.0) return 0.0;
    if (uNumber < 10) return Digit(vec2(uv.x * 2.0 - 0.5, uv.y), uNumber);
    int tens = uNumber / 10;
    return uv.x < 0.5 ? Digit(vec2(uv.x * 2.0, uv.y), tens)
                      : Digit(vec2(uv.x * 2.0 - 1.0, uv.y), uNumber - tens * 10);
}

void main() {
    vec3 base = mix(vColor, uNumberColor, Print(vPrint));
    vec3 lit = Lighting(ToLinear(base), vWorld, normalize(vNormal));
    oColor = Display(Hazed(lit, vWorld));
}
)";

const char* kDepthFragmentShader = R"(
void main() {}
)";

}  // namespace

FigureRenderer::Program::Program(unsigned program) : id(program) {
    viewProjLoc = glGetUniformLocation(id, "uViewProj");
    bonesLoc = glGetUniformLocation(id, "uBones");
    colorsLoc = glGetUniformLocation(id, "uColors");
    numberLoc = glGetUniformLocation(id, "uNumber");
    numberColorLoc = glGetUniformLocation(id, "uNumberColor");
    light = LightUniforms(id);
}

FigureRenderer::FigureRenderer(int pcfTaps)
    : mLit(LinkProgramParts("PASS_FIGURE" + ShadowDefines(pcfTaps),
                            {kShadowVertexGlsl, kVertexShader}, {kLightingGlsl, kFragmentShader})),
      mDepth(LinkProgramParts("PASS_FIGURE_DEPTH", {kShadowVertexGlsl, kVertexShader},
                              {kDepthFragmentShader})) {}

FigureRenderer::~FigureRenderer() {
    for (auto& [mesh, u] : mMeshes) Free(u);
    glDeleteProgram(mLit.id);
    glDeleteProgram(mDepth.id);
}

void FigureRenderer::Free(Uploaded& u) {
    glDeleteBuffers(1, &u.vbo);
    glDeleteBuffers(1, &u.ebo);
    glDeleteVertexArrays(1, &u.vao);
}

FigureRenderer::Uploaded& FigureRenderer::UploadOnce(
    const std::shared_ptr<const FigureMesh>& mesh) {
    Uploaded& u = mMeshes[mesh.get()];
    if (u.vao && u.mesh.lock() == mesh) return u;
    if (u.vao) Free(u);
    u = {};
    u.mesh = mesh;
    glGenVertexArrays(1, &u.vao);
    glBindVertexArray(u.vao);
    glGenBuffers(1, &u.vbo);
    glBindBuffer(GL_ARRAY_BUFFER, u.vbo);
    glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(mesh->vertices.size() * sizeof(FigureVertex)),
                 mesh->vertices.data(), GL_STATIC_DRAW);
    glGenBuffers(1, &u.ebo);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, u.ebo);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, GLsizeiptr(mesh->indices.size() * sizeof(unsigned)),
                 mesh->indices.data(), GL_STATIC_DRAW);
    struct Attribute {
        int size;
        std::size_t offset;
    };
    const Attribute attributes[] = {
        {3, offsetof(FigureVertex, position)}, {3, offsetof(FigureVertex, normal)},
        {2, offsetof(FigureVertex, bones)},    {1, offsetof(FigureVertex, weight)},
        {1, offsetof(FigureVertex, region)},   {2, offsetof(FigureVertex, print)}};
    for (unsigned i = 0; i < std::size(attributes); ++i) {
        glEnableVertexAttribArray(i);
        glVertexAttribPointer(i, attributes[i].size, GL_FLOAT, GL_FALSE, sizeof(FigureVertex),
                              reinterpret_cast<void*>(attributes[i].offset));
    }
    glBindVertexArray(0);
    u.indexCount = int(mesh->indices.size());
    return u;
}

void FigureRenderer::DrawWith(const Program& p, const std::vector<FigureDraw>& figures) {
    for (const FigureDraw& f : figures) {
        Uploaded& u = UploadOnce(f.mesh);
        u.used = true;
        std::array<float, 16 * kRigBoneCount> bones;
        for (std::size_t b = 0; b < f.bones.size(); ++b)
            std::copy(f.bones[b].m.begin(), f.bones[b].m.end(), bones.begin() + long(16 * b));
        std::array<float, 3 * kFigureRegionCount> colors;
        for (std::size_t r = 0; r < f.colors.size(); ++r) {
            colors[3 * r] = f.colors[r].r;
            colors[3 * r + 1] = f.colors[r].g;
            colors[3 * r + 2] = f.colors[r].b;
        }
        glUniformMatrix4fv(p.bonesLoc, kRigBoneCount, GL_FALSE, bones.data());
        if (p.colorsLoc >= 0) glUniform3fv(p.colorsLoc, kFigureRegionCount, colors.data());
        if (p.numberLoc >= 0) glUniform1i(p.numberLoc, f.number);
        if (p.numberColorLoc >= 0)
            glUniform3f(p.numberColorLoc, f.numberColor.r, f.numberColor.g, f.numberColor.b);
        glBindVertexArray(u.vao);
        glDrawElements(GL_TRIANGLES, u.indexCount, GL_UNSIGNED_INT, nullptr);
    }
    glBindVertexArray(0);
}

void FigureRenderer::DrawDepth(const std::vector<FigureDraw>& figures, const Mat4& sunViewProj) {
    if (figures.empty()) return;
    glUseProgram(mDepth.id);
    glUniformMatrix4fv(mDepth.viewProjLoc, 1, GL_FALSE, sunViewProj.data());
    DrawWith(mDepth, figures);
}

void FigureRenderer::Draw(const std::vector<FigureDraw>& figures, const Mat4& viewProj,
                          const LightFrame& light) {
    for (auto& [mesh, u] : mMeshes) u.used = false;
    if (!figures.empty()) {
        glUseProgram(mLit.id);
        glUniformMatrix4fv(mLit.viewProjLoc, 1, GL_FALSE, viewProj.data());
        mLit.light.Set(light);
        DrawWith(mLit, figures);
    }
    for (auto it = mMeshes.begin(); it != mMeshes.end();) {
        if (it->second.used) {
            ++it;
            continue;
        }
        Free(it->second);
        it = mMeshes.erase(it);
    }
}

}  // namespace fg
