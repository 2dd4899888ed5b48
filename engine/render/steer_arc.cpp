/*
 * Draws a ring round the ball and an arrow along its predicted way while a hold steers it. Build
 * is called once a frame and carries the state between calls: it times the hold, eases the push,
 * remembers the ball and fades the drawing in and out. Ring and Arc then append plain triangles to
 * `out` from that remembered state, so the drawing can outlast the hold.
 */
#include "engine/render/steer_arc.h"

#include <algorithm>
#include <cmath>

namespace fg {

namespace {

constexpr Color kSteerColor{1.0f, 0.82f, 0.25f, 0.85f};
constexpr float kLift = 0.03f;  // m above the pitch, over the finger's trail
constexpr float kStartWidth = 0.34f, kEndWidth = 0.16f;  // m
constexpr float kHeadLength = 0.5f, kHeadWidth = 0.55f;  // m
constexpr float kRingInner = 0.42f, kRingOuter = 0.52f;  // m
constexpr float kFullPush = 30;                          // m/s²: the arc at full strength
constexpr int kArcSegments = 16, kRingSegments = 24;

// `alpha` multiplies the colour's own opacity, so 1 gives 0.85.
TrailVertex At(Vector3 p, Color c, float alpha) {
    return {{p.x, p.y, p.z}, {c.r, c.g, c.b, c.a * alpha}};
}

// Two triangles over the quad a b c d, in that order round it.
void Quad(Vector3 a, Vector3 b, Vector3 c, Vector3 d, float alphaAb, float alphaCd,
          std::vector<TrailVertex>& out) {
    out.insert(out.end(), {At(a, kSteerColor, alphaAb), At(b, kSteerColor, alphaAb),
                           At(c, kSteerColor, alphaCd), At(a, kSteerColor, alphaAb),
                           At(c, kSteerColor, alphaCd), At(d, kSteerColor, alphaCd)});
}

// The unit vector a quarter turn to the left of the ground direction `d` (y ignored).
Vector3 LeftOf(Vector3 d) {
    return Vector3{-d.z, 0, d.x}.Normalized();
}

}  // namespace

void SteerArc::Build(const SteerFrame& f, std::vector<TrailVertex>& out) {
    // A new press drops whatever is still fading from the last one. The push restarts at zero, so
    // the arc begins as the ball's own way and bends from there.
    if (f.held && !mHeld) {
        mHeldFor = 0;
        mSteering = false;
        mReleasedAt = -1;
        mPush = {};
        mShown = 0;
    }
    if (f.held) {
        mHeldFor += f.dt;
        // At a time scale of 0.5 the hold must last twice kWaitSeconds. A scale of 0 never passes,
        // and the test order avoids dividing by it.
        bool waited = f.timeScale > 0 && mHeldFor > kWaitSeconds / f.timeScale;
        if (waited && f.ball) {
            if (!mSteering) mShown = 0;
            mSteering = true;
            mShown = std::min(1.0f, mShown + f.dt / kFadeInSeconds);
            // An exponential step, so the easing hardly depends on the frame rate: two half frames
            // close as much of the gap as one whole frame. A dt equal to kEaseSeconds closes about
            // 63%.
            float ease = f.dt > 0 ? 1 - std::exp(-f.dt / kEaseSeconds) : 0;
            mPush = mPush + (f.travel - mPush) * ease;
            mFrom = *f.ball;
            mVelocity = f.ballVelocity;
            mGround = f.ground;
        }
    } else if (mHeld && mSteering) {
        // Runs once per release, as mHeld turns false just below. mShown keeps its value, so a
        // release at 0.6 fades from 0.6 and is at 0.3 halfway through.
        mReleasedAt = f.time;
    }
    mHeld = f.held;
    // Without a ball in the frame, a steering already begun is still drawn from the last one
    // stored.
    if (!mSteering) return;
    float alpha = mShown;
    if (!f.held) {
        float since = f.time - mReleasedAt;
        alpha = mShown * (1 - since / kFadeSeconds);
        if (alpha <= 0 || since < 0) {  // faded, or the clock went back (a new scene)
            mSteering = false;
            return;
        }
    }
    Ring(alpha, out);
    Arc(alpha, out);
}

void SteerArc::Ring(float alpha, std::vector<TrailVertex>& out) const {
    Vector3 centre{mFrom.x, mGround + kLift, mFrom.z};
    auto round = [&](int i, float r) {
        float a = 6.2831853f * float(i) / kRingSegments;
        return centre + Vector3{std::cos(a) * r, 0, std::sin(a) * r};
    };
    // The last segment ends at a full turn, which closes the ring on its first point.
    for (int i = 0; i < kRingSegments; ++i)
        Quad(round(i, kRingInner), round(i, kRingOuter), round(i + 1, kRingOuter),
             round(i + 1, kRingInner), 0.6f * alpha, 0.6f * alpha, out);
}

// The ball's way over the ground under its velocity and the push, kArcSeconds ahead or
// kMaxArcLength long, whichever is shorter.
void SteerArc::Arc(float alpha, std::vector<TrailVertex>& out) const {
    Vector3 push = Vector3{mPush.x, 0, mPush.y} * kSteerGain;
    Vector3 v{mVelocity.x, 0, mVelocity.z};
    Vector3 start{mFrom.x, mGround + kLift, mFrom.z};
    std::vector<Vector3> path{start};
    float length = 0;
    for (int i = 1; i <= kArcSegments && length < kMaxArcLength; ++i) {
        float t = kArcSeconds * float(i) / kArcSegments;
        Vector3 p = start + v * t + push * (0.5f * t * t);
        // The step that would pass kMaxArcLength is cut to fit: with 0.3 m left, a 0.5 m step
        // keeps 60% of itself.
        float step = (p - path.back()).Length();
        if (length + step > kMaxArcLength)
            p = path.back() + (p - path.back()) * ((kMaxArcLength - length) / step);
        length += (p - path.back()).Length();
        path.push_back(p);
    }
    // Too short to have a clear direction. Returning here also guarantees the two path points the
    // arrowhead needs.
    if (length < 0.05f) return;
    // Half strength with no push, 0.75 at 15 m/s², full from 30 m/s² up.
    float strength = 0.5f + 0.5f * std::clamp(push.Length() / kFullPush, 0.0f, 1.0f);
    float fade = alpha * strength;
    std::size_t n = path.size();
    for (std::size_t i = 1; i < n; ++i) {
        Vector3 d0 = path[i] - path[i - 1];
        if (d0.Length() < 1e-5f) continue;
        // Shares of the way by point number, which narrow the band and raise its opacity from 0.5
        // to 0.95 of `fade` towards the head.
        float s0 = float(i - 1) / float(n - 1), s1 = float(i) / float(n - 1);
        Vector3 left = LeftOf(d0);
        Vector3 l0 = left * (0.5f * (kStartWidth + (kEndWidth - kStartWidth) * s0));
        Vector3 l1 = left * (0.5f * (kStartWidth + (kEndWidth - kStartWidth) * s1));
        Quad(path[i - 1] + l0, path[i - 1] - l0, path[i] - l1, path[i] + l1,
             fade * (0.5f + 0.45f * s0), fade * (0.5f + 0.45f * s1), out);
    }
    Vector3 tip = path.back(), way = (tip - path[n - 2]).Normalized();
    Vector3 side = LeftOf(way) * (0.5f * kHeadWidth);
    out.insert(out.end(), {At(tip + side, kSteerColor, fade), At(tip - side, kSteerColor, fade),
                           At(tip + way * kHeadLength, kSteerColor, fade)});
}

}  // namespace fg
