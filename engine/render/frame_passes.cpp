#include "engine/render/frame_passes.h"

#include <algorithm>
#include <cmath>

#include "engine/render/figure_renderer.h"
#include "engine/render/gl.h"
#include "engine/render/item_renderer.h"
#include "engine/render/noise_texture.h"
#include "engine/render/scaled_target.h"
#include "engine/render/shadow_map.h"
#include "engine/render/sky.h"
#include "engine/render/stadium_renderer.h"
#include "engine/render/trail_renderer.h"

namespace fg {

namespace {

// A receiver moves this many shadow texels along its normal before its lookup: enough against
// acne on the characters' curved sides, little enough that a foot's shadow meets the foot.
constexpr float kNormalOffsetTexels = 1.5f;

// The sky's colour in the view, for the clear under everything.
void ClearColourOfSky(const SceneLight& light) {
    glClearColor(light.horizon.r, light.horizon.g, light.horizon.b, 1);
}

// Every lookup through it lands off the map, where everything is lit.
Mat4 OffTheMap() {
    return Mat4::Translation({10, 10, 10});
}

}  // namespace

FramePasses::FramePasses(const QualityTier& tier)
    : mTier(tier),
      mItems(std::make_unique<ItemRenderer>(tier.pcfTaps)),
      mFigures(std::make_unique<FigureRenderer>(tier.pcfTaps)),
      mShadowMap(std::make_unique<ShadowMap>(tier.shadowMapSize)),
      mNoise(std::make_unique<NoiseTexture>()),
      mSky(std::make_unique<SkyRenderer>(tier.cloudLayers)),
      mTrails(std::make_unique<TrailRenderer>()),
      mStadium(std::make_unique<StadiumRenderer>()),
      mScaled(std::make_unique<ScaledTarget>()),
      mInsetPicture(std::make_unique<ScaledTarget>()) {
    mDrawn.shadowMatrix = OffTheMap();
    mShadowAge = tier.shadowEvery;  // the first frame draws the map
    mStadium->SetCrowdShare(tier.crowdDensity);
}

FramePasses::~FramePasses() = default;

void FramePasses::SetTier(const QualityTier& tier) {
    if (tier.shadowMapSize != mTier.shadowMapSize) {
        mShadowMap = std::make_unique<ShadowMap>(tier.shadowMapSize);
        mShadowAge = tier.shadowEvery;  // the new map is drawn before it is read
    }
    if (tier.pcfTaps != mTier.pcfTaps) {
        mItems = std::make_unique<ItemRenderer>(tier.pcfTaps);
        mFigures = std::make_unique<FigureRenderer>(tier.pcfTaps);
    }
    if (tier.cloudLayers != mTier.cloudLayers)
        mSky = std::make_unique<SkyRenderer>(tier.cloudLayers);
    mStadium->SetCrowdShare(tier.crowdDensity);
    mTier = tier;
    mInsetKept = mInsetInUse = false;  // the inset is drawn anew to the new knobs
    for (PassHook* hook : mHooks) hook->TierChanged(mTier);
}

float FramePasses::ResolutionScale() const {
    return std::clamp(mTier.resolutionScale, 0.1f, 1.0f);
}

void FramePasses::AddHook(PassHook* hook) {
    mHooks.push_back(hook);
    hook->TierChanged(mTier);
}

void FramePasses::RemoveHook(PassHook* hook) {
    mHooks.erase(std::remove(mHooks.begin(), mHooks.end(), hook), mHooks.end());
}

// The bars black and the view the sky's colour; one clear when the view fills the framebuffer
// (a scissored clear is a drawn rectangle in Mesa, a whole one is not), none when the view is
// drawn smaller and stretched over all of it (the window's depth serves nothing after that).
void FramePasses::Clear(int framebufferW, int framebufferH, Viewport view) {
    glDisable(GL_SCISSOR_TEST);
    glViewport(0, 0, framebufferW, framebufferH);
    bool whole = view.x <= 0 && view.y <= 0 && view.x + view.width >= framebufferW &&
                 view.y + view.height >= framebufferH;
    if (whole && Stretched()) return;
    if (whole)
        ClearColourOfSky(mLight);
    else
        glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    if (whole || view.width <= 0 || view.height <= 0) return;
    glEnable(GL_SCISSOR_TEST);
    glScissor(view.x, view.y, view.width, view.height);
    ClearColourOfSky(mLight);
    glClear(GL_COLOR_BUFFER_BIT);
    glDisable(GL_SCISSOR_TEST);
}

LightFrame FramePasses::ShadowPass(const DrawList& list, const DrawBatches& batches) {
    if (++mShadowAge < mTier.shadowEvery) {
        LightFrame kept = mDrawn;  // its casters where they were a frame ago
        kept.light = mLight;
        kept.eye = list.camera.position;
        return kept;
    }
    mShadowAge = 0;
    LightFrame frame;
    frame.light = mLight;
    frame.eye = list.camera.position;
    ShadowFrustum sun = FitShadowFrustum(list, mLight.sunDirection, mShadowMap->size());
    if (sun.empty) {
        frame.shadowMatrix = OffTheMap();
        return frame;
    }
    frame.shadowMatrix = sun.texture;
    frame.shadowTexel = 1.0f / float(mShadowMap->size());
    frame.normalOffset = kNormalOffsetTexels * sun.texelMetres;
    mShadowMap->BeginPass();
    mItems->DrawCasters(batches, sun.viewProj);
    mFigures->DrawDepth(list.figures, sun.viewProj);
    for (PassHook* hook : mHooks) hook->DrawShadowCasters(sun.viewProj);
    mShadowMap->EndPass();
    return frame;
}

void FramePasses::Draw(const DrawList& list, int framebufferW, int framebufferH, Viewport view,
                       float heightScale) {
    mLight = list.stadium ? LightAt(list.stadium->look.timeOfDay, mDaylight) : mDaylight;
    mInsetKept = mInsetInUse;
    mInsetInUse = false;
    Clear(framebufferW, framebufferH, view);
    if (view.width <= 0 || view.height <= 0) return;
    DrawView(list, view, heightScale, true, nullptr);
}

void FramePasses::DrawInset(const DrawList& list, const SceneCamera& camera, Viewport inset) {
    if (inset.width <= 4 || inset.height <= 4) return;
    glEnable(GL_SCISSOR_TEST);
    glScissor(inset.x - 2, inset.y - 2, inset.width + 4, inset.height + 4);  // a white frame
    glClearColor(0.95f, 0.95f, 0.95f, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    glDisable(GL_SCISSOR_TEST);
    bool sameSize = inset.width == mInsetDrawn.width && inset.height == mInsetDrawn.height;
    bool redraw = !mInsetKept || !sameSize || ++mInsetAge >= mTier.insetEvery;
    mInsetInUse = true;
    if (redraw) {
        mInsetAge = 0;
        mInsetDrawn = {0, 0, inset.width, inset.height};
        mInsetPicture->Begin(inset.width, inset.height);
        ClearColourOfSky(mLight);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        mInset = list;
        mInset.camera = camera;
        LightFrame shadowed = mDrawn;
        shadowed.eye = camera.position;
        DrawView(mInset, mInsetDrawn, 1, false, &shadowed);
    }
    mInsetPicture->End(inset.x, inset.y, inset.width, inset.height);
    glViewport(inset.x, inset.y, inset.width, inset.height);
}

void FramePasses::DrawView(const DrawList& list, Viewport view, float heightScale, bool scaled,
                           const LightFrame* shadowed) {
    // The batcher's sizes on screen come from the camera's own field over the screen's height.
    const DrawBatches& batches = mBatcher.Build(list, float(view.height) / heightScale);
    mItems->Upload(batches);

    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glDisable(GL_CULL_FACE);
    glDisable(GL_BLEND);
    LightFrame light = shadowed ? *shadowed : ShadowPass(list, batches);
    if (!shadowed) mDrawn = light;

    float scale = scaled ? ResolutionScale() : 1;
    if (scale >= 1) {
        glViewport(view.x, view.y, view.width, view.height);
        DrawOpaqueAndAfter(list, batches, light, view, heightScale);
        return;
    }
    Viewport small{0, 0, std::max(1, int(std::lround(float(view.width) * scale))),
                   std::max(1, int(std::lround(float(view.height) * scale)))};
    mScaled->Begin(small.width, small.height);
    ClearColourOfSky(mLight);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    DrawOpaqueAndAfter(list, batches, light, small, heightScale);
    mScaled->End(view.x, view.y, view.width, view.height);
    glViewport(view.x, view.y, view.width, view.height);
}

// Into the bound framebuffer's `view`, its viewport already set, after the shadow pass.
void FramePasses::DrawOpaqueAndAfter(const DrawList& list, const DrawBatches& batches,
                                     const LightFrame& light, Viewport view, float heightScale) {
    mShadowMap->Bind(kShadowMapUnit);
    mNoise->Bind(kNoiseUnit);
    SceneCamera cam = list.camera;
    if (heightScale > 1)
        cam.fovY = 2 * std::atan(std::tan(cam.fovY * kDegToRad / 2) * heightScale) / kDegToRad;
    float aspect = float(view.width) / float(view.height);
    Mat4 viewProj = Mat4::Perspective(cam.fovY, aspect, cam.nearPlane, cam.farPlane) *
                    Mat4::LookAt(cam.position, cam.position + cam.forward);
    mItems->DrawLit(batches, Pass::Plain, Pass::Net, viewProj, light, list.goalLineZ);
    mFigures->Draw(list.figures, viewProj, light);
    for (PassHook* hook : mHooks) hook->DrawOpaque(viewProj, light);
    if (list.stadium) mStadium->DrawOpaque(*list.stadium, viewProj, light);
    mItems->DrawLit(batches, Pass::Pitch, Pass::Pitch, viewProj, light, list.goalLineZ);

    mSky->Draw(cam, aspect, mLight);

    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glDepthMask(GL_FALSE);
    mItems->DrawLit(batches, Pass::Particle, Pass::Particle, viewProj, light, list.goalLineZ);
    glDepthMask(GL_TRUE);
    if (list.stadium) mStadium->DrawGlow(*list.stadium, cam, viewProj);
    glDisable(GL_BLEND);
    mTrails->Draw(list.trails, viewProj);

    glDisable(GL_DEPTH_TEST);
    glUseProgram(0);
}

}  // namespace fg
