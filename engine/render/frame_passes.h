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
// What each pass costs follows the quality tier in use (quality_tier.h): the shadow map's size,
// its taps and how often it is redrawn, the clouds' detail, and the resolution: under 1, passes
// 2 to 4 draw into a smaller framebuffer stretched over the view (scaled_target.h).
// The light of every lit pass comes from kLightingGlsl (engine/render/shaders.h); another draw
// path joins passes 1 and 2 through a PassHook.
// Needs a current GL context from construction to destruction; main thread only.
#pragma once

#include <memory>
#include <vector>

#include "engine/render/draw_batches.h"
#include "engine/render/draw_list.h"
#include "engine/render/quality_tier.h"
#include "engine/render/scene_light.h"
#include "engine/render/shaders.h"

namespace fg {

class FigureRenderer;
class ItemRenderer;
class NoiseTexture;
class ScaledTarget;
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
    // The quality tier changed (FramePasses::SetTier), between two frames: from the next one
    // on, draw to its knobs (crowdDensity; pcfTaps through ShadowDefines, relinking what was
    // linked for another count). Also called once when the hook is added.
    virtual void TierChanged(const QualityTier& tier) { (void)tier; }
};

class FramePasses {
public:
    // Compiles the shaders, uploads the meshes, makes the shadow map: all to `tier`'s knobs.
    // Throws RenderError with what failed.
    explicit FramePasses(const QualityTier& tier = kQualityTiers[kBestTier]);
    ~FramePasses();
    FramePasses(const FramePasses&) = delete;
    FramePasses& operator=(const FramePasses&) = delete;

    // Draws the frames after this one to `tier`'s knobs: remakes the shadow map, relinks the
    // programs and tells the hooks, as far as its knobs differ from the tier in use. Throws
    // RenderError with what failed.
    void SetTier(const QualityTier& tier);
    const QualityTier& tier() const { return mTier; }

    // Clears the framebuffer of `framebufferW` x `framebufferH` pixels to black (the bars), then
    // draws the list into `view` in the passes above.
    // `heightScale` (>= 1) is how much taller `view` is than the screen's own shape at its width
    // (letterbox.h's FillTall): the camera's vertical field grows by it, and the picture keeps
    // its framing across.
    void Draw(const DrawList& list, int framebufferW, int framebufferH, Viewport view,
              float heightScale = 1);
    // Draws the same list seen from `camera` into `inset`, framed in white, over what is drawn,
    // in the same passes but the shadow pass: after Draw of the same frame, whose shadow map it
    // reads (casters out of that map's reach cast nothing in the inset). The picture is drawn
    // into a framebuffer of its own and copied into `inset`; it serves the tier's insetEvery
    // frames in a row (drawn anew on the first frame of an inset, when its size or the tier
    // changes, and when a frame drew none).
    void DrawInset(const DrawList& list, const SceneCamera& camera, Viewport inset);
    // Joins `hook` to the passes (telling it the tier in use); it must outlive them or be
    // removed first.
    void AddHook(PassHook* hook);
    void RemoveHook(PassHook* hook);

    // The daylight; a stadium at dusk or night draws in its own light made from it.
    SceneLight& light() { return mDaylight; }
    StadiumRenderer& stadium() { return *mStadium; }

private:
    void Clear(int framebufferW, int framebufferH, Viewport view);
    // The main view's pixels per window pixel each way, and whether it is drawn smaller than
    // its place on screen and stretched over it.
    float ResolutionScale() const;
    bool Stretched() const { return ResolutionScale() < 1; }
    // The list into `view`, its camera's vertical field grown by `heightScale` (Draw's).
    // Drawn at the tier's resolutionScale when `scaled`, through mScaled; shadowed through the
    // shadow map as it is when `shadowed` is given (its light seen from this list's camera),
    // else through a new shadow pass.
    void DrawView(const DrawList& list, Viewport view, float heightScale, bool scaled,
                  const LightFrame* shadowed);
    void DrawOpaqueAndAfter(const DrawList& list, const DrawBatches& batches,
                            const LightFrame& light, Viewport view, float heightScale);
    // The shadow map drawn anew, or, when the tier lets it serve another frame, as it is.
    LightFrame ShadowPass(const DrawList& list, const DrawBatches& batches);

    QualityTier mTier;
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
    std::unique_ptr<ScaledTarget> mScaled;
    std::vector<PassHook*> mHooks;
    DrawList mInset;     // the inset's copy of the list, its memory kept
    LightFrame mDrawn;   // the last Draw's light and shadow map's place
    int mShadowAge = 0;  // frames the shadow map has served since it was drawn
    std::unique_ptr<ScaledTarget> mInsetPicture;  // the goal inset's, at its size on screen
    Viewport mInsetDrawn;                         // the size it was drawn at
    int mInsetAge = 0;         // frames the picture has served since it was drawn
    bool mInsetKept = false;   // the picture may serve this frame: the frame before used it
    bool mInsetInUse = false;  // this frame has used it
};

}  // namespace fg
