// The ad network stand-ins: loads take their latency in game time and arrive at a fixed frame,
// failures carry the network's message, behaviour changes at run time, runs repeat exactly, and
// thousands of ads on all three networks at once neither lose nor double a reward.
#include <gtest/gtest.h>

#include <tuple>

#include "tests/ads/ads_fixture.h"

namespace fg::test {
namespace {

using Kind = RewardAdCall::RewardType_enum;

double TimeOfLine(HeadlessGame& game, const std::string& text) {
    for (const LogLine& l : game.session().log().lines())
        if (l.text == text) return l.time;
    return -1;
}

TEST(AdNetworks, ALoadResultArrivesInTheFirstFrameAtOrAfterItsLatency) {
    const std::string failed =
        "HandleRewardBasedVideoFailedToLoad event received with message: No fill.";
    // Asked for between frames at game time 0.04; frames come every 0.02 s.
    const std::vector<std::pair<double, double>> latencyAndFrame{
        {0, 0.06}, {0.01, 0.06}, {0.05, 0.10}, {1.0, 1.04}, {1.5, 1.54}};
    for (auto [latency, frame] : latencyAndFrame) {
        AdsGame ads;
        ads.sdks().SetFill(AdNetwork::AdMob, AdFormat::Rewarded, false);
        ads.sdks().SetLatency(AdNetwork::AdMob, AdFormat::Rewarded, latency);
        ads.zu().RequestRewardAd();
        ads.Frames(90);
        EXPECT_NEAR(TimeOfLine(ads.game(), failed), frame, 1e-9) << "latency " << latency;
    }
}

TEST(AdNetworks, AnEmptyIdFailsWithAMessageThatSaysSo) {
    struct Case {
        std::string ZuData::*id;
        std::vector<std::string> lines;
    };
    const std::vector<Case> cases{
        {&ZuData::RewardBasedVideo_Id,
         {"AdMob: rewarded video load failed: the ad unit id is empty",
          "HandleRewardBasedVideoFailedToLoad event received with message: the ad unit id is "
          "empty"}},
        {&ZuData::AdmobId, {"AdMob: interstitial load failed: the ad unit id is empty"}},
        {&ZuData::IronId, {"ironSource: init failed: the app key is empty"}},
        {&ZuData::UnityId, {"UnityAds: initialisation failed: the game id is empty"}},
    };
    for (const Case& c : cases) {
        AdsGame ads;
        ads.zu().*c.id = "";
        ads.StartAds();
        ads.Frames(3);
        std::vector<std::string> log = ads.game().LogTexts();
        for (const std::string& line : c.lines)
            EXPECT_NE(std::find(log.begin(), log.end(), line), log.end()) << line;
    }
    AdsGame ads;
    ads.zu().IronId = "";
    ads.zu().UnityId = "";
    ads.StartAds();
    ads.Frames(90);
    EXPECT_FALSE(ads.zu().IsIronSourceRewardVideoAvailable());
    EXPECT_FALSE(ads.sdks().unityAds().IsReady(UnityAds::kDefaultPlacement));
}

TEST(AdNetworks, SelfLoadingNetworksFillOnceTheirFillIsTurnedOnAtRunTime) {
    AdsGame ads;
    ads.SetFill(AdNetwork::IronSource, false);
    ads.SetFill(AdNetwork::UnityAds, false);
    ads.StartAds();
    ads.Frames(100);
    EXPECT_FALSE(ads.zu().IsIronSourceRewardVideoAvailable());
    EXPECT_FALSE(ads.sdks().unityAds().IsReady("rewardedVideo"));
    ads.SetFill(AdNetwork::IronSource, true);
    ads.SetFill(AdNetwork::UnityAds, true);
    ads.Frames(60);  // they retry every second
    EXPECT_TRUE(ads.zu().IsIronSourceRewardVideoAvailable());
    EXPECT_TRUE(ads.sdks().unityAds().IsReady("rewardedVideo"));
    EXPECT_TRUE(ads.sdks().unityAds().IsReady(UnityAds::kDefaultPlacement));
    EXPECT_EQ(ads.LogCount("----- Reward video Availablity event available=True"), 1u);
}

// Shows on every network at once, watched and closed, `cycles` times; returns what was seen.
struct Seen {
    std::vector<std::tuple<double, int, std::string>> log;
    std::vector<std::tuple<double, std::string, std::string>> outputs;
};
Seen ShowEverywhere(AdsGame& ads, int cycles) {
    ads.StartAds();
    ads.Frames(2);
    for (int i = 0; i < cycles; ++i) {
        Kind kind = i % 3 ? Kind::Coins_reward : Kind::Health_reward;
        ads.zu().ShowIronSourceRewardVideo(kind);  // ironSource when it has one, else AdMob
        ads.zu().Show_Admob_reward(kind);          // AdMob when it has one, else Unity Ads
        ads.zu().ShowIronSourceInterstitial();     // ironSource, Unity Ads or AdMob
        ads.zu().RequestInterstitial();
        ads.Frames(1);
        ads.sdks().WatchAd();
        ads.Frames(1);
        ads.sdks().CloseAd();
        ads.Frames(1);
    }
    ads.Frames(3);
    Seen seen;
    for (const LogLine& l : ads.game().session().log().lines())
        seen.log.emplace_back(l.time, int(l.level), l.text);
    for (const Output& o : ads.game().session().outputs().all())
        seen.outputs.emplace_back(o.time, o.kind,
                                  AdsGame::Member(o, "network") + AdsGame::Member(o, "text"));
    return seen;
}

TEST(AdNetworks, ARunWithEveryNetworkAtOnceRepeatsExactly) {
    // One launch at a time: the process-wide instances (ZuData::mee, ...) belong to one.
    auto run = [] {
        AdsGame ads;
        ads.sdks().SetLatency(AdNetwork::AdMob, AdFormat::Rewarded, 0.03);
        ads.sdks().SetLatency(AdNetwork::UnityAds, AdFormat::Interstitial, 0.05);
        return ShowEverywhere(ads, 40);
    };
    Seen a = run();
    Seen b = run();
    ASSERT_GT(a.outputs.size(), 100u);
    EXPECT_EQ(a.log, b.log);
    EXPECT_EQ(a.outputs, b.outputs);
}

TEST(AdNetworks, ThousandsOfAdsOnAllNetworksPayEachWatchedRewardOnce) {
    AdsGame ads;
    const int cycles = 1500;
    ShowEverywhere(ads, cycles);
    std::size_t paidRewardedShows = 0, unityRewardedShows = 0;
    for (const Output& o : ads.OutputsOf("rewarded")) {
        if (AdsGame::Member(o, "network") == "UnityAds")
            ++unityRewardedShows;
        else
            ++paidRewardedShows;
    }
    std::size_t rewardToasts = 0, kindToasts = 0;
    for (const std::string& t : ads.ToastTexts()) {
        rewardToasts += t.starts_with("Reward Ad Done ");
        kindToasts += t == "Coins_reward" || t == "Health_reward";
    }
    EXPECT_GE(paidRewardedShows, std::size_t(cycles));  // every cycle had one to watch
    EXPECT_GT(unityRewardedShows, 0u);
    EXPECT_EQ(rewardToasts, paidRewardedShows);
    EXPECT_EQ(kindToasts, paidRewardedShows);
}

}  // namespace
}  // namespace fg::test
