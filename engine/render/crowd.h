// The crowd: a spectator on each taken seat of the stands (stadium_mesh.h), drawn instanced, one
// draw call a stand, each a few flat low-poly parts (legs, torso, head, arms) turned towards the
// camera, in his own shirt. The vertex shader moves them: a slight idle sway, and while the crowd
// cheers most of them stand, jump and raise their arms, each at his own moment. Shaded per vertex
// by the frame's light, the roof's darkening baked per seat, no shadow lookups: they are far
// from the camera and small. Needs a current GL context from construction to destruction; main
// thread only.
#pragma once

#include <vector>

#include "engine/render/matrix.h"
#include "engine/render/shaders.h"
#include "engine/render/stadium_mesh.h"

namespace fg {

// How far the crowd is into its cheer, 0 (seated) to 1 (on its feet), `since` seconds after it
// began: up in a third of a second, on its feet for five seconds, seated again over a second
// and a half. 0 before it began (negative `since`).
float CheerAmount(float since);

class CrowdRenderer {
public:
    // Throws RenderError with the driver's message.
    CrowdRenderer();
    ~CrowdRenderer();
    CrowdRenderer(const CrowdRenderer&) = delete;
    CrowdRenderer& operator=(const CrowdRenderer&) = delete;

    // Takes the seats and their groups (uploaded once, until the next call).
    void SetSeats(const std::vector<Seat>& seats, const std::vector<SeatGroup>& groups);
    // The spectators on the seats taken at `density`, of the stands `viewProj` sees; `time` and
    // `cheer` (CheerAmount) move them. Depth testing on, into the bound framebuffer.
    void Draw(const Mat4& viewProj, const LightFrame& light, float density, float time,
              float cheer);
    // Spectators drawn by the last Draw.
    std::size_t drawn() const { return mDrawn; }

private:
    unsigned mProgram = 0, mVao = 0, mMesh = 0, mIndices = 0, mInstances = 0;
    int mViewProj = -1, mTime = -1, mCheer = -1;
    int mIndexCount = 0;
    LightUniforms mLight;
    std::vector<Seat> mSeats;
    std::vector<SeatGroup> mGroups;
    std::size_t mDrawn = 0;
};

// Whether any of the box from `low` to `high` may be inside the view of `viewProj`.
bool BoxInView(const Mat4& viewProj, Vector3 low, Vector3 high);

}  // namespace fg
