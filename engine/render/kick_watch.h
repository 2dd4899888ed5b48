// The kick as the drawing sees it: the moment the ball leaves its spot beside the kicker, and
// the ball drawn from the strike's contact. The rules give the ball its impulse on the frame of
// the release; the kicker's drawn swing (engine/render/figure_motion.h; his run-up came while
// the finger dragged) starts on that frame and meets the ball kContactSeconds later, so until
// then the ball is drawn on its spot, and from then on along its own path, late by a lag that
// shrinks to nothing over kCatchUpSeconds. Drawing only: the ball itself moves as the rules move
// it.
//
// A kick is a leap of the ball's speed by more than kKickLeap from one frame to the next with
// the kicker in reach (a long press may already have set the ball rolling slowly). Frame by
// frame, the release kicking at frame K:
//   before K       the ball drawn where it is
//   K .. contact   drawn where it was on frame K - 1 (its spot); SinceKick() counts from 0;
//                  the first frame at or after the contact, contact() is true (turf flies)
//   after contact  drawn where it was `lag` seconds ago, lag falling from kContactSeconds to 0
//   after that     drawn where it is; the next leap is the next kick
#pragma once

#include <deque>
#include <optional>

#include "engine/render/matrix.h"
#include "platform/math.h"

namespace fg {

class KickWatch {
public:
    static constexpr float kContactSeconds = 0.08f;
    static constexpr float kCatchUpSeconds = 0.4f;
    static constexpr float kKickLeap = 5;         // m/s in one frame
    static constexpr float kShownSeconds = 1.5f;  // how long SinceKick() counts: the strike's show

    // The ball this frame: its model matrix, its world position and speed, at game time `time`;
    // `kicker` whether a kicker stands within reach of it. Returns the model to draw.
    Mat4 Watch(const Mat4& model, Vector3 position, float speed, float time, bool kicker);
    // No ball this frame.
    void Lost();

    // Seconds since the kick, up to kShownSeconds; none otherwise.
    std::optional<float> SinceKick(float time) const;
    // Where the ball rested before the kick.
    Vector3 spot() const { return mSpot; }
    // The boot met the ball on the last Watch's frame: once a kick.
    bool contact() const { return mContact; }

private:
    struct Past {
        float time;
        Mat4 model;
    };
    bool mSeen = false;  // the last frame had a ball
    float mLastSpeed = 0;
    Vector3 mLastPosition;
    Mat4 mLastModel;
    std::optional<float> mKickTime;
    bool mContact = false, mContactShown = false;
    Vector3 mSpot;
    Mat4 mSpotModel;
    std::deque<Past> mPast;  // since the kick, for the late drawing
};

}  // namespace fg
