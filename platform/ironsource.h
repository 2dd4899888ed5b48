// The ironSource SDK: interstitials loaded on demand and rewarded videos that the SDK loads by
// itself once initialised. See platform/ad_events.h for the threads its events arrive on.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "platform/ad_events.h"

namespace fg {

struct IronSourcePlacement {
    std::string name;        // "DefaultRewardedVideo"
    std::string rewardName;  // "Virtual Item"
    int rewardAmount = 1;
};

struct IronSourceError {
    int code = 0;
    std::string description;
};

struct IronSourceRewardedVideoEvents {
    std::function<void()> opened;
    std::function<void()> closed;
    std::function<void(bool available)> availabilityChanged;
    std::function<void()> started;
    std::function<void()> ended;
    std::function<void(const IronSourcePlacement& placement)> rewarded;
    std::function<void(const IronSourceError& error)> showFailed;
};

struct IronSourceInterstitialEvents {
    std::function<void()> ready;
    std::function<void(const IronSourceError& error)> loadFailed;
    std::function<void()> showSucceeded;
    std::function<void(const IronSourceError& error)> showFailed;
    std::function<void()> clicked;
    std::function<void()> opened;
    std::function<void()> closed;
};

// The SDK's ad-unit names for Init.
enum class IronSourceAdUnit { RewardedVideo, Interstitial };

class IronSource {
public:
    virtual ~IronSource() = default;
    // Each subscription gets every later rewarded-video event once.
    virtual void SubscribeRewardedVideo(IronSourceRewardedVideoEvents events, LifeWatch owner) = 0;
    // Starts the SDK; from then on it keeps a rewarded video loaded when it can. An empty app
    // key leaves it uninitialised (nothing ever becomes ready).
    virtual void Init(const std::string& appKey) = 0;
    // Init for the listed ad units only; a later call for other units adds them. Interstitials
    // need no unit here to load; the rewarded video starts loading once its unit is named.
    virtual void Init(const std::string& appKey, const std::vector<IronSourceAdUnit>& adUnits) = 0;
    // Each subscription gets every later interstitial event once.
    virtual void SubscribeInterstitial(IronSourceInterstitialEvents events, LifeWatch owner) = 0;
    // Network-state tracking: the SDK watches connectivity to pause and resume its loads.
    virtual void ShouldTrackNetworkState(bool track) = 0;
    virtual bool IsInterstitialReady() const = 0;
    // Ignored before Init and while an interstitial is loading or ready.
    virtual void LoadInterstitial() = 0;
    virtual void ShowInterstitial() = 0;
    virtual bool IsRewardedVideoAvailable() const = 0;
    // With none available, raises show failed.
    virtual void ShowRewardedVideo() = 0;
    virtual void OnApplicationPause(bool paused) = 0;
};

}  // namespace fg
