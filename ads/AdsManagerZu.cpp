/*
 * Runs a second ad manager beside the mediator, on AdMob, Unity Ads and ironSource. Start either
 * runs AdsIntlize, which initialises the networks, subscribes handlers and requests the first
 * interstitials, or disables the component. The show methods ask a network for a ready ad and go
 * on to AdMob when ironSource has none. AdMob interstitial events come back through the Handle
 * methods, which keep AdmobAdReady in step for readers outside this class. The AdMob pointers stay
 * null until AdsIntlize has run with AdMob present, so the methods that use them test them first.
 */
#include "ads/AdsManagerZu.h"

#include "ads/ZuData.h"
#include "ads/ad_network_calls.h"
#include "platform/ironsource.h"
#include "platform/log.h"
#include "platform/unity_ads.h"
#include "platform/world.h"

namespace fg {

// Atomic because the interstitial handlers write it on a network's callback thread while other
// code may read it from another thread.
std::atomic<bool> AdsManagerZu::AdmobAdReady{false};

namespace {
// Each operation pairs a name with a method, so a script or button can call it by text. The name
// is what callers outside depend on: renaming the method is harmless, changing the string is not.
const Operation<AdsManagerZu> kShowadsUnity{"showads_unity", &AdsManagerZu::showads_unity};
const Operation<AdsManagerZu> kShowadreward{"showadreward", &AdsManagerZu::showadreward};
const Operation<AdsManagerZu> kLoadIronSourceInterstitial{
    "LoadIronSourceInterstitial", &AdsManagerZu::LoadIronSourceInterstitial};
const Operation<AdsManagerZu> kShowIronSourceInterstitial{
    "ShowIronSourceInterstitial", &AdsManagerZu::ShowIronSourceInterstitial};

// What every AdMob load of this manager tells the network of its audience.
constexpr const char* kEmulatorTestDevice = "SIMULATOR";
constexpr const char* kKeyword = "game";
constexpr const char* kBirthday = "1985-01-01";

}  // namespace

using ad_calls::ConfiguredId;
using ad_calls::DefaultNumber;

// The description is built on the first call and shared by later ones. The ResetStatics hook puts
// AdmobAdReady back to false, since a static would otherwise carry its value over from an earlier
// run in the same process.
const TypeInfo& AdsManagerZu::Type() {
    static const TypeInfo type =
        TypeBuilder<AdsManagerZu>(
            "AdsManagerZu",
            "The legacy ad manager: keeps AdmobAdReady for ad pacing; starts its networks only "
            "when the deployment's startLegacyAdManager is on.")
            .Operation(kShowadsUnity)
            .Operation(kShowadreward)
            .Operation(kLoadIronSourceInterstitial)
            .Operation(kShowIronSourceInterstitial)
            .ResetStatics([] { AdmobAdReady = false; })
            .Build();
    return type;
}

// Switched off, it is as if the app had none: no start-up, no pause forwarding, no operations.
void AdsManagerZu::Start() {
    if (world().sdks().startLegacyAdManager)
        AdsIntlize();
    else
        SetEnabled(false);
}

// --- Start-up ------------------------------------------------------------------------------------

void AdsManagerZu::AdsIntlize() {
    const Sdks& sdks = world().sdks();
    // A null SDK pointer means the network is absent, and its part of the start-up is skipped.
    // AdMob is initialised before its rewarded video is taken and before RequestInterstitial below
    // creates an ad.
    if (sdks.admob) {
        sdks.admob->Initialize(ConfiguredId(&ZuData::AppId));
        rewardBasedVideo = &sdks.admob->RewardedVideo();
        AdMobRewardedVideoEvents e;
        e.loaded = [this] { HandleRewardBasedVideoLoaded(); };
        e.failedToLoad = [this](const std::string& m) { HandleRewardBasedVideoFailedToLoad(m); };
        e.opening = [this] { HandleRewardBasedVideoOpened(); };
        e.started = [this] { HandleRewardBasedVideoStarted(); };
        e.rewarded = [this](const AdMobReward& r) { HandleRewardBasedVideoRewarded(r); };
        e.closed = [this] { HandleRewardBasedVideoClosed(); };
        e.leftApplication = [this] { HandleRewardBasedVideoLeftApplication(); };
        // The lambdas capture this, so the subscription is handed life() to end with the
        // component. Without that, an event arriving later would call into a destroyed object.
        rewardBasedVideo->Subscribe(std::move(e), life());
    }
    // Unity Ads is shared with other code that may have initialised it already, hence the test.
    // The false argument turns test mode off.
    if (sdks.unityAds && !sdks.unityAds->IsInitialized())
        sdks.unityAds->Initialize(ConfiguredId(&ZuData::UnityId), false);
    RequestInterstitial();
    if (IronSource* iron = sdks.ironSource) {
        // Subscribing comes before Init, so that an event raised during initialisation already
        // finds its handlers.
        SubscribeIronSource();
        std::string key = ConfiguredId(&ZuData::IronId);
        // The same key is used for two Init calls, one for each ad unit, rather than one call
        // naming both.
        iron->Init(key, {IronSourceAdUnit::RewardedVideo});
        iron->Init(key, {IronSourceAdUnit::Interstitial});
        iron->ShouldTrackNetworkState(true);
    }
    LoadIronSourceInterstitial();
}

// Needs a non-null ironSource, which AdsIntlize checks before calling. The lambdas hold a
// reference to the world's log rather than to this component, and it stays valid after this method
// returns. These events only write log lines; AdmobAdReady follows AdMob alone.
void AdsManagerZu::SubscribeIronSource() {
    Log& log = world().log();
    IronSourceInterstitialEvents i;
    i.ready = [&log] { log.Info("-------Interstitial Ad Ready Event"); };
    i.loadFailed = [&log](const IronSourceError&) {
        log.Info("-------Interstitial Ad load Failed Event");
    };
    i.showSucceeded = [&log] { log.Info("-------Interstitial Ad Show Success Event"); };
    i.showFailed = [&log](const IronSourceError&) {
        log.Info("-------Interstitial Ad Show Failed Event");
    };
    i.clicked = [&log] { log.Info("-------Interstitial Ad Clicked Event"); };
    i.opened = [&log] { log.Info("-------Interstitial Ad Opened Event"); };
    i.closed = [&log] { log.Info("-------Interstitial Ad Closed Event"); };
    world().sdks().ironSource->SubscribeInterstitial(std::move(i), life());

    world().sdks().ironSource->SubscribeRewardedVideo(ad_calls::LoggedRewardedVideoEvents(log),
                                                      life());
}

// --- AdMob ---------------------------------------------------------------------------------------

void AdsManagerZu::RequestInterstitial() {
    AdMob* admob = world().sdks().admob;
    if (!admob) return;
    // The old interstitial is destroyed before the pointer is overwritten, because this pointer is
    // the manager's only hold on it. On the first call there is none.
    if (interstitial) interstitial->Destroy();
    interstitial = &admob->CreateInterstitial(ConfiguredId(&ZuData::AdmobId));
    AdMobInterstitialEvents e;
    e.loaded = [this] { HandleInterstitialLoaded(); };
    e.failedToLoad = [this](const std::string& m) { HandleInterstitialFailedToLoad(m); };
    e.opening = [this] { HandleInterstitialOpened(); };
    e.closed = [this] { HandleInterstitialClosed(); };
    e.leftApplication = [this] { HandleInterstitialLeftApplication(); };
    // Subscribed before LoadAd, so the outcome of the load, quick or slow, reaches the handlers.
    interstitial->Subscribe(std::move(e), life());
    interstitial->LoadAd(CreateAdRequest());
}

// Does nothing until AdsIntlize has taken the rewarded video from AdMob.
void AdsManagerZu::RequestRewardBasedVideo() {
    if (rewardBasedVideo)
        rewardBasedVideo->LoadAd(CreateAdRequest(), ConfiguredId(&ZuData::RewardBasedVideo_Id));
}

// Builds a new request on each call, so a caller can't alter another's. The test devices are the
// simulator plus two identifiers from the deployment, read at the time of the call.
AdRequest AdsManagerZu::CreateAdRequest() const {
    const Sdks& sdks = world().sdks();
    AdRequest request;
    request.testDevices = {kEmulatorTestDevice, sdks.adMobTestDevice, sdks.adMobShortTestDevice};
    request.keywords = {kKeyword};
    request.gender = AdGender::Male;
    request.birthday = kBirthday;
    request.childDirectedTreatment = false;
    request.extras = {{"color_bg", "9B30FF"}};
    return request;
}

// Asks the ad object itself whether it is loaded, not AdmobAdReady, so the flag is purely for
// outside readers. When nothing is ready it only logs and starts no load.
void AdsManagerZu::ShowInterstitial() {
    if (interstitial && interstitial->IsLoaded())
        interstitial->Show();
    else
        world().log().Info("Interstitial is not ready yet");
}

void AdsManagerZu::ShowRewardBasedVideo(int /*coins*/) {
    if (rewardBasedVideo && rewardBasedVideo->IsLoaded())
        rewardBasedVideo->Show();
    else
        world().log().Info("Reward based video ad is not ready yet");
}

// --- ironSource and Unity Ads --------------------------------------------------------------------

void AdsManagerZu::LoadIronSourceInterstitial() {
    ad_calls::LoadIronSourceInterstitial(world());
}

bool AdsManagerZu::IsIronSourceInterstitialAvailable() {
    return ad_calls::IsIronSourceInterstitialAvailable(world());
}

void AdsManagerZu::ShowIronSourceInterstitial() {
    // The helper returns false when ironSource showed nothing, having started a load for next
    // time; the AdMob interstitial then takes this turn.
    if (!ad_calls::ShowIronSourceInterstitialOrLoad(world())) ShowInterstitial();
}

bool AdsManagerZu::IsIronSourceRewardVideoAvailable() {
    return ad_calls::IsIronSourceRewardVideoAvailable(world());
}

void AdsManagerZu::ShowIronSourceRewardVideo(int Mcoins) {
    world().log().Info("---- ShowRewardVideo available=");
    IronSource* iron = world().sdks().ironSource;
    // iron is used here without a null test, so the availability check must answer false when
    // ironSource is absent.
    if (IsIronSourceRewardVideoAvailable()) {
        iron->ShowRewardedVideo();
        return;
    }
    // With no ironSource this step is skipped, but the AdMob video is still tried. Mcoins is only
    // passed along.
    if (iron) iron->Init(ConfiguredId(&ZuData::IronId), {IronSourceAdUnit::RewardedVideo});
    ShowRewardBasedVideo(Mcoins);
}

// One call does at most one thing. If Unity Ads is not initialised, the first call only
// initialises it, and a later call shows the ad once it is ready. Initialised but not ready, the
// call ends silently.
void AdsManagerZu::showads_unity() {
    UnityAds* unity = world().sdks().unityAds;
    if (!unity) return;
    if (!unity->IsInitialized())
        unity->Initialize(ConfiguredId(&ZuData::UnityId), false);
    else if (unity->IsReady())
        unity->Show();
}

void AdsManagerZu::showadreward() {
    UnityAds* unity = world().sdks().unityAds;
    if (unity && !unity->IsInitialized()) unity->Initialize(ConfiguredId(&ZuData::UnityId), false);
}

// Both pausing (true) and resuming (false) are passed on, so ironSource sees matching pairs.
void AdsManagerZu::OnApplicationPause(bool paused) {
    world().log().Info(std::string("OnApplicationPause isPaused=") + (paused ? "True" : "False"));
    if (IronSource* iron = world().sdks().ironSource) iron->OnApplicationPause(paused);
}

// --- AdMob interstitial handlers -----------------------------------------------------------------

void AdsManagerZu::HandleInterstitialLoaded() {
    AdmobAdReady = true;
    world().log().Info("HandleInterstitialLoaded event received");
}

void AdsManagerZu::HandleInterstitialFailedToLoad(const std::string& message) {
    world().log().Info("HandleInterstitialFailedToLoad event received with message: " + message);
}

void AdsManagerZu::HandleInterstitialOpened() {
    world().log().Info("HandleInterstitialOpened event received");
}

void AdsManagerZu::HandleInterstitialClosed() {
    AdmobAdReady = false;
    world().log().Info("HandleInterstitialClosed event received");
}

// Leaving the app through the ad also ends its ready state. If a closed event follows, it writes
// false again, which changes nothing.
void AdsManagerZu::HandleInterstitialLeftApplication() {
    AdmobAdReady = false;
    world().log().Info("HandleInterstitialLeftApplication event received");
}

// --- AdMob rewarded-video handlers: log only -----------------------------------------------------

void AdsManagerZu::HandleRewardBasedVideoLoaded() {
    world().log().Info("HandleRewardBasedVideoLoaded event received");
}

void AdsManagerZu::HandleRewardBasedVideoFailedToLoad(const std::string& message) {
    world().log().Info("HandleRewardBasedVideoFailedToLoad event received with message: " +
                       message);
}

void AdsManagerZu::HandleRewardBasedVideoOpened() {
    world().log().Info("HandleRewardBasedVideoOpened event received");
}

void AdsManagerZu::HandleRewardBasedVideoStarted() {
    world().log().Info("HandleRewardBasedVideoStarted event received");
}

// The amount and type go to the log only; no reward is paid from here, unlike the handler of the
// same name in Ads_NewManger.
void AdsManagerZu::HandleRewardBasedVideoRewarded(const AdMobReward& reward) {
    world().log().Info("HandleRewardBasedVideoRewarded event received for " +
                       DefaultNumber(reward.amount) + " " + reward.type);
}

void AdsManagerZu::HandleRewardBasedVideoClosed() {
    world().log().Info("HandleRewardBasedVideoClosed event received");
}

void AdsManagerZu::HandleRewardBasedVideoLeftApplication() {
    world().log().Info("HandleRewardBasedVideoLeftApplication event received");
}

}  // namespace fg
