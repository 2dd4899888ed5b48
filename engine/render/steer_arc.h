// The steering of a long press, drawn on the pitch: the rules steer the ball while the finger
// stays down past a short wait, pushing it each physics step by the pointer's travel of the frame
// (sideways travel along x, up and down along z). The arc shows where that push takes the
// ball: its path over the ground for the next kArcSeconds, from its drawn centre, with its
// velocity and the steer's push as an acceleration, ending in an arrowhead; a ring round the
// ball says the press steers. Built without OpenGL as trail triangles (trails.h), drawn with
// them. Drawing only: the ball moves as the rules move it.
//
// Frame by frame, a press held off the interface from frame P:
//   P .. wait      nothing (a flick's press)
//   after the wait the ring, and the arc as the pointer moves, fading in over kFadeInSeconds
//                  (a flick held just past the wait steers for a step or two: a faint arc);
//                  the push follows the pointer's travel eased over kEaseSeconds, so a still
//                  finger lets the arc straighten to the ball's own way (a ball at rest: none)
//   release at R   the last ring and arc stay where they were, fading out over kFadeSeconds
//   a new press    starts again from nothing
#pragma once

#include <vector>

#include "engine/render/trails.h"
#include "platform/math.h"

namespace fg {

// What the steer is drawn from, this frame.
struct SteerFrame {
    float time = 0;       // game time, s
    float dt = 0;         // game time since the last frame, s
    float timeScale = 1;  // the wait counts physics steps, so it lasts longer in slow motion
    bool held = false;    // pointer button 0 down, off the interface
    Vector2 travel;       // the "Mouse X" and "Mouse Y" axes of the frame
    const Vector3* ball = nullptr;  // the drawn ball's centre; null when there is none
    Vector3 ballVelocity;           // m/s
    float ground = 0;               // y of the pitch
};

class SteerArc {
public:
    // The wait before the rules steer: ten physics steps at time scale 1.
    static constexpr float kWaitSeconds = 0.2f;
    static constexpr float kArcSeconds = 0.5f, kMaxArcLength = 5;  // s, m
    static constexpr float kEaseSeconds = 0.12f, kFadeInSeconds = 0.2f, kFadeSeconds = 0.35f;
    // The push per unit of axis travel, m/s² (the steering gain at its default; drawing only).
    static constexpr float kSteerGain = 15;

    // Appends this frame's ring and arc to `out`.
    void Build(const SteerFrame& frame, std::vector<TrailVertex>& out);

private:
    void Arc(float alpha, std::vector<TrailVertex>& out) const;
    void Ring(float alpha, std::vector<TrailVertex>& out) const;

    bool mHeld = false;
    float mHeldFor = 0;        // game time since the press
    bool mSteering = false;    // past the wait, or fading after it
    float mReleasedAt = -1;    // game time of the release that ended a steer; -1 while held
    float mShown = 0;          // 0..1, the fade-in reached while held
    Vector2 mPush;             // the eased axis travel
    Vector3 mFrom, mVelocity;  // the ball at the last frame held
    float mGround = 0;
};

}  // namespace fg
