#include "engine/render/item_renderer.h"

#include <cstddef>
#include <string>

#include "engine/render/gl.h"
#include "engine/render/item_shaders.h"
#include "engine/render/meshes.h"

namespace fg {

namespace {

// Vertex attributes: the mesh's position and normal, then the Instance fields.
constexpr unsigned kModelAttrib = 2;   // mat4: 2..5
constexpr unsigned kNormalAttrib = 6;  // mat3: 6..8
constexpr unsigned kColorAttrib = 9;

// By Pass.
const char* const kPassDefines[] = {"PASS_PLAIN", "PASS_BALL", "PASS_NET", "PASS_PITCH",
                                    "PASS_PARTICLE"};

MeshData DataOf(MeshId id) {
    switch (id) {
        case MeshId::Box:
            return BoxData();
        case MeshId::SphereCoarse:
            return SphereData(6, 10);
        case MeshId::SphereMedium:
            return SphereData(10, 16);
        case MeshId::SphereFine:
            return SphereData(16, 24);
        case MeshId::CylinderCoarse:
            return CylinderData(10);
        case MeshId::CylinderMedium:
            return CylinderData(16);
        case MeshId::CylinderFine:
            return CylinderData(24);
        case MeshId::Square:
            break;
    }
    return SquareData();
}

bool CastingPass(Pass p) {
    return p == Pass::Plain || p == Pass::Ball;  // as CastsShadow: not the net, not the pitch
}

}  // namespace

ItemRenderer::ItemRenderer(int pcfTaps) {
    for (int p = 0; p < kLitPassCount; ++p) {
        Program& program = mPrograms[std::size_t(p)];
        program.id = LinkProgramParts(kPassDefines[p] + ShadowDefines(pcfTaps),
                                      {kShadowVertexGlsl, kItemVertexGlsl},
                                      {kLightingGlsl, kItemFragmentGlsl});
        program.viewProjLoc = glGetUniformLocation(program.id, "uViewProj");
        program.goalLoc = glGetUniformLocation(program.id, "uGoalZ");
        program.grassLoc = glGetUniformLocation(program.id, "uGrass");
        program.light = LightUniforms(program.id);
    }
    mDepth.id =
        LinkProgramParts("PASS_DEPTH", {kShadowVertexGlsl, kItemVertexGlsl}, {kDepthFragmentGlsl});
    mDepth.viewProjLoc = glGetUniformLocation(mDepth.id, "uViewProj");
    glGenBuffers(1, &mInstanceBuffer);
    for (int i = 0; i < kMeshCount; ++i) mMeshes[std::size_t(i)] = Upload(DataOf(MeshId(i)));
}

ItemRenderer::~ItemRenderer() {
    for (Mesh& m : mMeshes) {
        glDeleteBuffers(1, &m.vbo);
        glDeleteBuffers(1, &m.ebo);
        glDeleteVertexArrays(1, &m.vao);
    }
    glDeleteBuffers(1, &mInstanceBuffer);
    for (Program& p : mPrograms) glDeleteProgram(p.id);
    glDeleteProgram(mDepth.id);
}

ItemRenderer::Mesh ItemRenderer::Upload(const MeshData& data) {
    Mesh m;
    glGenVertexArrays(1, &m.vao);
    glBindVertexArray(m.vao);
    glGenBuffers(1, &m.vbo);
    glBindBuffer(GL_ARRAY_BUFFER, m.vbo);
    glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(data.vertices.size() * sizeof(float)),
                 data.vertices.data(), GL_STATIC_DRAW);
    glGenBuffers(1, &m.ebo);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, m.ebo);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, GLsizeiptr(data.indices.size() * sizeof(unsigned)),
                 data.indices.data(), GL_STATIC_DRAW);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, 6 * sizeof(float), nullptr);
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, 6 * sizeof(float),
                          reinterpret_cast<void*>(3 * sizeof(float)));
    for (unsigned a = kModelAttrib; a <= kColorAttrib; ++a) {
        glEnableVertexAttribArray(a);
        glVertexAttribDivisor(a, 1);
    }
    glBindVertexArray(0);
    m.indexCount = int(data.indices.size());
    return m;
}

void ItemRenderer::Upload(const DrawBatches& batches) {
    glBindBuffer(GL_ARRAY_BUFFER, mInstanceBuffer);
    glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(batches.instances.size() * sizeof(Instance)),
                 batches.instances.data(), GL_STREAM_DRAW);
}

void ItemRenderer::PointInstances(int first) {
    constexpr GLsizei stride = sizeof(Instance);
    auto at = [first](std::size_t field, std::size_t floats) {
        return reinterpret_cast<void*>(std::size_t(first) * sizeof(Instance) + field +
                                       floats * sizeof(float));
    };
    glBindBuffer(GL_ARRAY_BUFFER, mInstanceBuffer);
    for (unsigned c = 0; c < 4; ++c)
        glVertexAttribPointer(kModelAttrib + c, 4, GL_FLOAT, GL_FALSE, stride,
                              at(offsetof(Instance, model), 4 * c));
    for (unsigned c = 0; c < 3; ++c)
        glVertexAttribPointer(kNormalAttrib + c, 3, GL_FLOAT, GL_FALSE, stride,
                              at(offsetof(Instance, normal), 3 * c));
    glVertexAttribPointer(kColorAttrib, 4, GL_FLOAT, GL_FALSE, stride,
                          at(offsetof(Instance, color), 0));
}

void ItemRenderer::DrawBatch(const Batch& b) {
    const Mesh& mesh = mMeshes[std::size_t(b.mesh)];
    glBindVertexArray(mesh.vao);
    PointInstances(b.first);
    glDrawElementsInstanced(GL_TRIANGLES, mesh.indexCount, GL_UNSIGNED_INT, nullptr, b.count);
}

void ItemRenderer::DrawCasters(const DrawBatches& batches, const Mat4& sunViewProj) {
    glUseProgram(mDepth.id);
    glUniformMatrix4fv(mDepth.viewProjLoc, 1, GL_FALSE, sunViewProj.data());
    for (const Batch& b : batches.batches)
        if (CastingPass(b.pass)) DrawBatch(b);
    glBindVertexArray(0);
}

void ItemRenderer::DrawLit(const DrawBatches& batches, Pass first, Pass last, const Mat4& viewProj,
                           const LightFrame& light, float goalLineZ) {
    int program = -1;
    for (const Batch& b : batches.batches) {
        if (b.pass < first || b.pass > last) continue;
        if (int(b.pass) != program) {
            program = int(b.pass);
            const Program& p = mPrograms[std::size_t(program)];
            glUseProgram(p.id);
            glUniformMatrix4fv(p.viewProjLoc, 1, GL_FALSE, viewProj.data());
            if (p.goalLoc >= 0) glUniform1f(p.goalLoc, goalLineZ);
            if (p.grassLoc >= 0) glUniform1i(p.grassLoc, kNoiseUnit);
            p.light.Set(light);
            // Drawn after them, the pitch loses its ties with what lies on it.
            glDepthFunc(b.pass == Pass::Pitch ? GL_LESS : GL_LEQUAL);
        }
        DrawBatch(b);
    }
    glDepthFunc(GL_LEQUAL);
    glBindVertexArray(0);
}

}  // namespace fg
