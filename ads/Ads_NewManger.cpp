/*
 * Mediates between AdMob, ironSource and Unity Ads: each show method tries its own network and
 * hands over to the next method in the chain when that one has nothing. A rewarded show first
 * stores the wanted kind in RewardAdd. When ironSource or AdMob later reports the reward,
 * FinalResult_reward reads the kind back and passes it to the toast and to Resultmanager.
 * AdsIntlize, InitIron and InitUnityAds must therefore run before their networks can serve ads,
 * and RewardAdd must be written before a show begins.
 */
#include "ads/Ads_NewManger.h"

#include "ads/Resultmanager.h"
#include "ads/ZuData.h"
#include "ads/ad_network_calls.h"
#include "platform/admob.h"
#include "platform/ironsource.h"
#include "platform/log.h"
#include "platform/pref_keys.h"
#include "platform/prefs.h"
#include "platform/world.h"
#include "promo/MyToast.h"

namespace fg {

// These operations are public static members, so other code can refer to them directly as well as
// by name. The three that take an argument, further down, are local to this file.
const Operation<Ads_NewManger> Ads_NewManger::kAdsIntlize{"AdsIntlize", &Ads_NewManger::AdsIntlize};
const Operation<Ads_NewManger> Ads_NewManger::kInitIron{"InitIron", &Ads_NewManger::InitIron};
const Operation<Ads_NewManger> Ads_NewManger::kInitUnityAds{"InitUnityAds",
                                                            &Ads_NewManger::InitUnityAds};
const Operation<Ads_NewManger> Ads_NewManger::kRequestInterstitial{
    "RequestInterstitial", &Ads_NewManger::RequestInterstitial};
const Operation<Ads_NewManger> Ads_NewManger::kRequestRewardAd{"RequestRewardAd",
                                                               &Ads_NewManger::RequestRewardAd};
const Operation<Ads_NewManger> Ads_NewManger::kShowBanner{"ShowBanner", &Ads_NewManger::ShowBanner};
const Operation<Ads_NewManger> Ads_NewManger::kRequestBanner{"RequestBanner",
                                                             &Ads_NewManger::RequestBanner};
const Operation<Ads_NewManger> Ads_NewManger::kCloseAdmob_banner{"CloseAdmob_banner",
                                                                 &Ads_NewManger::CloseAdmob_banner};
const Operation<Ads_NewManger> Ads_NewManger::kShowAdmob_ad{"ShowAdmob_ad",
                                                            &Ads_NewManger::ShowAdmob_ad};
const Operation<Ads_NewManger> Ads_NewManger::kShowads_unity{"showads_unity",
                                                             &Ads_NewManger::showads_unity};
const Operation<Ads_NewManger> Ads_NewManger::kLoadIronSourceInterstitial{
    "LoadIronSourceInterstitial", &Ads_NewManger::LoadIronSourceInterstitial};
const Operation<Ads_NewManger> Ads_NewManger::kShowIronSourceInterstitial{
    "ShowIronSourceInterstitial", &Ads_NewManger::ShowIronSourceInterstitial};

namespace {
// The argument arrives as text and ReadKind turns it into the enum before the method is called:
// "Health_reward" becomes RewardAdCall::Health_reward.
const OperationWithArgument<Ads_NewManger, RewardType_enum> kShowIronSourceRewardVideo{
    "ShowIronSourceRewardVideo", &Ads_NewManger::ShowIronSourceRewardVideo,
    RewardAdCall::kKindParameter, &RewardAdCall::ReadKind};
const OperationWithArgument<Ads_NewManger, RewardType_enum> kShowAdmobReward{
    "Show_Admob_reward", &Ads_NewManger::Show_Admob_reward, RewardAdCall::kKindParameter,
    &RewardAdCall::ReadKind};
const OperationWithArgument<Ads_NewManger, RewardType_enum> kShowUnityReward{
    "Show_unity_reward", &Ads_NewManger::Show_unity_reward, RewardAdCall::kKindParameter,
    &RewardAdCall::ReadKind};
}  // namespace

// Built once, on the first call, and then shared. An operation missing from this list can't be
// found by name through this type, even if its constant exists.
const TypeInfo& Ads_NewManger::Type() {
    static const TypeInfo type =
        TypeBuilder<Ads_NewManger>("Ads_NewManger",
                                   "The ad network mediator; ZuData derives from it.")
            .Operation(kAdsIntlize)
            .Operation(kInitIron)
            .Operation(kInitUnityAds)
            .Operation(kRequestInterstitial)
            .Operation(kRequestRewardAd)
            .Operation(kShowBanner)
            .Operation(kRequestBanner)
            .Operation(kCloseAdmob_banner)
            .Operation(kShowAdmob_ad)
            .Operation(kShowads_unity)
            .Operation(kLoadIronSourceInterstitial)
            .Operation(kShowIronSourceInterstitial)
            .Operation(kShowIronSourceRewardVideo)
            .Operation(kShowAdmobReward)
            .Operation(kShowUnityReward)
            .Build();
    return type;
}

using ad_calls::ConfiguredId;
using ad_calls::DefaultNumber;

// Takes the test device from the deployment the first time and keeps it, which is why the method
// is not const. If the deployment's value is empty, TestDevice stays empty and is looked up again
// on the next request.
AdRequest Ads_NewManger::TestRequest() {
    if (TestDevice.empty()) TestDevice = world().sdks().adMobTestDevice;
    AdRequest request;
    request.testDevices = {TestDevice};
    return request;
}

// --- Start-up ------------------------------------------------------------------------------------

void Ads_NewManger::AdsIntlize() {
    // AdMob is initialised before the two requests, which need it. They run without a test here
    // because each checks for AdMob itself.
    if (AdMob* admob = world().sdks().admob) admob->Initialize(ConfiguredId(&ZuData::AppId));
    RequestInterstitial();
    RequestRewardAd();
}

// Each call makes a new ad object and points interstitial at it, so ShowAdmob_ad considers only
// the most recent request.
void Ads_NewManger::RequestInterstitial() {
    AdMob* admob = world().sdks().admob;
    if (!admob) return;
    interstitial = &admob->CreateInterstitial(ConfiguredId(&ZuData::AdmobId));
    // Whether an interstitial is ready is asked at show time: its events change nothing.
    AdMobInterstitialEvents none;
    none.loaded = [] {};
    none.failedToLoad = [](const std::string&) {};
    none.opening = [] {};
    none.closed = [] {};
    none.leftApplication = [] {};
    interstitial->Subscribe(std::move(none), life());
    interstitial->LoadAd(TestRequest());
}

void Ads_NewManger::RequestRewardAd() {
    AdMob* admob = world().sdks().admob;
    if (!admob) return;
    rewardBasedVideo = &admob->RewardedVideo();
    AdMobRewardedVideoEvents e;
    e.loaded = [] {};
    e.failedToLoad = [this](const std::string& m) { HandleRewardBasedVideoFailedToLoad(m); };
    e.opening = [this] { HandleRewardBasedVideoOpened(); };
    e.started = [this] { HandleRewardBasedVideoStarted(); };
    e.rewarded = [this](const AdMobReward& r) { HandleRewardBasedVideoRewarded(r); };
    e.closed = [this] { HandleRewardBasedVideoClosed(); };
    e.leftApplication = [this] { HandleRewardBasedVideoLeftApplication(); };
    // Subscribed before the first load, so a failure of that load is already reported.
    rewardBasedVideo->Subscribe(std::move(e), life());
    RequestRewardBasedVideo();
}

// Shared by the first request, the reload after a video closes and the reload after a fall-back to
// Unity Ads. It sends a plain request without the test device, unlike the interstitial and the
// banner, and does nothing until RequestRewardAd has set the pointer.
void Ads_NewManger::RequestRewardBasedVideo() {
    if (rewardBasedVideo)
        rewardBasedVideo->LoadAd(AdRequest{}, ConfiguredId(&ZuData::RewardBasedVideo_Id));
}

void Ads_NewManger::InitIron() {
    IronSource* iron = world().sdks().ironSource;
    if (!iron) return;
    // Subscribed before Init so that no early event is missed. The extra callback is the
    // ironSource route to the reward: it ends in FinalResult_reward, just as AdMob's rewarded
    // handler does.
    iron->SubscribeRewardedVideo(
        ad_calls::LoggedRewardedVideoEvents(world().log(), [this] { FinalResult_reward(); }),
        life());
    iron->Init(ConfiguredId(&ZuData::IronId));
}

void Ads_NewManger::InitUnityAds() {
    if (UnityAds* unity = world().sdks().unityAds)
        unity->Initialize(ConfiguredId(&ZuData::UnityId), false);
}

// --- Banner --------------------------------------------------------------------------------------

void Ads_NewManger::ShowBanner() {
    // A non-null pointer means a banner was already requested. It stays set after
    // CloseAdmob_banner, so a banner the player has closed does not come back through here.
    if (bannerView) return;
    if (ZuData::NeedBannerAd != "yes") return;
    // Only the exact text "yes" counts as bought; with another value stored, the banner is
    // requested.
    if (world().prefs().GetString(pref::kAdsBought) != "yes") RequestBanner();
}

// The conditions for showing a banner are tested in ShowBanner, not here. A direct call, also
// possible by name, creates one regardless of them.
void Ads_NewManger::RequestBanner() {
    AdMob* admob = world().sdks().admob;
    if (!admob) return;
    bannerView = &admob->CreateBanner(ConfiguredId(&ZuData::Admob_bannerId), AdSize::LargeBanner(),
                                      AdPosition::Bottom);
    bannerView->LoadAd(TestRequest());
}

void Ads_NewManger::CloseAdmob_banner() {
    // The pointer is deliberately left set after Destroy, because ShowBanner reads it as "already
    // requested". Clearing it would let the next ShowBanner create a new banner.
    if (bannerView) bannerView->Destroy();
}

// --- Interstitials -------------------------------------------------------------------------------

void Ads_NewManger::ShowAdmob_ad() {
    if (interstitial && interstitial->IsLoaded()) interstitial->Show();
}

// An absent Unity Ads is treated like one that isn't ready: the AdMob interstitial gets the turn.
void Ads_NewManger::showads_unity() {
    UnityAds* unity = world().sdks().unityAds;
    if (unity && unity->IsReady())
        unity->Show();
    else
        ShowAdmob_ad();
}

void Ads_NewManger::LoadIronSourceInterstitial() {
    ad_calls::LoadIronSourceInterstitial(world());
}

bool Ads_NewManger::IsIronSourceInterstitialAvailable() {
    return ad_calls::IsIronSourceInterstitialAvailable(world());
}

// False from the helper means ironSource showed nothing. With Unity Ads not ready either, the call
// passes through showads_unity to ShowAdmob_ad, so one request can try all three networks.
void Ads_NewManger::ShowIronSourceInterstitial() {
    if (!ad_calls::ShowIronSourceInterstitialOrLoad(world())) showads_unity();
}

// --- Rewarded videos -----------------------------------------------------------------------------

bool Ads_NewManger::IsIronSourceRewardVideoAvailable() {
    return ad_calls::IsIronSourceRewardVideoAvailable(world());
}

void Ads_NewManger::ShowIronSourceRewardVideo(RewardType_enum R_type) {
    // Stored before the show, because the reward arrives later on a callback thread and carries no
    // kind of its own.
    RewardAdd = R_type;
    world().log().Info("---- ShowRewardVideo available=");
    if (IsIronSourceRewardVideoAvailable())
        world().sdks().ironSource->ShowRewardedVideo();
    else
        Show_Admob_reward(R_type);
}

// Also called directly by buttons and by name, so it stores the kind itself even though
// ShowIronSourceRewardVideo may have just done so. For Health_reward with neither ironSource nor
// AdMob ready, RewardAdd is written three times with the same value, Unity Ads is asked, and then
// AdMob reloads.
void Ads_NewManger::Show_Admob_reward(RewardType_enum R_type) {
    RewardAdd = R_type;
    if (rewardBasedVideo && rewardBasedVideo->IsLoaded()) {
        rewardBasedVideo->Show();
        return;
    }
    Show_unity_reward(R_type);
    // Reached only when no AdMob video was loaded. After a successful show, the reload comes from
    // the closed handler instead.
    RequestRewardBasedVideo();
}

void Ads_NewManger::Show_unity_reward(RewardType_enum R_type) {
    RewardAdd = R_type;
    // Unity Ads is asked without a readiness test, as there is no further network to fall back to.
    if (UnityAds* unity = world().sdks().unityAds) unity->Show(myPlacementId);
}

void Ads_NewManger::FinalResult_reward() {
    // Read once into a local, so the toast and the delivered reward name the same kind even if a
    // new request changes RewardAdd in between.
    RewardType_enum kind = RewardAdd;
    // Toast and reward are independent: if either receiver is absent, the other still gets its
    // call. For Coins_reward the text is "Reward Ad Done Coins_reward".
    if (MyToast::mee)
        MyToast::mee->MyShowToastMethod("Reward Ad Done " + std::string(RewardAdCall::Name(kind)));
    if (Resultmanager::mee) Resultmanager::mee->VideoReward(kind);
}

// Only a finished video leads to the reward. A skipped one ends quietly, and a failed one leaves a
// warning in the log.
void Ads_NewManger::HandleShowResult(UnityShowResult result) {
    switch (result) {
        case UnityShowResult::Finished:
            FinalResult_reward();
            break;
        case UnityShowResult::Skipped:
            break;
        case UnityShowResult::Failed:
            world().log().Warning("The ad did not finish due to an error.");
            break;
    }
}

// --- AdMob rewarded-video handlers ---------------------------------------------------------------

void Ads_NewManger::HandleRewardBasedVideoFailedToLoad(const std::string& message) {
    world().log().Info("HandleRewardBasedVideoFailedToLoad event received with message: " +
                       message);
}

void Ads_NewManger::HandleRewardBasedVideoOpened() {
    world().log().Info("HandleRewardBasedVideoOpened event received");
}

void Ads_NewManger::HandleRewardBasedVideoStarted() {
    world().log().Info("HandleRewardBasedVideoStarted event received");
}

// The network's amount and type are only logged. What the player gets depends on the kind held in
// RewardAdd.
void Ads_NewManger::HandleRewardBasedVideoRewarded(const AdMobReward& reward) {
    world().log().Info("HandleRewardBasedVideoRewarded event received for " +
                       DefaultNumber(reward.amount) + " " + reward.type);
    FinalResult_reward();
}

void Ads_NewManger::HandleRewardBasedVideoClosed() {
    world().log().Info("HandleRewardBasedVideoClosed event received");
    // A shown video is used up, so the next one is loaded as soon as this one closes, whether or
    // not a reward was earned.
    RequestRewardBasedVideo();
}

void Ads_NewManger::HandleRewardBasedVideoLeftApplication() {
    world().log().Info("HandleRewardBasedVideoLeftApplication event received");
}

// --- App pause -----------------------------------------------------------------------------------

void Ads_NewManger::OnApplicationPause(bool paused) {
    world().log().Info(std::string("OnApplicationPause isPaused=") + (paused ? "True" : "False"));
    // Passed on for pause and resume alike; without ironSource only the log line remains.
    if (IronSource* iron = world().sdks().ironSource) iron->OnApplicationPause(paused);
}

}  // namespace fg
