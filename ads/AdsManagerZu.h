// The legacy ad manager: an earlier, self-contained manager beside the mediator, on the same
// three networks and the same ad identifiers (ZuData::mee's AppId, AdmobId, ...). It starts all
// three networks in one step, loads every AdMob ad with one fully specified request, and keeps
// AdmobAdReady up to date from its AdMob interstitial's events; ad pacing reads that flag.
//
// Start-up: the loading scene carries it beside ZuData, so it lives as long as the app. It
// starts its networks (AdsIntlize) only when the deployment switches that on
// (Sdks::startLegacyAdManager); otherwise it switches itself off at its start (no pause
// forwarding, no operations for scripts or buttons) and AdmobAdReady stays false.
//
// Fall-back chains, shorter than the mediator's:
//   ShowIronSourceInterstitial  ironSource interstitial, else an ironSource load and the AdMob
//                               interstitial ("Interstitial is not ready yet" when it has none)
//   ShowIronSourceRewardVideo   ironSource rewarded, else ironSource initialised again and the
//                               AdMob rewarded video; no reward is delivered by this manager
//   showads_unity               Unity Ads default placement; initialises Unity Ads first if need be
//
// Threads: the operations run on the main thread; the handlers on the network's callback
// thread while the main thread waits (platform/ad_events.h). They only log and write the flag.
#pragma once

#include <atomic>

#include "platform/admob.h"
#include "platform/registry.h"
#include "platform/scene.h"

namespace fg {

struct IronSourcePlacement;
struct IronSourceError;

class AdsManagerZu : public Component {
public:
    static const TypeInfo& Type();

    // An AdMob interstitial of this manager has loaded and has not been closed or left since.
    // Class-wide: false at every launch; written only by this manager's interstitial handlers.
    static std::atomic<bool> AdmobAdReady;

    void Start() override;
    void OnApplicationPause(bool paused) override;

    // Unity Ads' default placement when it is ready; before Unity Ads is initialised it is
    // initialised instead, and nothing shows.
    void showads_unity();
    // Initialises Unity Ads unless it is; nothing else.
    void showadreward();
    void LoadIronSourceInterstitial();
    bool IsIronSourceInterstitialAvailable();
    void ShowIronSourceInterstitial();
    bool IsIronSourceRewardVideoAvailable();
    // `Mcoins` is not used.
    void ShowIronSourceRewardVideo(int Mcoins);

    // AdMob interstitial handlers.
    void HandleInterstitialLoaded();
    void HandleInterstitialFailedToLoad(const std::string& message);
    void HandleInterstitialOpened();
    void HandleInterstitialClosed();
    void HandleInterstitialLeftApplication();
    // AdMob rewarded-video handlers.
    void HandleRewardBasedVideoLoaded();
    void HandleRewardBasedVideoFailedToLoad(const std::string& message);
    void HandleRewardBasedVideoOpened();
    void HandleRewardBasedVideoStarted();
    void HandleRewardBasedVideoRewarded(const AdMobReward& reward);
    void HandleRewardBasedVideoClosed();
    void HandleRewardBasedVideoLeftApplication();

protected:
    // Starts AdMob, Unity Ads (unless it runs) and ironSource, and loads the first AdMob and
    // ironSource interstitials.
    void AdsIntlize();
    // Destroys the interstitial held so far and loads a fresh one.
    void RequestInterstitial();
    // Nothing calls it: this manager never loads a rewarded video itself.
    void RequestRewardBasedVideo();
    void ShowInterstitial();

private:
    friend struct AdsManagerZuAccess;  // the tests' way to the request it builds
    AdRequest CreateAdRequest() const;
    // `coins` is not used.
    void ShowRewardBasedVideo(int coins);
    void SubscribeIronSource();

    AdMobInterstitial* interstitial = nullptr;  // owned by the SDK
    AdMobRewardedVideo* rewardBasedVideo = nullptr;
};

}  // namespace fg
