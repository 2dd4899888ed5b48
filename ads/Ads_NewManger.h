// The ad network mediator: initialises AdMob, ironSource and Unity Ads, loads their ads and
// shows a banner, an interstitial or a rewarded video from the first network of a fixed
// fall-back chain that has one. The configuration-and-ads component ZuData derives from it and
// supplies the ad identifiers (its AppId, AdmobId, ... through ZuData::mee).
//
// Fall-back chains:
//   ShowIronSourceInterstitial  ironSource interstitial, Unity Ads default placement, AdMob
//                               interstitial (an ironSource load starts whenever the first
//                               was not ready)
//   showads_unity               Unity Ads default placement, AdMob interstitial
//   ShowAdmob_ad                AdMob interstitial
//   ShowIronSourceRewardVideo   ironSource rewarded, AdMob rewarded, Unity Ads "rewardedVideo"
//   Show_Admob_reward           AdMob rewarded, Unity Ads "rewardedVideo" (always asked; the
//                               AdMob rewarded video then reloads)
//   Show_unity_reward           Unity Ads "rewardedVideo"
//
// Threads: the operations run on the main thread. The rewarded-video handlers run on the
// network's callback thread (platform/ad_events.h), while the main thread waits at the
// hand-over point; they only log, start a load, post toasts and deliver the reward. A second
// AdsIntlize or InitIron subscribes the handlers again: each later event then reaches them
// once per subscription. Handlers end with the component.
#pragma once

#include <atomic>
#include <string>

#include "ads/RewardAdCall.h"
#include "platform/registry.h"
#include "platform/scene.h"
#include "platform/unity_ads.h"

namespace fg {

class AdMobInterstitial;
class AdMobRewardedVideo;
class AdMobBanner;
struct AdMobReward;
struct AdRequest;
struct IronSourcePlacement;
struct IronSourceError;

class Ads_NewManger : public Component {
public:
    // Its operations, for the types that derive from it; no scene places it on its own.
    static const TypeInfo& Type();
    // Operations callable by name (timed calls, buttons of the ad test page); the three
    // rewarded-video shows take the reward kind as their argument.
    static const Operation<Ads_NewManger> kAdsIntlize, kInitIron, kInitUnityAds,
        kRequestInterstitial, kRequestRewardAd, kShowBanner, kRequestBanner, kCloseAdmob_banner,
        kShowAdmob_ad, kShowads_unity, kLoadIronSourceInterstitial, kShowIronSourceInterstitial;

    // Initialises AdMob with AppId, then requests an interstitial and the rewarded video.
    void AdsIntlize();
    // Subscribes the ironSource rewarded-video handlers, then initialises it with IronId.
    void InitIron();
    // Initialises Unity Ads with UnityId, test mode off.
    void InitUnityAds();
    // A new AdMob interstitial for AdmobId, loaded with a request naming the test device.
    void RequestInterstitial();
    // Takes AdMob's rewarded video, subscribes its handlers and loads it.
    void RequestRewardAd();
    // Requests the banner once per run, when NeedBannerAd is "yes" and "adsbuyed" is not.
    void ShowBanner();
    void RequestBanner();
    // Destroys the banner; ShowBanner does nothing for the rest of the run.
    void CloseAdmob_banner();
    void ShowAdmob_ad();
    void showads_unity();
    void LoadIronSourceInterstitial();
    bool IsIronSourceInterstitialAvailable();
    void ShowIronSourceInterstitial();
    bool IsIronSourceRewardVideoAvailable();
    void ShowIronSourceRewardVideo(RewardType_enum R_type);
    void Show_Admob_reward(RewardType_enum R_type);
    void Show_unity_reward(RewardType_enum R_type);

    void OnApplicationPause(bool paused) override;

    // The reward kind of the rewarded video most recently asked for.
    RewardType_enum rewardAdd() const { return RewardAdd.load(); }

    // The Unity Ads show-result handler. Deliberately not connected to Unity Ads: it does not
    // look at the placement, so a finished interstitial would pay the last stored reward.
    void HandleShowResult(UnityShowResult result);

private:
    void RequestRewardBasedVideo();
    void FinalResult_reward();
    AdRequest TestRequest();

    // AdMob rewarded-video handlers.
    void HandleRewardBasedVideoFailedToLoad(const std::string& message);
    void HandleRewardBasedVideoOpened();
    void HandleRewardBasedVideoStarted();
    void HandleRewardBasedVideoRewarded(const AdMobReward& reward);
    void HandleRewardBasedVideoClosed();
    void HandleRewardBasedVideoLeftApplication();

    AdMobInterstitial* interstitial = nullptr;  // owned by the SDK
    AdMobRewardedVideo* rewardBasedVideo = nullptr;
    AdMobBanner* bannerView = nullptr;
    std::string TestDevice;  // from the deployment, taken at the first request
    // Written on the main thread before a show, read on a callback thread when a reward arrives.
    std::atomic<RewardType_enum> RewardAdd{RewardAdCall::Coins_reward};
    std::string myPlacementId = "rewardedVideo";
};

}  // namespace fg
