// Draws a frame's DrawBatches with OpenGL: unit meshes (box, spheres and cylinders in three
// tessellations, square), one instanced draw call per batch, a program per pass of
// draw_batches.h lit by kLightingGlsl, and a depth-only program for the shadow pass. Needs a
// current GL context from construction to destruction; main thread only.
#pragma once

#include <array>

#include "engine/render/draw_batches.h"
#include "engine/render/shaders.h"

namespace fg {

struct MeshData;

class ItemRenderer {
public:
    // Compiles the programs, their shadow lookups of `pcfTaps` (ShadowDefines), and uploads the
    // meshes. Throws RenderError with the driver's message.
    explicit ItemRenderer(int pcfTaps = 4);
    ~ItemRenderer();
    ItemRenderer(const ItemRenderer&) = delete;
    ItemRenderer& operator=(const ItemRenderer&) = delete;

    // The frame's instances, once per frame before the draws below.
    void Upload(const DrawBatches& batches);
    // Every batch of a shadow-casting pass, depth only, seen through `sunViewProj`; into
    // whatever framebuffer is bound (the shadow map's).
    void DrawCasters(const DrawBatches& batches, const Mat4& sunViewProj);
    // The batches of passes up to `last` (inclusive) from `first`, lit by `light`, with the
    // shadow map bound on kShadowMapUnit and the noise on kNoiseUnit. Depth testing is on and left
    // on.
    void DrawLit(const DrawBatches& batches, Pass first, Pass last, const Mat4& viewProj,
                 const LightFrame& light, float goalLineZ);

private:
    struct Mesh {
        unsigned vao = 0, vbo = 0, ebo = 0;
        int indexCount = 0;
    };
    struct Program {
        unsigned id = 0;
        int viewProjLoc = -1, goalLoc = -1, grassLoc = -1;
        LightUniforms light;
    };

    Mesh Upload(const MeshData& data);
    // Points the bound mesh's per-instance attributes at instance `first` of the instance buffer.
    void PointInstances(int first);
    void DrawBatch(const Batch& b);

    std::array<Program, kLitPassCount> mPrograms;
    Program mDepth;
    std::array<Mesh, kMeshCount> mMeshes;
    unsigned mInstanceBuffer = 0;
};

}  // namespace fg
