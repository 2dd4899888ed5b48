// Step sequences in flight: each is owned by a component and ends with it.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/handle.h"
#include "platform/routine.h"

namespace fg {

class Component;
class Log;

class Routines {
public:
    explicit Routines(Log& log) : mLog(log) {}

    // Runs the sequence at once up to its first wait; `now` is game time, `frame` the frame.
    void Start(Component& owner, Routine routine);
    // Step 5 of the frame: resumes sequences waiting for the next frame (suspended in an
    // earlier frame), for seconds that have passed, or for a request that is done.
    void ResumeFrameWaits();
    // Step 7: resumes sequences waiting for the end of the frame.
    void ResumeEndOfFrameWaits();
    void SetClock(double now, std::uint64_t frame) {
        mNow = now;
        mFrame = frame;
    }
    std::size_t running() const { return mRunning.size(); }
    void Clear() {
        mRunning.clear();
        mIncoming.clear();
    }

private:
    struct Running {
        LifeWatch owner;
        Routine routine;
        double until = 0;         // Seconds: due game time
        std::uint64_t frame = 0;  // NextFrame: frame in which it suspended
    };
    bool Ready(const Running& r, bool endOfFrame) const;
    void ResumeWhere(bool endOfFrame);
    // Resumes `r`; false when it has finished (or failed) and should be dropped.
    bool Advance(Running& r);

    Log& mLog;
    std::vector<Running> mRunning;
    std::vector<Running> mIncoming;  // started while mRunning is being walked
    bool mWalking = false;
    double mNow = 0;
    std::uint64_t mFrame = 0;
};

}  // namespace fg
