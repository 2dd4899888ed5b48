// The frame's drawing, pass by pass:
//   1. shadow   the casters' depth (items and figures) from the sun into the shadow map
//               (shadow_map.h)
//   2. opaque   the items and the skinned figures (figure_renderer.h) lit by the sun and the
//               sky, shadowed through the map (item_renderer.h); the stadium
//               (stadium_renderer.h); the pitch last of them
//   3. sky      every pixel left uncovered (sky.h)
//   4. transparent the particles and the trails (trail_renderer.h), blended over the opaque
//               depth without writing it; the floodlights' glow added
// A stadium's time of day sets the frame's light from the daylight of light() (floodlights.h).
//   5. UI       the host's widgets, after Draw returns
// The light of every lit pass comes from kLightingGlsl (engine/render/shaders.h); another draw
// path joins passes 1 and 2 through a PassHook.
// Needs a current GL context from construction to destruction; main thread only.
#pragma once

#include <memory>
#include <vector>

#include "engine/render/draw_batches.h"
#include "engine/render/draw_list.h"
#include "engine/render/scene_light.h"
#include "engine/render/shaders.h"

namespace fg {

class FigureRenderer;
class ItemRenderer;
class NoiseTexture;
class ShadowMap;
class SkyRenderer;
class StadiumRenderer;
class TrailRenderer;

// A rectangle of the framebuffer in pixels, origin at the bottom left (as glViewport takes it).
struct Viewport {
    int x = 0, y = 0, width = 0, height = 0;
};

// A draw path of its own in the frame's passes. Called on the main thread from Draw, in the
// order hooks were added, with the GL state each call describes; a hook restores any other
// state it changes.
class PassHook {
public:
    virtual ~PassHook() = default;
    // The shadow pass: the shadow map's framebuffer is bound and cleared, depth test and writes
    // on, colour writes off. Draw depth only, through `sunViewProj`. Not called when nothing
    // near the camera casts.
    virtual void DrawShadowCasters(const Mat4& sunViewProj) { (void)sunViewProj; }
    // The opaque pass, after the items and before the pitch: the window's framebuffer and the
    // view's viewport, depth test on (LEQUAL), the shadow map on kShadowMapUnit. Draw lit with
    // kLightingGlsl, giving it `light` through LightUniforms.
    virtual void DrawOpaque(const Mat4& viewProj, const LightFrame& light) {
        (void)viewProj;
        (void)light;
    }
};

class FramePasses {
public:
    // Compiles the shaders, uploads the meshes, makes the shadow map of `shadowMapSize` texels
    // a side. Throws RenderError with what failed.
    explicit FramePasses(int shadowMapSize = kDefaultShadowMapSize);
    ~FramePasses();
    FramePasses(const FramePasses&) = delete;
    FramePasses& operator=(const FramePasses&) = delete;

    static constexpr int kDefaultShadowMapSize = 1024;

    // Clears the framebuffer of `framebufferW` x `framebufferH` pixels to black (the bars), then
    // draws the list into `view` in the passes above.
    // `heightScale` (>= 1) is how much taller `view` is than the screen's own shape at its width
    // (letterbox.h's FillTall): the camera's vertical field grows by it, and the picture keeps
    // its framing across.
    void Draw(const DrawList& list, int framebufferW, int framebufferH, Viewport view,
              float heightScale = 1);
    // Draws the same list seen from `camera` into `inset`, framed in white, over what is drawn,
    // in the same passes.
    void DrawInset(const DrawList& list, const SceneCamera& camera, Viewport inset);
    // Joins `hook` to the passes; it must outlive them or be removed first.
    void AddHook(PassHook* hook);
    void RemoveHook(PassHook* hook);

    // The daylight; a stadium at dusk or night draws in its own light made from it.
    SceneLight& light() { return mDaylight; }
    StadiumRenderer& stadium() { return *mStadium; }

private:
    void Clear(int framebufferW, int framebufferH, Viewport view);
    // The list into `view`, its camera's vertical field grown by `heightScale` (Draw's).
    void DrawView(const DrawList& list, Viewport view, float heightScale);
    LightFrame ShadowPass(const DrawList& list, const DrawBatches& batches);

    SceneLight mDaylight;
    SceneLight mLight;  // this frame's
    BatchBuilder mBatcher;
    std::unique_ptr<ItemRenderer> mItems;
    std::unique_ptr<FigureRenderer> mFigures;
    std::unique_ptr<ShadowMap> mShadowMap;
    std::unique_ptr<NoiseTexture> mNoise;
    std::unique_ptr<SkyRenderer> mSky;
    std::unique_ptr<TrailRenderer> mTrails;
    std::unique_ptr<StadiumRenderer> mStadium;
    std::vector<PassHook*> mHooks;
    DrawList mInset;  // the inset's copy of the list, its memory kept
};

}  // namespace fg
