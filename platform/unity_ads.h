// The Unity Ads SDK: placements that the SDK loads by itself once initialised, the default
// ("video", interstitial style) and "rewardedVideo". See platform/ad_events.h for threads.
#pragma once

#include <functional>
#include <string>

namespace fg {

enum class UnityShowResult { Failed, Skipped, Finished };

class UnityAds {
public:
    static constexpr const char* kDefaultPlacement = "video";

    virtual ~UnityAds() = default;
    // An empty game id leaves the SDK uninitialised (nothing ever becomes ready).
    virtual void Initialize(const std::string& gameId, bool testMode) = 0;
    // Initialize has been called with a game id.
    virtual bool IsInitialized() const = 0;
    virtual bool IsReady(const std::string& placementId = kDefaultPlacement) const = 0;
    // Shows the placement; when it is not ready nothing is shown. `onResult`, when given, is
    // raised (on the SDK's thread, as every event) when the ad ends or could not be shown.
    virtual void Show(const std::string& placementId = kDefaultPlacement,
                      std::function<void(UnityShowResult)> onResult = {}) = 0;
};

}  // namespace fg
