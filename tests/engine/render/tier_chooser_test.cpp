/*
 * Feeds made-up frame times to a TierChooser and checks which quality tier it settles on. Frames
 * are gathered into windows; each window's median is held against the budget, and runs of slow or
 * fast windows move the tier down or up, where 0 is the best. The first window, and the one after
 * each change, are not judged. Further tests cover a chooser pinned to one tier, the names that
 * select a tier, and the order of cost in the tier table.
 */
#include "engine/render/tier_chooser.h"

#include <gtest/gtest.h>

#include <vector>

namespace fg {
namespace {

// A run of windows, each all frames of one time (ms), and the tier after each window. Windows
// of 4 frames, a 10 ms budget: over 10 slow, over 20 far over, under 5 fast; 2 slow windows or
// one far over step down, 2 fast ones up.
struct Case {
    const char* what;
    std::vector<double> windowsMs;
    std::vector<int> tiers;
};

TEST(TierChooser, TiersFollowTheWindowsFrameTimes) {
    // The last row in full: window 0 is ignored, 1 and 2 are slow (tier 1), 3 settles, 4 and 5 are
    // fast (tier 0), 6 settles, 7 and 8 are slow (tier 1 again) and 9 settles. The next climb
    // needs four fast windows instead of two, 10 to 13. In the row above it, each window of 7 ms
    // breaks the fast streak.
    const Case cases[] = {
        {"the first window is the set-up's and counts for nothing", {50, 9, 9}, {0, 0, 0}},
        {"far over the budget: a tier down per window, and one to settle",
         {0, 50, 50, 50, 50, 50, 50, 50},
         {0, 1, 1, 2, 2, 3, 3, 3}},
        {"twice the budget is slow, not far over", {0, 20, 9}, {0, 0, 0}},
        {"within the budget it stays", {9, 9, 9, 9, 9}, {0, 0, 0, 0, 0}},
        {"slow all along: a tier down per two windows and one to settle, to the worst",
         {0, 20, 20, 20, 20, 20, 20, 20, 20, 20, 20, 20},
         {0, 0, 1, 1, 1, 2, 2, 2, 3, 3, 3, 3}},
        {"one slow window between good ones changes nothing", {0, 20, 9, 20, 9}, {0, 0, 0, 0, 0}},
        {"fast again after falling: climbs back after the settling window and two fast ones",
         {0, 20, 20, 2, 2, 2},
         {0, 0, 1, 1, 1, 0}},
        {"between fast and slow neither streak grows",
         {0, 20, 20, 2, 7, 2, 7, 2},
         {0, 0, 1, 1, 1, 1, 1, 1}},
        {"a tier climbed into and left again asks twice the fast windows before the next try",
         {0, 20, 20, 2, 2, 2, 20, 20, 20, 2, 2, 2, 2, 2, 2},
         {0, 0, 1, 1, 1, 0, 0, 0, 1, 1, 1, 1, 1, 0, 0}},
    };
    TierRule rule;
    rule.budgetSeconds = 0.010;
    rule.windowFrames = 4;
    rule.downWindows = 2;
    rule.upWindows = 2;
    rule.upShare = 0.5;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_EQ(c.windowsMs.size(), c.tiers.size());
        TierChooser chooser(rule);
        for (size_t w = 0; w < c.windowsMs.size(); ++w) {
            bool changed = false;
            // The change may be reported at any frame of the window, so the answers are gathered
            // and compared once per window.
            for (int f = 0; f < rule.windowFrames; ++f)
                changed |= chooser.AddFrame(c.windowsMs[w] / 1000);
            int before = w > 0 ? c.tiers[w - 1] : kBestTier;
            EXPECT_EQ(chooser.tier(), c.tiers[w]) << "after window " << w;
            EXPECT_EQ(changed, c.tiers[w] != before) << "after window " << w;
        }
    }
}

TEST(TierChooser, TheMedianJudgesAWindowSoOneStallDoesNotCount) {
    TierRule rule;
    rule.budgetSeconds = 0.010;
    rule.windowFrames = 5;
    rule.downWindows = 1;
    TierChooser chooser(rule);
    for (int f = 0; f < 5; ++f) chooser.AddFrame(0.005);  // the set-up's window
    // The median is 5 ms; the mean would be 84 ms and count as far over the budget.
    for (double ms : {5, 5, 400, 5, 5}) chooser.AddFrame(ms / 1000);
    EXPECT_EQ(chooser.tier(), kBestTier);
    // Three frames of five put the median at 15 ms, over the budget, and with downWindows at 1
    // this single window is enough.
    for (double ms : {5, 15, 15, 15, 5}) chooser.AddFrame(ms / 1000);
    EXPECT_EQ(chooser.tier(), kBestTier + 1);
}

TEST(TierChooser, APinnedTierNeverChanges) {
    TierChooser chooser = TierChooser::Pinned(2);
    // Frames of 1 s and of 0.1 ms take turns, far beyond both limits.
    for (int f = 0; f < 1000; ++f) EXPECT_FALSE(chooser.AddFrame(f % 2 ? 1.0 : 0.0001));
    EXPECT_EQ(chooser.tier(), 2);
    EXPECT_TRUE(chooser.pinned());
}

TEST(QualityTier, NamesAndIndicesNameTiers) {
    struct Name {
        const char* text;
        std::optional<int> tier;
    };
    // The whole text has to match: a name in lower case or an index from 0 to 3. A shortened name,
    // another case or a trailing letter gives no tier.
    const Name names[] = {{"high", 0}, {"medium", 1}, {"low", 2}, {"lowest", 3},
                          {"0", 0},    {"3", 3},      {"4", {}},  {"-1", {}},
                          {"", {}},    {"High", {}},  {"lo", {}}, {"1x", {}}};
    for (const Name& n : names) EXPECT_EQ(TierByName(n.text), n.tier) << n.text;
}

TEST(QualityTier, EachTierCostsNoMoreThanTheOneAbove) {
    // Comparing neighbours orders the whole table. The two Every values run the other way, since
    // the greater one is the cheaper.
    for (size_t t = 1; t < kQualityTiers.size(); ++t) {
        const QualityTier &a = kQualityTiers[t - 1], &b = kQualityTiers[t];
        SCOPED_TRACE(b.name);
        EXPECT_LE(b.shadowMapSize, a.shadowMapSize);
        EXPECT_LE(b.pcfTaps, a.pcfTaps);
        EXPECT_LE(b.crowdDensity, a.crowdDensity);
        EXPECT_LE(b.resolutionScale, a.resolutionScale);
        EXPECT_LE(b.cloudLayers, a.cloudLayers);
        EXPECT_GE(b.shadowEvery, a.shadowEvery);
        EXPECT_GE(b.insetEvery, a.insetEvery);
        EXPECT_GT(b.resolutionScale, 0);
        EXPECT_GE(b.insetEvery, 1);
    }
}

}  // namespace
}  // namespace fg
