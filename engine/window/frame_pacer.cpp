#include "engine/window/frame_pacer.h"

namespace fg {

double FramePacer::WaitBefore(double now) {
    if (mPeriod <= 0) return 0;
    if (!mStarted) {
        mStarted = true;
        mNext = now + mPeriod;
        return 0;
    }
    double wait = mNext - now;
    if (wait > 0) {
        mNext += mPeriod;
        return wait;
    }
    mNext = -wait > mPeriod ? now + mPeriod : mNext + mPeriod;
    return 0;
}

}  // namespace fg
