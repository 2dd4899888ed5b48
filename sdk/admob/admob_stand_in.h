// The AdMob SDK on a desktop: interstitials, the rewarded video and banners that fill, take
// their time and fail as the network's behaviour says (sdk/common/ad_network_stand_in.h).
// Outputs: "interstitial" and "rewarded" when one opens, "banner" when one is shown or
// destroyed, each with the network and the ad unit.
#pragma once

#include <memory>
#include <vector>

#include "platform/admob.h"
#include "sdk/common/ad_network_stand_in.h"

namespace fg {

class AdMobStandIn final : public AdMob, public AdNetworkStandIn {
public:
    AdMobStandIn(SdkContext context, const AdSettings& settings);
    ~AdMobStandIn() override;

    void Initialize(const std::string& appId) override;
    AdMobInterstitial& CreateInterstitial(const std::string& adUnitId) override;
    AdMobRewardedVideo& RewardedVideo() override;
    AdMobBanner& CreateBanner(const std::string& adUnitId, AdSize size,
                              AdPosition position) override;

    std::optional<ShowingAd> showing() const override;
    // Ad units of the banners on the screen (loaded and not destroyed).
    std::vector<std::string> bannersShown() const;
    bool CloseShowing() override;
    bool WatchShowing() override;

    class FullScreen;
    template <class Interface, class Events>
    class FullScreenAd;
    class Interstitial;
    class Rewarded;
    class Banner;

private:
    std::vector<std::unique_ptr<Interstitial>> mInterstitials;
    std::vector<std::unique_ptr<Banner>> mBanners;
    std::unique_ptr<Rewarded> mRewarded;
    FullScreen* mShowing = nullptr;  // an interstitial, the rewarded video, or neither
};

}  // namespace fg
