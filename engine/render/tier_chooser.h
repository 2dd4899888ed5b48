// Chooses the drawing's quality tier (quality_tier.h) from measured frame times, so that a
// device that cannot hold its frame rate draws less until it can.
//
// Frame by frame: times are gathered in windows of `windowFrames`; at the end of each window
// its median is compared with the budget:
//   median over the budget            a slow window; `downWindows` of them in a row: one tier
//                                     down
//   median over kFarOver budgets      one tier down at once (a device far too slow for the
//                                     best tier gets to its own in a few windows)
//   median under upShare of the budget a fast window; `upWindows` of them in a row: one tier up
//   anything between                  neither streak grows; both restart
// The first window (the game setting up) and the one after each change (a shadow map being
// remade) count for nothing. A tier left for being too slow asks twice as many fast windows each
// time before it is tried again, so a device on the edge of two tiers settles instead of flapping.
// A pinned chooser never changes.
#pragma once

#include <vector>

#include "engine/render/quality_tier.h"

namespace fg {

constexpr double kFarOver = 2;

struct TierRule {
    double budgetSeconds = 1.0 / 60;  // the frame time to hold
    int windowFrames = 30;
    int downWindows = 2;
    int upWindows = 4;
    double upShare = 0.5;  // a window this far under the budget leaves room for the tier above
};

class TierChooser {
public:
    // Starts at `tier`, choosing.
    explicit TierChooser(TierRule rule = {}, int tier = kBestTier);
    // Stays at `tier`.
    static TierChooser Pinned(int tier);

    // The time of one drawn frame (its own work, not a wait for the next one), in seconds.
    // True when this frame changed the tier.
    bool AddFrame(double seconds);
    int tier() const { return mTier; }
    bool pinned() const { return mPinned; }

private:
    void EndWindow();
    void Change(int to);

    TierRule mRule;
    int mTier;
    bool mPinned = false;
    bool mChanged = false;
    bool mCameUp = false;  // the last change was one tier up
    int mSettling = 1;     // windows still to ignore: the first, while the game sets up
    int mSlow = 0, mFast = 0;
    std::vector<double> mWindow;
    std::vector<int> mUpNeeded;  // per tier, fast windows below it asks before it is tried
};

}  // namespace fg
