#include "engine/window/frame_stats.h"

#include <algorithm>
#include <cmath>
#include <numeric>

namespace fg {

FrameSummary FrameStats::Summary() const {
    FrameSummary s;
    s.frames = int(mTimes.size());
    if (mTimes.empty()) return s;
    std::vector<double> sorted = mTimes;
    std::sort(sorted.begin(), sorted.end());
    double total = std::accumulate(sorted.begin(), sorted.end(), 0.0);
    s.fps = total > 0 ? double(s.frames) / total : 0;
    std::size_t n = sorted.size();
    s.medianMs = 1000 * (n % 2 ? sorted[n / 2] : (sorted[n / 2 - 1] + sorted[n / 2]) / 2);
    std::size_t rank = std::size_t(std::ceil(0.99 * double(n) - 1e-9));  // 1-based
    s.p99Ms = 1000 * sorted[std::max<std::size_t>(rank, 1) - 1];
    s.worstMs = 1000 * sorted.back();
    return s;
}

}  // namespace fg
