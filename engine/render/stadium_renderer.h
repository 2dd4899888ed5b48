// Draws the frame's stadium (stadium.h): the stands and towers as one mesh lit per vertex (no
// shadow lookups: they are far away and large), the boards with their generated texture
// (boards.h), the crowd (crowd.h) and, in the transparent pass, the floodlights' glow
// (floodlights.h). The geometry and the texture are made again only when the look changes.
// Nothing of it casts into the shadow map. Needs a current GL context from construction to
// destruction; main thread only.
#pragma once

#include <memory>
#include <optional>

#include "engine/render/crowd.h"
#include "engine/render/draw_list.h"
#include "engine/render/floodlights.h"
#include "engine/render/shaders.h"
#include "engine/render/stadium.h"

namespace fg {

class StadiumRenderer {
public:
    // Throws RenderError with the driver's message.
    StadiumRenderer();
    ~StadiumRenderer();
    StadiumRenderer(const StadiumRenderer&) = delete;
    StadiumRenderer& operator=(const StadiumRenderer&) = delete;

    // The share (0..1) of the scene's crowd that is drawn: the quality tier's knob.
    void SetCrowdShare(float share) { mCrowdShare = share; }

    // The opaque pass: stands, towers, boards and crowd, lit by `light`. Depth testing on.
    void DrawOpaque(const StadiumDraw& stadium, const Mat4& viewProj, const LightFrame& light);
    // The transparent pass: the lamps' glow, added over the opaque depth.
    void DrawGlow(const StadiumDraw& stadium, const SceneCamera& camera, const Mat4& viewProj);

    std::size_t spectatorsDrawn() const { return mCrowd.drawn(); }

private:
    void Rebuild(const StadiumLook& look);

    unsigned mProgram = 0, mVao = 0, mBuffer = 0;
    int mViewProj = -1, mGlowLoc = -1, mBoardsLoc = -1;
    LightUniforms mLight;
    int mStandVertices = 0, mBoardVertices = 0;
    unsigned mBoardTexture = 0;
    CrowdRenderer mCrowd;
    FloodlightGlow mGlow;
    std::optional<StadiumLook> mLook;  // what the buffers hold
    float mCrowdShare = 1;
};

}  // namespace fg
