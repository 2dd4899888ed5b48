// Real frame times of a window run, summarised for `flickgoal play --stats`.
#pragma once

#include <vector>

namespace fg {

struct FrameSummary {
    int frames = 0;
    double fps = 0;  // frames over their total time
    double medianMs = 0;
    double p99Ms = 0;  // 99th percentile, nearest rank
    double worstMs = 0;
};

class FrameStats {
public:
    void Add(double seconds) { mTimes.push_back(seconds); }
    FrameSummary Summary() const;

private:
    std::vector<double> mTimes;
};

}  // namespace fg
