// The mediator shows the first network of each fall-back chain that has an ad, and a watched
// rewarded video ends in the reward of the kind stored when the reward arrives.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

#include "tests/ads/ads_fixture.h"

namespace fg::test {
namespace {

using Kind = RewardAdCall::RewardType_enum;

// Each row describes one way into the mediator: the call, the networks it tries in order, and the
// extra loads it starts. The first test runs each row against every combination of networks with
// and without an ad, and works out the expected result from the row alone. A change to a fall-back
// order in ZuData therefore needs the same change in this table.
struct Chain {
    const char* entry;
    std::function<void(ZuData&)> call;
    std::vector<AdNetwork> order;  // the networks tried, in order
    const char* kind;              // "interstitial" or "rewarded"
    // Whether the entry starts an ironSource interstitial load, or an AdMob rewarded reload,
    // given which networks have an ad (indexed by AdNetwork).
    std::function<bool(const bool*has)> ironLoad, admobReload;
};

// The AdMob names must match the ids in the fixture's loading scene; the other names do not appear
// in that scene. A kind other than "rewarded" counts as an interstitial. The last return is
// reached only for a value outside the three cases.
std::string AdUnit(AdNetwork n, const std::string& kind) {
    bool rewarded = kind == "rewarded";
    switch (n) {
        case AdNetwork::AdMob:
            return rewarded ? "admob-rewarded" : "admob-interstitial";
        case AdNetwork::IronSource:
            return rewarded ? "DefaultRewardedVideo" : "DefaultInterstitial";
        case AdNetwork::UnityAds:
            return rewarded ? "rewardedVideo" : "video";
    }
    return "";
}

// For entries that must start no extra load whichever networks have an ad.
const auto kNever = [](const bool*) { return false; };
// These index the has array, which the test also reads as has[int(n)], so they must equal the
// AdNetwork values of AdMob and ironSource.
constexpr int kAdMob = 0, kIron = 1;

// The two long chains differ in their fall-backs: after ironSource, the interstitial tries Unity
// Ads before AdMob, the rewarded video AdMob before Unity Ads. With only Unity Ads filled,
// ShowIronSourceRewardVideo passes ironSource and AdMob, starts one AdMob reload and shows the
// Unity Ads video. With AdMob filled it stops there and reloads nothing.
const std::vector<Chain> kChains{
    {"ShowIronSourceInterstitial",
     [](ZuData& z) { z.ShowIronSourceInterstitial(); },
     {AdNetwork::IronSource, AdNetwork::UnityAds, AdNetwork::AdMob},
     "interstitial",
     [](const bool* has) { return !has[kIron]; },
     kNever},
    {"showads_unity",
     [](ZuData& z) { z.showads_unity(); },
     {AdNetwork::UnityAds, AdNetwork::AdMob},
     "interstitial",
     kNever,
     kNever},
    {"ShowAdmob_ad",
     [](ZuData& z) { z.ShowAdmob_ad(); },
     {AdNetwork::AdMob},
     "interstitial",
     kNever,
     kNever},
    {"ShowIronSourceRewardVideo",
     [](ZuData& z) { z.ShowIronSourceRewardVideo(Kind::Health_reward); },
     {AdNetwork::IronSource, AdNetwork::AdMob, AdNetwork::UnityAds},
     "rewarded",
     kNever,
     [](const bool* has) { return !has[kIron] && !has[kAdMob]; }},
    {"Show_Admob_reward",
     [](ZuData& z) { z.Show_Admob_reward(Kind::Health_reward); },
     {AdNetwork::AdMob, AdNetwork::UnityAds},
     "rewarded",
     kNever,
     [](const bool* has) { return !has[kAdMob]; }},
    {"Show_unity_reward",
     [](ZuData& z) { z.Show_unity_reward(Kind::Health_reward); },
     {AdNetwork::UnityAds},
     "rewarded",
     kNever,
     kNever},
};

// Six entries times eight fill combinations give 48 runs, each with a new game, so no loaded ad or
// counter carries over from one to the next.
TEST(Mediator, EachFallBackChainShowsTheFirstNetworkThatHasAnAd) {
    for (const Chain& chain : kChains) {
        for (int mask = 0; mask < 8; ++mask) {
            // One bit per network, in AdNetwork order: mask 5 is binary 101, so AdMob and Unity
            // Ads have an ad and ironSource has none.
            bool has[3] = {bool(mask & 1), bool(mask & 2), bool(mask & 4)};
            std::string label = std::string(chain.entry) + " with AdMob " +
                                (has[0] ? "yes" : "no") + ", ironSource " +
                                (has[1] ? "yes" : "no") + ", Unity Ads " + (has[2] ? "yes" : "no");
            AdsGame ads;
            // Set before StartAds, so that the first loads already follow the mask.
            for (AdNetwork n : AdsGame::kNetworks) ads.SetFill(n, has[int(n)]);
            ads.StartAds();
            // Requested up front so that, when the mask allows it, an ironSource interstitial is
            // ready before the entry is called.
            ads.zu().LoadIronSourceInterstitial();
            ads.Frames(3);
            // Preparation must show nothing, or its ads would be mixed into the list compared
            // below.
            ASSERT_TRUE(ads.ShownAds().empty()) << label;
            // Start-up has already caused loads, so the counts are taken here and only the
            // increase is checked after the call.
            std::size_t ironLoads = ads.sdks().ironSource().loadsStarted(AdFormat::Interstitial);
            std::size_t admobLoads = ads.sdks().admob().loadsStarted(AdFormat::Rewarded);

            chain.call(ads.zu());
            ads.Frames(2);

            std::vector<std::string> expected;
            // Only the first network with an ad is expected, and none when no network in the chain
            // has one. For ShowIronSourceInterstitial with mask 5, ironSource is passed over and
            // Unity Ads matches, giving "interstitial UnityAds video"; the same case expects one
            // new ironSource interstitial load.
            for (AdNetwork n : chain.order)
                if (has[int(n)]) {
                    expected.push_back(std::string(chain.kind) + " " +
                                       std::string(AdNetworkName(n)) + " " + AdUnit(n, chain.kind));
                    break;
                }
            EXPECT_EQ(ads.ShownAds(), expected) << label;
            EXPECT_EQ(ads.sdks().ironSource().loadsStarted(AdFormat::Interstitial) - ironLoads,
                      chain.ironLoad(has) ? 1u : 0u)
                << label << ": ironSource interstitial loads";
            EXPECT_EQ(ads.sdks().admob().loadsStarted(AdFormat::Rewarded) - admobLoads,
                      chain.admobReload(has) ? 1u : 0u)
                << label << ": AdMob rewarded reloads";
            if (std::string(chain.kind) == "rewarded") {
                // Holds for mask 0 too: the kind is stored even when no network can show a video.
                EXPECT_EQ(ads.zu().rewardAdd(), Kind::Health_reward) << label;
            }
        }
    }
}

TEST(Mediator, AnAdMobRewardWatchedToTheEndLogsToastsDeliversThenReloadsOnClose) {
    AdsGame ads;
    // Without an ironSource video the button's request falls through to AdMob.
    ads.SetFill(AdNetwork::IronSource, false);
    ads.StartAds();
    ads.Frames(2);
    ads.game().Get<RewardAdCall>("HealthButton").CallAd_reward();
    ads.Frames(2);
    // Taken while the video is on screen, so the difference at the end holds only what closing it
    // started.
    std::size_t loads = ads.sdks().admob().loadsStarted(AdFormat::Rewarded);
    std::vector<ShowingAd> onScreen = ads.sdks().ShowingAds();
    // Must stop here on a mismatch, because the next lines read the first element.
    ASSERT_EQ(onScreen.size(), 1u);
    EXPECT_EQ(onScreen[0].network, AdNetwork::AdMob);
    EXPECT_EQ(onScreen[0].format, AdFormat::Rewarded);
    EXPECT_EQ(onScreen[0].adUnit, "admob-rewarded");
    ASSERT_TRUE(ads.sdks().WatchAd());
    // These frames let the reward arrive before the close, an order the log comparison below
    // depends on.
    ads.Frames(3);
    ASSERT_TRUE(ads.sdks().CloseAd());
    ads.Frames(2);

    std::vector<std::string> log = ads.game().LogTexts();
    // Drops the start-up lines. If the show line is missing the result is empty, and the
    // comparison fails.
    std::vector<std::string> fromShow(
        std::find(log.begin(), log.end(), "---- ShowRewardVideo available="), log.end());
    // Unity Ads is ready but its show results are not connected: only AdMob's reward counts.
    EXPECT_EQ(
        fromShow,
        (std::vector<std::string>{
            "---- ShowRewardVideo available=", "HandleRewardBasedVideoOpened event received",
            "HandleRewardBasedVideoStarted event received",
            "HandleRewardBasedVideoRewarded event received for 1 Reward", "Running on UI thread",
            "Running on UI thread", "HandleRewardBasedVideoClosed event received"}));
    // The first toast comes from the mediator, the second from the reward delivery in the level.
    EXPECT_EQ(ads.ToastTexts(),
              (std::vector<std::string>{"Reward Ad Done Health_reward", "Health_reward"}));
    EXPECT_EQ(ads.sdks().admob().loadsStarted(AdFormat::Rewarded) - loads, 1u) << "reload on close";
    // With zero latency, the reload has finished within the two frames after the close.
    EXPECT_TRUE(ads.sdks().admob().RewardedVideo().IsLoaded());
    EXPECT_TRUE(ads.sdks().ShowingAds().empty());
}

TEST(Mediator, AnIronSourceRewardRaisesItsEventsAndTheVideoComesBackAfterClosing) {
    AdsGame ads;
    ads.StartAds();
    ads.Frames(2);
    // All networks have an ad here, so ironSource, the first in the chain, shows the video.
    ads.game().Get<RewardAdCall>("CoinsButton").CallAd_reward();
    ads.Frames(2);
    ads.sdks().WatchAd(AdNetwork::IronSource);
    ads.sdks().WatchAd(AdNetwork::IronSource);  // one reward per show, however long one watches
    ads.Frames(2);
    ads.sdks().CloseAd();
    ads.Frames(3);
    std::vector<std::string> log = ads.game().LogTexts();
    std::vector<std::string> events;
    // The prefix is five dashes and a space. It leaves out "---- ShowRewardVideo", which has four
    // dashes, and the "-------Interstitial" lines, which have no space after the fifth dash.
    for (const std::string& line : log)
        if (line.starts_with("----- ")) events.push_back(line);
    // Availability turns False once the video opens and True again after it closes. The second
    // WatchAd adds no further rewarded event.
    EXPECT_EQ(events, (std::vector<std::string>{
                          "----- Reward video Availablity event available=True",
                          "----- Reward video Opened event",
                          "----- Reward video Availablity event available=False",
                          "----- Reward video Started event", "----- Reward video Ended event",
                          "----- Reward video rewarded event", "----- Reward video Closed event",
                          "----- Reward video Availablity event available=True"}));
    EXPECT_EQ(ads.ToastTexts(),
              (std::vector<std::string>{"Reward Ad Done Coins_reward", "Coins_reward"}));
}

TEST(Mediator, TheRewardIsOfTheKindStoredWhenTheRewardEventArrives) {
    AdsGame ads;
    ads.SetFill(AdNetwork::IronSource, false);
    // Keeps the second button's request from showing anything, so AdMob's video stays the only one
    // that can pay.
    ads.SetFill(AdNetwork::UnityAds, false);
    ads.StartAds();
    ads.Frames(2);
    ads.game().Get<RewardAdCall>("CoinsButton").CallAd_reward_admob();  // AdMob shows it
    ads.Frames(2);
    ads.game().Get<RewardAdCall>("HealthButton").CallAd_reward_unity();  // Unity Ads has none
    // No frame has run since the call, so the kind is replaced at once although no video was shown
    // for it.
    EXPECT_EQ(ads.zu().rewardAdd(), Kind::Health_reward);
    ads.sdks().WatchAd();
    ads.Frames(3);
    EXPECT_EQ(ads.ToastTexts(),
              (std::vector<std::string>{"Reward Ad Done Health_reward", "Health_reward"}));
    // Only the video requested for coins was ever shown, so the health reward above must come from
    // the kind stored later.
    EXPECT_EQ(ads.ShownAds(), (std::vector<std::string>{"rewarded AdMob admob-rewarded"}));
}

TEST(Mediator, ASecondStartUpCompletesEachRewardOncePerSubscription) {
    struct Case {
        const char* network;
        std::function<void(ZuData&)> startAgain;
        AdNetwork rewardedBy;
        const char* rewardLine;
    };
    const std::vector<Case> cases{
        {"AdMob", [](ZuData& z) { z.AdsIntlize(); }, AdNetwork::AdMob,
         "HandleRewardBasedVideoRewarded event received for 1 Reward"},
        {"ironSource", [](ZuData& z) { z.InitIron(); }, AdNetwork::IronSource,
         "----- Reward video rewarded event"},
    };
    for (const Case& c : cases) {
        AdsGame ads;
        // Both cases use the same entry, which tries ironSource first; taking its ad away sends
        // the first case on to AdMob.
        if (c.rewardedBy == AdNetwork::AdMob) ads.SetFill(AdNetwork::IronSource, false);
        ads.StartAds();
        // Adds a second set of handlers before the video is shown, so both hear its single reward
        // event.
        c.startAgain(ads.zu());
        ads.Frames(2);
        ads.zu().ShowIronSourceRewardVideo(Kind::Coins_reward);
        ads.Frames(2);
        ads.sdks().WatchAd();
        ads.Frames(3);
        // One watched video is handled twice. Each handling logs the line and raises both toasts,
        // which makes two lines and four toasts.
        EXPECT_EQ(ads.LogCount(c.rewardLine), 2u) << c.network;
        EXPECT_EQ(ads.ToastTexts(),
                  (std::vector<std::string>{"Reward Ad Done Coins_reward", "Coins_reward",
                                            "Reward Ad Done Coins_reward", "Coins_reward"}))
            << c.network;
    }
}

TEST(Mediator, AMissingDeliveryOrToastBridgeSkipsOnlyItsOwnStep) {
    struct Case {
        AdsLevel level;
        std::vector<std::string> toasts;
    };
    // Each case pairs the level's toast and resultManager flags with the toasts expected. Without
    // the delivery only the mediator's own toast remains.
    const std::vector<Case> cases{
        {{true, true}, {"Reward Ad Done Coins_reward", "Coins_reward"}},
        {{true, false}, {"Reward Ad Done Coins_reward"}},
        {{false, true}, {}},  // the delivery runs, but its toast has no bridge either
        {{false, false}, {}},
    };
    for (const Case& c : cases) {
        AdsGame ads(c.level);
        ads.SetFill(AdNetwork::IronSource, false);
        ads.StartAds();
        ads.Frames(2);
        ads.zu().Show_Admob_reward(Kind::Coins_reward);
        ads.Frames(2);
        ads.sdks().WatchAd();
        ads.Frames(3);
        // Logged once in all four cases: the handler runs whether or not the other components are
        // there.
        EXPECT_EQ(ads.LogCount("HandleRewardBasedVideoRewarded event received for 1 Reward"), 1u);
        EXPECT_EQ(ads.ToastTexts(), c.toasts)
            << "toast bridge " << c.level.toast << ", delivery " << c.level.resultManager;
    }
}

TEST(Mediator, HandlersEndWithTheirComponent) {
    AdsGame ads;
    ads.SetFill(AdNetwork::IronSource, false);
    ads.StartAds();
    ads.Frames(2);
    ads.zu().Show_Admob_reward(Kind::Coins_reward);
    ads.Frames(2);
    // The video is still on screen when its handlers' owner goes away. From here on zu() must not
    // be called, since it dereferences mee.
    ads.game().world().Destroy(ads.zu().gameObject());
    ads.Frames(1);
    ASSERT_EQ(ZuData::mee, nullptr);
    ads.sdks().WatchAd();
    ads.sdks().CloseAd();
    ads.Frames(3);
    // The two counts and the empty toast list show that neither event reached a handler of the
    // destroyed component.
    EXPECT_EQ(ads.LogCount("HandleRewardBasedVideoRewarded event received for 1 Reward"), 0u);
    EXPECT_EQ(ads.LogCount("HandleRewardBasedVideoClosed event received"), 0u);
    EXPECT_TRUE(ads.ToastTexts().empty());
}

TEST(Mediator, TheBannerIsRequestedOncePerRunOnlyWhenWantedAndNotBought) {
    struct Case {
        const char* needBanner;
        const char* adsbuyed;  // null: never written
        bool closeFirst;
        std::vector<std::string> banners;  // "action adUnit"
    };
    const std::vector<Case> cases{
        {"yes", nullptr, false, {"shown admob-banner"}},
        {"yes", "no", false, {"shown admob-banner"}},
        {"yes", "yes", false, {}},
        {"no", nullptr, false, {}},
        {"Yes", nullptr, false, {}},
        {"yes", nullptr, true, {"shown admob-banner", "destroyed admob-banner"}},
    };
    for (const Case& c : cases) {
        AdsGame ads;
        // NeedBannerAd is static and would carry over from the previous case, so each case sets
        // it. It is compared exactly: "Yes" brings no banner.
        ZuData::NeedBannerAd = c.needBanner;
        // A null leaves the key unwritten, which must count as not bought, just like "no".
        if (c.adsbuyed) ads.game().session().prefs().SetString("adsbuyed", c.adsbuyed);
        ads.zu().ShowBanner();
        ads.Frames(2);
        if (c.closeFirst) ads.zu().CloseAdmob_banner();
        // In the case that closes first, this call must not bring the banner back: closing does
        // not make a new request possible.
        ads.zu().ShowBanner();  // again, as every level start does
        ads.Frames(2);
        std::vector<std::string> banners;
        for (const Output& o : ads.OutputsOf("banner"))
            banners.push_back(AdsGame::Member(o, "action") + " " + AdsGame::Member(o, "adUnit"));
        EXPECT_EQ(banners, c.banners)
            << "NeedBannerAd " << c.needBanner << ", adsbuyed "
            << (c.adsbuyed ? c.adsbuyed : "(none)") << ", closed " << c.closeFirst;
        // The closed case has two outputs, shown and destroyed, but still only one load.
        EXPECT_EQ(ads.sdks().admob().loadsStarted(AdFormat::Banner), c.banners.empty() ? 0u : 1u);
        // One output means shown and still up, two mean shown and then destroyed, and none means
        // never requested.
        bool onScreen = c.banners.size() == 1;
        EXPECT_EQ(ads.sdks().BannersShown(),
                  onScreen ? std::vector<std::string>{"admob-banner"} : std::vector<std::string>{});
    }
}

TEST(Mediator, PausingAndResumingIsLoggedAndPassedOnToIronSource) {
    AdsGame ads;
    ads.StartAds();
    ads.game().engine().Pause(true);
    // No frame runs between Pause and the checks, so the log line and the call to ironSource must
    // both happen inside Pause. The line must also be the last one logged.
    EXPECT_EQ(ads.game().LogTexts().back(), "OnApplicationPause isPaused=True");
    EXPECT_TRUE(ads.sdks().ironSource().paused());
    ads.game().engine().Pause(false);
    EXPECT_EQ(ads.game().LogTexts().back(), "OnApplicationPause isPaused=False");
    EXPECT_FALSE(ads.sdks().ironSource().paused());
}

}  // namespace
}  // namespace fg::test
