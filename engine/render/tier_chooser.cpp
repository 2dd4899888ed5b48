#include "engine/render/tier_chooser.h"

#include <algorithm>

namespace fg {

TierChooser::TierChooser(TierRule rule, int tier)
    : mRule(rule),
      mTier(std::clamp(tier, kBestTier, kWorstTier)),
      mUpNeeded(kQualityTiers.size(), std::max(rule.upWindows, 1)) {
    mRule.windowFrames = std::max(mRule.windowFrames, 1);
    mRule.downWindows = std::max(mRule.downWindows, 1);
    mWindow.reserve(size_t(mRule.windowFrames));
}

TierChooser TierChooser::Pinned(int tier) {
    TierChooser c({}, tier);
    c.mPinned = true;
    return c;
}

bool TierChooser::AddFrame(double seconds) {
    if (mPinned) return false;
    mChanged = false;
    mWindow.push_back(seconds);
    if (int(mWindow.size()) >= mRule.windowFrames) EndWindow();
    return mChanged;
}

void TierChooser::EndWindow() {
    auto middle = mWindow.begin() + mWindow.size() / 2;
    std::nth_element(mWindow.begin(), middle, mWindow.end());
    double median = *middle;
    mWindow.clear();
    if (mSettling > 0) {
        --mSettling;
        return;
    }
    bool slow = median > mRule.budgetSeconds;
    bool fast = median < mRule.budgetSeconds * mRule.upShare;
    mSlow = slow ? mSlow + 1 : 0;
    mFast = fast ? mFast + 1 : 0;
    bool farOver = median > mRule.budgetSeconds * kFarOver;
    if ((mSlow >= mRule.downWindows || farOver) && mTier < kWorstTier)
        Change(mTier + 1);
    else if (mTier > kBestTier && mFast >= mUpNeeded[size_t(mTier - 1)])
        Change(mTier - 1);
}

void TierChooser::Change(int to) {
    // Falling back out of a tier that was climbed into: it costs more than it seemed to.
    if (to > mTier && mCameUp) mUpNeeded[size_t(mTier)] *= 2;
    mCameUp = to < mTier;
    mTier = to;
    mChanged = true;
    mSlow = mFast = 0;
    mSettling = 1;
}

}  // namespace fg
