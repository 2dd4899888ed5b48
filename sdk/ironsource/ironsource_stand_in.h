// The ironSource SDK on a desktop. Once initialised it keeps a rewarded video loading until one
// is available (retrying after a no-fill), and loads an interstitial when asked. Fill, latency
// and failures follow the network's behaviour (sdk/common/ad_network_stand_in.h). Interstitial
// subscribers hear ready or load failed, opened and show succeeded, and closed. Outputs:
// "interstitial" and "rewarded" when one opens, with the network and the placement.
#pragma once

#include <vector>

#include "platform/ironsource.h"
#include "sdk/common/ad_network_stand_in.h"

namespace fg {

class IronSourceStandIn final : public IronSource, public AdNetworkStandIn {
public:
    IronSourceStandIn(SdkContext context, const AdSettings& settings);
    ~IronSourceStandIn() override;

    void SubscribeRewardedVideo(IronSourceRewardedVideoEvents events, LifeWatch owner) override;
    void Init(const std::string& appKey) override;
    void Init(const std::string& appKey, const std::vector<IronSourceAdUnit>& adUnits) override;
    void SubscribeInterstitial(IronSourceInterstitialEvents events, LifeWatch owner) override;
    void ShouldTrackNetworkState(bool track) override;
    bool tracksNetworkState() const;
    bool IsInterstitialReady() const override;
    void LoadInterstitial() override;
    void ShowInterstitial() override;
    bool IsRewardedVideoAvailable() const override;
    void ShowRewardedVideo() override;
    void OnApplicationPause(bool paused) override;

    std::optional<ShowingAd> showing() const override;
    bool CloseShowing() override;
    bool WatchShowing() override;
    bool paused() const;

private:
    enum class Showing { None, Interstitial, Rewarded };
    // Under mLock.
    void LoadRewardedVideo(double delaySeconds);
    void RewardedVideoLoaded(const AdBehaviour& b);
    std::vector<AdSubscription<IronSourceRewardedVideoEvents>> subscriptions() const;

    std::vector<AdSubscription<IronSourceInterstitialEvents>> interstitialSubscriptions() const;
    void NotifyInterstitial(void (*raise)(const IronSourceInterstitialEvents&,
                                          const IronSourceError&),
                            IronSourceError error = {});
    std::vector<AdSubscription<IronSourceRewardedVideoEvents>> mSubscriptions;
    std::vector<AdSubscription<IronSourceInterstitialEvents>> mInterstitialSubscriptions;
    bool mRewardedUnit = false;  // the rewarded video's unit was named at an Init
    bool mTracksNetworkState = false;
    bool mInitialised = false;
    bool mInterstitialLoading = false, mInterstitialReady = false;
    bool mRewardedLoading = false, mRewardedAvailable = false;
    Showing mShowing = Showing::None;
    bool mRewardEarned = false;
    bool mPaused = false;
};

}  // namespace fg
