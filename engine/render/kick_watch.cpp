#include "engine/render/kick_watch.h"

#include <algorithm>

namespace fg {

Mat4 KickWatch::Watch(const Mat4& model, Vector3 position, float speed, float time, bool kicker) {
    bool leap = mSeen && speed - mLastSpeed > kKickLeap;
    if (leap && kicker && !mKickTime) {
        mKickTime = time;
        mSpot = mLastPosition;
        mSpotModel = mLastModel;
        mPast.clear();
        mContactShown = false;
    }
    mContact = false;
    mSeen = true;
    mLastSpeed = speed;
    mLastPosition = position;
    mLastModel = model;
    if (!mKickTime) return model;
    float since = time - *mKickTime;
    if (since >= kContactSeconds && !mContactShown && since <= kShownSeconds)
        mContact = mContactShown = true;
    bool settled = since > kShownSeconds;
    if (settled || since < 0) {  // shown whole, or the clock went back (a new scene)
        mKickTime.reset();
        mPast.clear();
        return model;
    }
    if (since > kContactSeconds + kCatchUpSeconds) {
        mPast.clear();
        return model;
    }
    mPast.push_back({time, model});
    if (since < kContactSeconds) return mSpotModel;
    float catchUp = std::clamp((since - kContactSeconds) / kCatchUpSeconds, 0.0f, 1.0f);
    float lag = kContactSeconds * (1 - catchUp * catchUp * (3 - 2 * catchUp));
    float shown = time - lag;
    while (mPast.size() > 1 && mPast[1].time <= shown) mPast.pop_front();
    return mPast.front().model;
}

void KickWatch::Lost() {
    mSeen = false;
    mContact = false;
    mKickTime.reset();
    mPast.clear();
}

std::optional<float> KickWatch::SinceKick(float time) const {
    if (!mKickTime) return std::nullopt;
    return time - *mKickTime;
}

}  // namespace fg
