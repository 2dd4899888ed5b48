// Keeps a live window at most a given number of frames a second, so that a window without
// vsync does not spin a core drawing frames no display shows.
//
// Frame by frame, at 60 frames a second (a slot every 16.7 ms):
//   first frame          starts at once; the next slot is 16.7 ms later
//   a frame ready early  waits for its slot; the slot after it follows 16.7 ms later
//   a frame late by less than a slot   starts at once, the slots keep their rhythm
//   a frame late by more (a stall)     starts at once, the slots restart from it (no burst of
//                                      catch-up frames)
#pragma once

namespace fg {

class FramePacer {
public:
    // `fps` at most; 0 or less: no cap, every frame starts at once.
    explicit FramePacer(double fps) : mPeriod(fps > 0 ? 1 / fps : 0) {}
    // Seconds to wait before the frame that is ready at `now` (seconds of a monotonic clock).
    double WaitBefore(double now);

private:
    double mPeriod;
    double mNext = 0;
    bool mStarted = false;
};

}  // namespace fg
