// The legacy ad manager beside the mediator: switched off unless the deployment starts it, its
// start-up on the three networks, the AdMob readiness flag that pacing reads, its shorter
// fall-backs and the request it builds for every AdMob load.
#include <gtest/gtest.h>

#include "ads/AdsManagerZu.h"
#include "tests/ads/ads_fixture.h"

namespace fg {
struct AdsManagerZuAccess {
    static AdRequest Request(const AdsManagerZu& m) { return m.CreateAdRequest(); }
};
}  // namespace fg

namespace fg::test {
namespace {

// Both components sit on one object, which is why manager() looks the manager up under the name
// "ZuData".
constexpr const char* kLoadingWithLegacy = R"({"objects": [
    {"name": "ZuData", "components": [{"type": "ZuData", "AppId": "admob-app",
        "AdmobId": "admob-interstitial", "RewardBasedVideo_Id": "admob-rewarded",
        "IronId": "iron-key", "UnityId": "unity-game"}, {"type": "AdsManagerZu"}]}
]})";

class LegacyGame {
public:
    explicit LegacyGame(bool startUp, bool admobFills = true) : mGame(Setup(), Deploy(startUp)) {
        // Must come before the frames: with zero latency, a load begun in them could be answered
        // before a later change of fill.
        sdks().SetFill(AdNetwork::AdMob, AdFormat::Interstitial, admobFills);
        mGame.Frames(2);
    }
    SdkStandIns& sdks() { return mGame.session().sdks(); }
    AdsManagerZu& manager() { return mGame.Get<AdsManagerZu>("ZuData"); }
    void Frames(int n) { mGame.Frames(n); }
    std::size_t LogCount(const std::string& text) const {
        std::size_t n = 0;
        for (const std::string& line : mGame.LogTexts()) n += line == text;
        return n;
    }
    std::vector<std::string> ShownInterstitials() {
        std::vector<std::string> shown;
        for (const Output& o : mGame.session().outputs().all())
            if (o.kind == "interstitial") shown.push_back(AdsGame::Member(o, "network"));
        return shown;
    }

private:
    static GameSetup Setup() {
        GameSetup setup;
        setup.scenes = {{"loading.json", kLoadingWithLegacy}, {"level.json", R"({"objects": []})"}};
        return setup;
    }
    // Latencies are zeroed in the settings, so they already hold when the session is built.
    static Settings Deploy(bool startUp) {
        Settings s;
        s.startLegacyAdManager = startUp;
        for (auto& network : s.ads.behaviour)
            for (AdBehaviour& format : network) format.latency = 0;
        return s;
    }
    HeadlessGame mGame;
};

TEST(LegacyAdManager, SwitchedOffItStartsNothingAndTheFlagStaysFalse) {
    LegacyGame game(false);
    game.Frames(5);
    EXPECT_FALSE(game.manager().enabled());
    // The flag is static and shared by the whole process, so this relies on it being false when
    // the game begins.
    EXPECT_FALSE(AdsManagerZu::AdmobAdReady);
    for (AdNetworkStandIn* n : std::initializer_list<AdNetworkStandIn*>{
             &game.sdks().admob(), &game.sdks().ironSource(), &game.sdks().unityAds()})
        EXPECT_EQ(n->loadsStarted(AdFormat::Interstitial), 0u);
    EXPECT_FALSE(game.sdks().unityAds().IsInitialized());
}

TEST(LegacyAdManager, StartedItLoadsBothInterstitialsAndRaisesTheFlag) {
    LegacyGame game(true);
    game.Frames(3);
    EXPECT_TRUE(AdsManagerZu::AdmobAdReady);
    // A count of exactly one shows that start-up loads each interstitial once and handles its
    // event once.
    EXPECT_EQ(game.LogCount("HandleInterstitialLoaded event received"), 1u);
    EXPECT_EQ(game.LogCount("-------Interstitial Ad Ready Event"), 1u);
    EXPECT_TRUE(game.sdks().unityAds().IsInitialized());
    EXPECT_TRUE(game.sdks().ironSource().tracksNetworkState());
    EXPECT_EQ(game.sdks().ironSource().loadsStarted(AdFormat::Rewarded), 1u);
}

// Loaded sets the flag, a show leaves it, the close clears it; a failed load changes nothing.
TEST(LegacyAdManager, TheFlagFollowsTheInterstitialsEvents) {
    LegacyGame game(true);
    game.Frames(3);
    // The rest of the test is about how a raised flag changes, so it stops here if the flag never
    // rose.
    ASSERT_TRUE(AdsManagerZu::AdmobAdReady);
    // The ironSource interstitial goes first; the second show finds none and shows AdMob's.
    game.manager().ShowIronSourceInterstitial();
    game.Frames(1);
    game.sdks().CloseAd(AdNetwork::IronSource);
    // The first ironSource ad is already used up, so from here on no ironSource load is filled and
    // the next show has to fall back to AdMob.
    game.sdks().SetFill(AdNetwork::IronSource, AdFormat::Interstitial, false);
    game.Frames(1);
    game.manager().ShowIronSourceInterstitial();
    game.Frames(1);
    EXPECT_EQ(game.ShownInterstitials(), (std::vector<std::string>{"ironSource", "AdMob"}));
    EXPECT_TRUE(AdsManagerZu::AdmobAdReady) << "a show leaves the flag";
    // Two interstitials were shown but the count is one, because AdMob's show does not write this
    // line.
    EXPECT_EQ(game.LogCount("-------Interstitial Ad Opened Event"), 1u);
    game.sdks().CloseAd(AdNetwork::AdMob);
    game.Frames(1);
    EXPECT_FALSE(AdsManagerZu::AdmobAdReady);
    EXPECT_EQ(game.LogCount("HandleInterstitialClosed event received"), 1u);
    // Still one after both closes: this line came from ironSource's ad, while AdMob's close writes
    // the line checked above.
    EXPECT_EQ(game.LogCount("-------Interstitial Ad Closed Event"), 1u);
    // Nothing loads another: the next show finds none.
    game.manager().ShowIronSourceInterstitial();
    game.Frames(1);
    EXPECT_EQ(game.LogCount("Interstitial is not ready yet"), 1u);
}

TEST(LegacyAdManager, AFailedLoadLeavesTheFlagFalse) {
    LegacyGame game(true, false);
    game.Frames(3);
    EXPECT_FALSE(AdsManagerZu::AdmobAdReady);
    // The network's message ends up in the log line, and a count of one shows that the load was
    // not repeated during these frames.
    EXPECT_EQ(game.LogCount("HandleInterstitialFailedToLoad event received with message: No fill."),
              1u);
}

// Before start-up its handles are empty: the interstitial counts as not loaded.
TEST(LegacyAdManager, BeforeStartUpTheIronSourcePathLoadsAndFindsNoAdMobAd) {
    LegacyGame game(false);
    // The manager is switched off and has not initialised ironSource, so the test does it to let
    // the load start.
    game.sdks().ironSource().Init("iron-key");
    game.manager().ShowIronSourceInterstitial();
    // No frame runs after the show, so both the load and the log line must come from within the
    // call.
    EXPECT_EQ(game.sdks().ironSource().loadsStarted(AdFormat::Interstitial), 1u);
    EXPECT_EQ(game.LogCount("Interstitial is not ready yet"), 1u);
    EXPECT_TRUE(game.ShownInterstitials().empty());
}

TEST(LegacyAdManager, UnityAdsIsInitialisedOnDemandAndShownOnTheNextCall) {
    LegacyGame game(false);
    game.manager().showads_unity();
    EXPECT_TRUE(game.sdks().unityAds().IsInitialized());
    game.Frames(1);
    // The first call only initialises: even a frame later nothing is shown. By then the video has
    // loaded, and the second call shows it.
    EXPECT_TRUE(game.ShownInterstitials().empty());
    game.manager().showads_unity();
    game.Frames(1);
    EXPECT_EQ(game.ShownInterstitials(), (std::vector<std::string>{"UnityAds"}));
}

TEST(LegacyAdManager, EveryAdMobLoadCarriesTheFullRequest) {
    LegacyGame game(false);
    AdRequest r = AdsManagerZuAccess::Request(game.manager());
    // The expected device names come from default settings, which Deploy leaves unchanged, so the
    // test follows a change of those defaults.
    Settings defaults;
    EXPECT_EQ(r.testDevices, (std::vector<std::string>{"SIMULATOR", defaults.ads.adMobTestDevice,
                                                       defaults.ads.adMobShortTestDevice}));
    EXPECT_EQ(r.keywords, std::vector<std::string>{"game"});
    EXPECT_EQ(r.gender, AdGender::Male);
    EXPECT_EQ(r.birthday, "1985-01-01");
    // An explicit false is required; an unset optional would not compare equal.
    EXPECT_EQ(r.childDirectedTreatment, std::optional<bool>(false));
    EXPECT_EQ(r.extras, (std::vector<std::pair<std::string, std::string>>{{"color_bg", "9B30FF"}}));
}

}  // namespace
}  // namespace fg::test
