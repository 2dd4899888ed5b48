// The AdMob SDK: interstitials, the rewarded video and the banner. See platform/ad_events.h for
// the threads its events arrive on. Handles (AdMobInterstitial&, ...) are owned by the SDK and
// stay valid as long as it lives.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/ad_events.h"

namespace fg {

enum class AdGender { Unknown, Male, Female };

// An ad request: the test devices it names (none for a plain request) and what it tells the
// network of the audience.
struct AdRequest {
    std::vector<std::string> testDevices;
    std::vector<std::string> keywords;
    AdGender gender = AdGender::Unknown;
    std::string birthday;                                     // "YYYY-MM-DD"; empty: not given
    std::optional<bool> childDirectedTreatment;               // not given unless set
    std::vector<std::pair<std::string, std::string>> extras;  // network extras, in order
};

struct AdMobInterstitialEvents {
    std::function<void()> loaded;
    std::function<void(const std::string& message)> failedToLoad;
    std::function<void()> opening;
    std::function<void()> closed;
    std::function<void()> leftApplication;
};

struct AdMobReward {
    double amount = 0;
    std::string type;
};

struct AdMobRewardedVideoEvents {
    std::function<void()> loaded;
    std::function<void(const std::string& message)> failedToLoad;
    std::function<void()> opening;
    std::function<void()> started;
    std::function<void(const AdMobReward& reward)> rewarded;
    std::function<void()> closed;
    std::function<void()> leftApplication;
};

// One interstitial for one ad unit: loaded once, shown once.
class AdMobInterstitial {
public:
    virtual ~AdMobInterstitial() = default;
    virtual void Subscribe(AdMobInterstitialEvents events, LifeWatch owner) = 0;
    // Loads the ad; ignored while it is loading or loaded. An empty ad unit id fails the load.
    virtual void LoadAd(const AdRequest& request) = 0;
    virtual bool IsLoaded() const = 0;
    // Shows the loaded ad full screen; does nothing when none is loaded.
    virtual void Show() = 0;
    // Releases the ad: no event reaches its subscribers any more, it never loads or shows again.
    virtual void Destroy() = 0;
};

// The network's single rewarded-video object. Each subscription gets every later event once.
class AdMobRewardedVideo {
public:
    virtual ~AdMobRewardedVideo() = default;
    virtual void Subscribe(AdMobRewardedVideoEvents events, LifeWatch owner) = 0;
    // Loads a video for the ad unit; ignored while one is loading, loaded or showing.
    virtual void LoadAd(const AdRequest& request, const std::string& adUnitId) = 0;
    virtual bool IsLoaded() const = 0;
    virtual void Show() = 0;
};

enum class AdPosition { Bottom };
// AdMob's predefined banner size: 320 x 100 density-independent pixels.
struct AdSize {
    int width = 320, height = 100;
    static AdSize LargeBanner() { return {}; }
};

// A banner view: shown at its position as soon as it has loaded.
class AdMobBanner {
public:
    virtual ~AdMobBanner() = default;
    virtual void LoadAd(const AdRequest& request) = 0;
    // Takes the banner off the screen for good.
    virtual void Destroy() = 0;
};

class AdMob {
public:
    virtual ~AdMob() = default;
    virtual void Initialize(const std::string& appId) = 0;
    virtual AdMobInterstitial& CreateInterstitial(const std::string& adUnitId) = 0;
    virtual AdMobRewardedVideo& RewardedVideo() = 0;
    virtual AdMobBanner& CreateBanner(const std::string& adUnitId, AdSize size,
                                      AdPosition position) = 0;
};

}  // namespace fg
