#include "engine/core/routines.h"

#include <exception>
#include <string>

#include "platform/log.h"
#include "platform/registry.h"
#include "platform/scene.h"
#include "platform/world.h"

namespace fg {

void Routines::Start(Component& owner, Routine routine) {
    if (routine.Done()) return;
    Running r{owner.life(), std::move(routine)};
    if (Advance(r)) (mWalking ? mIncoming : mRunning).push_back(std::move(r));
}

bool Routines::Advance(Running& r) {
    r.routine.Resume();
    auto& p = r.routine.Promise();
    if (p.failure) {
        try {
            std::rethrow_exception(p.failure);
        } catch (const std::exception& e) {
            mLog.Error(std::string("step sequence failed: ") + e.what());
        } catch (...) {
            mLog.Error("step sequence failed");
        }
        return false;
    }
    if (r.routine.Done()) return false;
    r.until = mNow + p.seconds;
    r.frame = mFrame;
    return true;
}

bool Routines::Ready(const Running& r, bool endOfFrame) const {
    auto& p = r.routine.Promise();
    switch (p.wait) {
        case RoutineWait::EndOfFrame:
            return endOfFrame;
        case RoutineWait::NextFrame:
            return !endOfFrame && r.frame < mFrame;
        case RoutineWait::Seconds:
            return !endOfFrame && r.until <= mNow + kTimeSlack;
        case RoutineWait::Request:
            return !endOfFrame && p.request->IsDone();
        case RoutineWait::None:
            return false;
    }
    return false;
}

void Routines::ResumeFrameWaits() {
    ResumeWhere(false);
}

void Routines::ResumeEndOfFrameWaits() {
    ResumeWhere(true);
}

void Routines::ResumeWhere(bool endOfFrame) {
    // Sequences start into mIncoming only during a walk, so nothing waits when this is empty.
    if (mRunning.empty()) return;
    mWalking = true;
    for (Running& r : mRunning) {
        if (r.owner.expired() || !Ready(r, endOfFrame)) continue;
        if (!Advance(r)) r.owner.reset();
    }
    mWalking = false;
    std::erase_if(mRunning, [](const Running& r) { return r.owner.expired(); });
    for (Running& r : mIncoming) mRunning.push_back(std::move(r));
    mIncoming.clear();
}

}  // namespace fg
