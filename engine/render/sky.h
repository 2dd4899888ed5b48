// The sky: a gradient from the horizon's haze to the zenith, the sun's glow and clouds (from
// the shared noise on kNoiseUnit), drawn over every pixel no item covered (after the opaque passes,
// at the far plane, so it shades only what shows). Needs a current GL context from construction to
// destruction; main thread only.
#pragma once

#include "engine/render/draw_list.h"
#include "engine/render/scene_light.h"

namespace fg {

// The view ray through the corners of the screen: dir = forward + x * right + y * up for x and
// y in [-1, 1] of the viewport.
struct ViewRays {
    Vector3 forward, right, up;
};
ViewRays RaysOf(const SceneCamera& camera, float aspect);

class SkyRenderer {
public:
    // Throws RenderError with the driver's message.
    SkyRenderer();
    ~SkyRenderer();
    SkyRenderer(const SkyRenderer&) = delete;
    SkyRenderer& operator=(const SkyRenderer&) = delete;

    // Into the bound framebuffer's viewport; depth testing must be on (LEQUAL) with the opaque
    // passes' depths in place. Leaves depth writes on.
    void Draw(const SceneCamera& camera, float aspect, const SceneLight& light);

private:
    unsigned mProgram = 0, mVao = 0;
    int mForward = -1, mRight = -1, mUp = -1, mSunDir = -1, mZenith = -1, mHorizon = -1;
    int mCloud = -1, mCover = -1, mSunDisc = -1, mStars = -1;
};

}  // namespace fg
