// The Unity Ads SDK on a desktop: once initialised it keeps its two placements loading until
// each is ready (retrying after a no-fill): the default "video" (interstitial behaviour) and
// "rewardedVideo" (rewarded behaviour). Outputs: "interstitial" or "rewarded" when a placement
// shows, with the network and the placement.
#pragma once

#include <array>

#include "platform/unity_ads.h"
#include "sdk/common/ad_network_stand_in.h"

namespace fg {

class UnityAdsStandIn final : public UnityAds, public AdNetworkStandIn {
public:
    static constexpr const char* kRewardedPlacement = "rewardedVideo";

    UnityAdsStandIn(SdkContext context, const AdSettings& settings);
    ~UnityAdsStandIn() override;

    void Initialize(const std::string& gameId, bool testMode) override;
    bool IsInitialized() const override;
    bool IsReady(const std::string& placementId) const override;
    void Show(const std::string& placementId,
              std::function<void(UnityShowResult)> onResult) override;

    std::optional<ShowingAd> showing() const override;
    bool CloseShowing() override;
    bool WatchShowing() override;

private:
    struct Placement {
        const char* id;
        AdFormat format;
        bool loading = false, ready = false;
    };
    // Under mLock.
    Placement* Find(const std::string& id);
    void Load(Placement& p, double delaySeconds);
    void Loaded(Placement& p, bool fill);

    std::array<Placement, 2> mPlacements{Placement{kDefaultPlacement, AdFormat::Interstitial},
                                         Placement{kRewardedPlacement, AdFormat::Rewarded}};
    bool mInitialised = false;
    Placement* mShowing = nullptr;
    bool mWatched = false;
    std::function<void(UnityShowResult)> mOnResult;  // of the showing ad
};

}  // namespace fg
