#include "sdk/ironsource/ironsource_stand_in.h"

#include <algorithm>

namespace fg {

namespace {
const char* kInterstitialPlacement = "DefaultInterstitial";
const char* kRewardedPlacement = "DefaultRewardedVideo";
constexpr double kRetrySeconds = 1.0;  // at least, between two rewarded loads that found none
constexpr int kNoAdsToShow = 509;      // the network's error code for an empty inventory
}  // namespace

IronSourceStandIn::IronSourceStandIn(SdkContext context, const AdSettings& settings)
    : AdNetworkStandIn(AdNetwork::IronSource, context, settings) {}

IronSourceStandIn::~IronSourceStandIn() {
    StopThread();
}

std::vector<AdSubscription<IronSourceRewardedVideoEvents>> IronSourceStandIn::subscriptions()
    const {
    std::lock_guard lock(mLock);
    return mSubscriptions;
}

void IronSourceStandIn::SubscribeRewardedVideo(IronSourceRewardedVideoEvents events,
                                               LifeWatch owner) {
    std::lock_guard lock(mLock);
    mSubscriptions.push_back({std::move(events), std::move(owner)});
}

void IronSourceStandIn::Init(const std::string& appKey) {
    Init(appKey, {IronSourceAdUnit::RewardedVideo, IronSourceAdUnit::Interstitial});
}

void IronSourceStandIn::Init(const std::string& appKey,
                             const std::vector<IronSourceAdUnit>& adUnits) {
    std::lock_guard lock(mLock);
    bool rewarded =
        std::find(adUnits.begin(), adUnits.end(), IronSourceAdUnit::RewardedVideo) != adUnits.end();
    if (mInitialised && (mRewardedUnit || !rewarded)) return;
    if (appKey.empty()) {
        Warn("init failed: the app key is empty");
        return;
    }
    mInitialised = true;
    if (!rewarded) return;
    mRewardedUnit = true;
    LoadRewardedVideo(behaviourLocked(AdFormat::Rewarded).latency);
}

void IronSourceStandIn::SubscribeInterstitial(IronSourceInterstitialEvents events,
                                              LifeWatch owner) {
    std::lock_guard lock(mLock);
    mInterstitialSubscriptions.push_back({std::move(events), std::move(owner)});
}

std::vector<AdSubscription<IronSourceInterstitialEvents>>
IronSourceStandIn::interstitialSubscriptions() const {
    std::lock_guard lock(mLock);
    return mInterstitialSubscriptions;
}

// On the SDK's thread, outside the lock.
void IronSourceStandIn::NotifyInterstitial(void (*raise)(const IronSourceInterstitialEvents&,
                                                         const IronSourceError&),
                                           IronSourceError error) {
    Notify(interstitialSubscriptions(), [&](auto& e) { raise(e, error); });
}

void IronSourceStandIn::ShouldTrackNetworkState(bool track) {
    std::lock_guard lock(mLock);
    mTracksNetworkState = track;
}

bool IronSourceStandIn::tracksNetworkState() const {
    std::lock_guard lock(mLock);
    return mTracksNetworkState;
}

void IronSourceStandIn::LoadRewardedVideo(double delaySeconds) {
    if (mRewardedLoading || mRewardedAvailable) return;
    mRewardedLoading = true;
    CountLoad(AdFormat::Rewarded);
    AdBehaviour b = behaviourLocked(AdFormat::Rewarded);
    Raise(delaySeconds, [this, b] { RewardedVideoLoaded(b); });
}

void IronSourceStandIn::RewardedVideoLoaded(const AdBehaviour& b) {
    {
        std::lock_guard lock(mLock);
        mRewardedLoading = false;
        if (!b.fill) {
            LoadRewardedVideo(std::max(behaviourLocked(AdFormat::Rewarded).latency, kRetrySeconds));
            return;
        }
        mRewardedAvailable = true;
    }
    Notify(subscriptions(), [](auto& e) {
        if (e.availabilityChanged) e.availabilityChanged(true);
    });
}

bool IronSourceStandIn::IsInterstitialReady() const {
    std::lock_guard lock(mLock);
    return mInterstitialReady;
}

void IronSourceStandIn::LoadInterstitial() {
    std::lock_guard lock(mLock);
    if (!mInitialised || mInterstitialLoading || mInterstitialReady) return;
    mInterstitialLoading = true;
    CountLoad(AdFormat::Interstitial);
    AdBehaviour b = behaviourLocked(AdFormat::Interstitial);
    Raise(b.latency, [this, fill = b.fill, failure = b.failure] {
        {
            std::lock_guard lockNow(mLock);
            mInterstitialLoading = false;
            mInterstitialReady = fill;
        }
        if (fill)
            NotifyInterstitial([](auto& e, auto&) {
                if (e.ready) e.ready();
            });
        else
            NotifyInterstitial(
                [](auto& e, auto& error) {
                    if (e.loadFailed) e.loadFailed(error);
                },
                IronSourceError{kNoAdsToShow, failure});
    });
}

void IronSourceStandIn::ShowInterstitial() {
    std::lock_guard lock(mLock);
    if (!mInterstitialReady || mShowing != Showing::None) return;
    mInterstitialReady = false;
    mShowing = Showing::Interstitial;
    Raise(0, [this] {
        RecordShown(AdFormat::Interstitial, kInterstitialPlacement);
        NotifyInterstitial([](auto& e, auto&) {
            if (e.opened) e.opened();
        });
        NotifyInterstitial([](auto& e, auto&) {
            if (e.showSucceeded) e.showSucceeded();
        });
    });
}

bool IronSourceStandIn::IsRewardedVideoAvailable() const {
    std::lock_guard lock(mLock);
    return mRewardedAvailable;
}

void IronSourceStandIn::ShowRewardedVideo() {
    std::lock_guard lock(mLock);
    if (!mRewardedAvailable || mShowing != Showing::None) {
        IronSourceError error{kNoAdsToShow, behaviourLocked(AdFormat::Rewarded).failure};
        Raise(0, [this, error] {
            Notify(subscriptions(), [&](auto& e) {
                if (e.showFailed) e.showFailed(error);
            });
        });
        return;
    }
    mRewardedAvailable = false;
    mShowing = Showing::Rewarded;
    mRewardEarned = false;
    Raise(0, [this] {
        RecordShown(AdFormat::Rewarded, kRewardedPlacement);
        auto subs = subscriptions();
        Notify(subs, [](auto& e) {
            if (e.opened) e.opened();
        });
        Notify(subs, [](auto& e) {
            if (e.availabilityChanged) e.availabilityChanged(false);
        });
        Notify(subs, [](auto& e) {
            if (e.started) e.started();
        });
    });
}

bool IronSourceStandIn::WatchShowing() {
    std::lock_guard lock(mLock);
    if (mShowing == Showing::Rewarded && !mRewardEarned) {
        mRewardEarned = true;  // one reward per show
        Raise(0, [this] {
            IronSourcePlacement placement{kRewardedPlacement, "Virtual Item", 1};
            auto subs = subscriptions();
            Notify(subs, [](auto& e) {
                if (e.ended) e.ended();
            });
            Notify(subs, [&](auto& e) {
                if (e.rewarded) e.rewarded(placement);
            });
        });
    }
    return mShowing != Showing::None;
}

std::optional<ShowingAd> IronSourceStandIn::showing() const {
    std::lock_guard lock(mLock);
    switch (mShowing) {
        case Showing::None:
            return std::nullopt;
        case Showing::Interstitial:
            return ShowingAd{AdNetwork::IronSource, AdFormat::Interstitial, kInterstitialPlacement};
        case Showing::Rewarded:
            return ShowingAd{AdNetwork::IronSource, AdFormat::Rewarded, kRewardedPlacement};
    }
    return std::nullopt;
}

bool IronSourceStandIn::CloseShowing() {
    std::lock_guard lock(mLock);
    if (mShowing == Showing::None) return false;
    if (mShowing == Showing::Rewarded) {
        Raise(0, [this] {
            Notify(subscriptions(), [](auto& e) {
                if (e.closed) e.closed();
            });
        });
        LoadRewardedVideo(behaviourLocked(AdFormat::Rewarded).latency);
    } else {
        Raise(0, [this] {
            NotifyInterstitial([](auto& e, auto&) {
                if (e.closed) e.closed();
            });
        });
    }
    mShowing = Showing::None;
    return true;
}

void IronSourceStandIn::OnApplicationPause(bool paused) {
    std::lock_guard lock(mLock);
    mPaused = paused;
}

bool IronSourceStandIn::paused() const {
    std::lock_guard lock(mLock);
    return mPaused;
}

}  // namespace fg
