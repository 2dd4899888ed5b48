// The light of the time of day, and the floodlights' glow. By day the scene's sun; at dusk a low
// warm sun with the lamps half lit; at night the floodlights are the key light, from high over
// the pitch, under a dark sky with stars, and each lamp's head glows: a soft halo added over the
// scene in the transparent pass. Needs a current GL context from construction to destruction;
// main thread only.
#pragma once

#include <vector>

#include "engine/render/draw_list.h"
#include "engine/render/matrix.h"
#include "engine/render/scene_light.h"
#include "engine/render/stadium_mesh.h"
#include "platform/stadium.h"

namespace fg {

// The light at `time`, from the daylight `day` (returned as it is for Day).
SceneLight LightAt(Stadium::TimeOfDay time, const SceneLight& day);
// How strongly the lamps glow: 0 by day, 1 at night.
float LampGlow(Stadium::TimeOfDay time);

class FloodlightGlow {
public:
    // Throws RenderError with the driver's message.
    FloodlightGlow();
    ~FloodlightGlow();
    FloodlightGlow(const FloodlightGlow&) = delete;
    FloodlightGlow& operator=(const FloodlightGlow&) = delete;

    void SetLamps(const std::vector<Lamp>& lamps);
    // The halos at `glow` (LampGlow), added to the bound framebuffer over the opaque depth
    // (tested, not written). Leaves blending as it found it off or on, and depth writes on.
    void Draw(const SceneCamera& camera, const Mat4& viewProj, float glow);

private:
    unsigned mProgram = 0, mVao = 0, mBuffer = 0;
    int mViewProj = -1, mRight = -1, mUp = -1, mGlow = -1;
    int mCount = 0;
};

}  // namespace fg
