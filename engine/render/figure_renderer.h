// Draws the frame's skinned figures (engine/render/figures.h) with OpenGL 3.3 core or WebGL 2:
// the skinning on the GPU (each vertex blends the matrices of its two bones), the kit's colours
// by region, the number printed on the shirt's back as seven-segment digits, and the scene's
// directional light. One draw call per figure. Needs a current GL context from construction to
// destruction; main thread only.
#pragma once

#include <cstddef>
#include <memory>
#include <unordered_map>
#include <vector>

#include "engine/render/figures.h"
#include "engine/render/matrix.h"
#include "engine/render/shaders.h"

namespace fg {

class FigureRenderer {
public:
    // Compiles the shaders, their shadow lookups of `pcfTaps` (ShadowDefines). Throws
    // RenderError with the driver's message.
    explicit FigureRenderer(int pcfTaps = 4);
    ~FigureRenderer();
    FigureRenderer(const FigureRenderer&) = delete;
    FigureRenderer& operator=(const FigureRenderer&) = delete;

    // The opaque pass (engine/render/frame_passes.h): draws into the bound framebuffer with
    // depth test on and the shadow map on kShadowMapUnit; uploads a mesh the first time it is
    // drawn and lets go of those no longer drawn. Once per frame, after DrawDepth.
    void Draw(const std::vector<FigureDraw>& figures, const Mat4& viewProj,
              const LightFrame& light);
    // The shadow pass: the figures' depth seen through `sunViewProj`, into the bound (shadow
    // map's) framebuffer.
    void DrawDepth(const std::vector<FigureDraw>& figures, const Mat4& sunViewProj);

private:
    struct Uploaded {
        std::weak_ptr<const FigureMesh> mesh;  // tells a freed mesh from a new one at its address
        unsigned vao = 0, vbo = 0, ebo = 0;
        int indexCount = 0;
        bool used = false;
    };
    Uploaded& UploadOnce(const std::shared_ptr<const FigureMesh>& mesh);
    void Free(Uploaded& u);

    struct Program {
        explicit Program(unsigned program);
        unsigned id = 0;
        int viewProjLoc = -1, bonesLoc = -1, colorsLoc = -1, numberLoc = -1, numberColorLoc = -1;
        LightUniforms light;
    };
    void DrawWith(const Program& program, const std::vector<FigureDraw>& figures);

    Program mLit, mDepth;
    std::unordered_map<const FigureMesh*, Uploaded> mMeshes;
};

}  // namespace fg
