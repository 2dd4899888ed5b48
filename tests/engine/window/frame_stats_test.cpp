// The summary of `play --stats`: frames per second, median, 99th percentile.
#include "engine/window/frame_stats.h"

#include <gtest/gtest.h>

#include <vector>

namespace fg {
namespace {

TEST(FrameStats, SummarisesFrameTimes) {
    struct Case {
        const char* what;
        std::vector<double> seconds;
        double fps, medianMs, p99Ms, worstMs;
    };
    std::vector<double> hundred(99, 0.010);
    hundred.push_back(0.050);  // one slow frame in a hundred: the 99th percentile is still 10 ms
    std::vector<double> three(97, 0.010);
    for (double slow : {0.040, 0.020, 0.030})
        three.push_back(slow);  // the 99th is the second slowest
    Case cases[] = {
        {"none", {}, 0, 0, 0, 0},
        {"one", {0.02}, 50, 20, 20, 20},
        {"even count: the mean of the middle two", {0.01, 0.03, 0.02, 0.04}, 40, 25, 40, 40},
        {"odd count, unsorted", {0.03, 0.01, 0.02}, 50, 20, 30, 30},
        {"one slow in a hundred", hundred, 100 / 1.04, 10, 10, 50},
        {"three slow in a hundred", three, 100 / 1.06, 10, 30, 40},
    };
    for (const Case& c : cases) {
        FrameStats stats;
        for (double s : c.seconds) stats.Add(s);
        FrameSummary f = stats.Summary();
        EXPECT_EQ(f.frames, int(c.seconds.size())) << c.what;
        EXPECT_NEAR(f.fps, c.fps, 1e-6) << c.what;
        EXPECT_NEAR(f.medianMs, c.medianMs, 1e-9) << c.what;
        EXPECT_NEAR(f.p99Ms, c.p99Ms, 1e-9) << c.what;
        EXPECT_NEAR(f.worstMs, c.worstMs, 1e-9) << c.what;
    }
}

}  // namespace
}  // namespace fg
