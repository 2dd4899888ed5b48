#include "engine/window/frame_pacer.h"

#include <gtest/gtest.h>

namespace fg {
namespace {

// Frames ready at these times (ms) at 100 frames a second, and the waits before each.
TEST(FramePacer, EarlyFramesWaitForTheirSlotAndAStallRestartsTheSlots) {
    struct Step {
        double readyMs, waitMs;
    };
    const Step steps[] = {
        {0, 0},    // the first starts at once; next slot 10
        {2, 8},    // early: waits for 10; next slot 20
        {21, 0},   // a little late: at once; the rhythm keeps the slot at 30
        {25, 5},   // waits for 30
        {100, 0},  // a stall: at once; slots restart at 110
        {104, 6},  // waits for 110, not for 50
    };
    FramePacer pacer(100);
    for (const Step& s : steps) {
        SCOPED_TRACE(s.readyMs);
        EXPECT_NEAR(pacer.WaitBefore(s.readyMs / 1000) * 1000, s.waitMs, 1e-9);
    }
}

TEST(FramePacer, NoCapNeverWaits) {
    FramePacer pacer(0);
    for (double t : {0.0, 0.0001, 0.0002}) EXPECT_EQ(pacer.WaitBefore(t), 0);
}

}  // namespace
}  // namespace fg
