#include "sdk/admob/admob_stand_in.h"

namespace fg {

namespace {
const char* kEmptyAdUnit = "the ad unit id is empty";
enum class LoadState { Idle, Loading, Loaded, Showing };
}  // namespace

// --- Interstitial --------------------------------------------------------------------------------

class AdMobStandIn::Interstitial final : public AdMobInterstitial {
public:
    Interstitial(AdMobStandIn& network, std::string adUnit)
        : mNet(network), mAdUnit(std::move(adUnit)) {}

    void Subscribe(AdMobInterstitialEvents events, LifeWatch owner) override {
        std::lock_guard lock(mNet.mLock);
        mSubscriptions.push_back({std::move(events), std::move(owner)});
    }

    void LoadAd(const AdRequest&) override {
        std::lock_guard lock(mNet.mLock);
        if (mDestroyed || mState != LoadState::Idle) return;
        mState = LoadState::Loading;
        mNet.CountLoad(AdFormat::Interstitial);
        AdBehaviour b = mNet.behaviourLocked(AdFormat::Interstitial);
        if (mAdUnit.empty()) {
            mNet.Warn(std::string("interstitial load failed: ") + kEmptyAdUnit);
            b.fill = false;
            b.failure = kEmptyAdUnit;
        }
        mNet.Raise(b.latency, [this, b] { Loaded(b); });
    }

    bool IsLoaded() const override {
        std::lock_guard lock(mNet.mLock);
        return !mDestroyed && mState == LoadState::Loaded;
    }

    void Show() override {
        std::lock_guard lock(mNet.mLock);
        if (mDestroyed || mState != LoadState::Loaded || mNet.mShowingInterstitial ||
            mNet.mShowingRewarded)
            return;
        mState = LoadState::Showing;
        mNet.mShowingInterstitial = this;
        mNet.Raise(0, [this] {
            mNet.RecordShown(AdFormat::Interstitial, mAdUnit);
            Notify(subscriptions(), [](auto& e) {
                if (e.opening) e.opening();
            });
        });
    }

    // The object stays (the SDK owns it) but is silent from now on; one on the screen stays
    // until the player closes it.
    void Destroy() override {
        std::lock_guard lock(mNet.mLock);
        mDestroyed = true;
        mSubscriptions.clear();
    }

    // Under the network's lock.
    const std::string& adUnit() const { return mAdUnit; }
    // Under the network's lock.
    void Close() {
        mState = LoadState::Idle;
        mNet.mShowingInterstitial = nullptr;
        mNet.Raise(0, [this] {
            Notify(subscriptions(), [](auto& e) {
                if (e.closed) e.closed();
            });
        });
    }

private:
    void Loaded(const AdBehaviour& b) {
        {
            std::lock_guard lock(mNet.mLock);
            if (mDestroyed) return;
            mState = b.fill ? LoadState::Loaded : LoadState::Idle;
        }
        Notify(subscriptions(), [&](auto& e) {
            if (b.fill && e.loaded) e.loaded();
            if (!b.fill && e.failedToLoad) e.failedToLoad(b.failure);
        });
    }
    std::vector<AdSubscription<AdMobInterstitialEvents>> subscriptions() const {
        std::lock_guard lock(mNet.mLock);
        return mSubscriptions;
    }

    AdMobStandIn& mNet;
    const std::string mAdUnit;
    LoadState mState = LoadState::Idle;
    bool mDestroyed = false;
    std::vector<AdSubscription<AdMobInterstitialEvents>> mSubscriptions;
};

// --- Rewarded video ------------------------------------------------------------------------------

class AdMobStandIn::Rewarded final : public AdMobRewardedVideo {
public:
    explicit Rewarded(AdMobStandIn& network) : mNet(network) {}

    void Subscribe(AdMobRewardedVideoEvents events, LifeWatch owner) override {
        std::lock_guard lock(mNet.mLock);
        mSubscriptions.push_back({std::move(events), std::move(owner)});
    }

    void LoadAd(const AdRequest&, const std::string& adUnitId) override {
        std::lock_guard lock(mNet.mLock);
        if (mState != LoadState::Idle) return;
        mState = LoadState::Loading;
        mAdUnit = adUnitId;
        mNet.CountLoad(AdFormat::Rewarded);
        AdBehaviour b = mNet.behaviourLocked(AdFormat::Rewarded);
        if (adUnitId.empty()) {
            mNet.Warn(std::string("rewarded video load failed: ") + kEmptyAdUnit);
            b.fill = false;
            b.failure = kEmptyAdUnit;
        }
        mNet.Raise(b.latency, [this, b] { Loaded(b); });
    }

    bool IsLoaded() const override {
        std::lock_guard lock(mNet.mLock);
        return mState == LoadState::Loaded;
    }

    void Show() override {
        std::lock_guard lock(mNet.mLock);
        if (mState != LoadState::Loaded || mNet.mShowingInterstitial || mNet.mShowingRewarded)
            return;
        mState = LoadState::Showing;
        mRewardEarned = false;
        mNet.mShowingRewarded = true;
        std::string adUnit = mAdUnit;
        mNet.Raise(0, [this, adUnit] {
            mNet.RecordShown(AdFormat::Rewarded, adUnit);
            auto subs = subscriptions();
            Notify(subs, [](auto& e) {
                if (e.opening) e.opening();
            });
            Notify(subs, [](auto& e) {
                if (e.started) e.started();
            });
        });
    }

    // Under the network's lock. One reward per show, however often the player "watches".
    void Watch() {
        if (mRewardEarned) return;
        mRewardEarned = true;
        mNet.Raise(0, [this] {
            AdMobReward reward{1, "Reward"};
            Notify(subscriptions(), [&](auto& e) {
                if (e.rewarded) e.rewarded(reward);
            });
        });
    }

    // Under the network's lock.
    const std::string& adUnit() const { return mAdUnit; }
    // Under the network's lock.
    void Close() {
        mState = LoadState::Idle;
        mNet.mShowingRewarded = false;
        mNet.Raise(0, [this] {
            Notify(subscriptions(), [](auto& e) {
                if (e.closed) e.closed();
            });
        });
    }

private:
    void Loaded(const AdBehaviour& b) {
        {
            std::lock_guard lock(mNet.mLock);
            mState = b.fill ? LoadState::Loaded : LoadState::Idle;
        }
        Notify(subscriptions(), [&](auto& e) {
            if (b.fill && e.loaded) e.loaded();
            if (!b.fill && e.failedToLoad) e.failedToLoad(b.failure);
        });
    }
    std::vector<AdSubscription<AdMobRewardedVideoEvents>> subscriptions() const {
        std::lock_guard lock(mNet.mLock);
        return mSubscriptions;
    }

    AdMobStandIn& mNet;
    std::string mAdUnit;
    LoadState mState = LoadState::Idle;
    bool mRewardEarned = false;
    std::vector<AdSubscription<AdMobRewardedVideoEvents>> mSubscriptions;
};

// --- Banner --------------------------------------------------------------------------------------

class AdMobStandIn::Banner final : public AdMobBanner {
public:
    Banner(AdMobStandIn& network, std::string adUnit) : mNet(network), mAdUnit(std::move(adUnit)) {}

    void LoadAd(const AdRequest&) override {
        std::lock_guard lock(mNet.mLock);
        if (mState != LoadState::Idle || mDestroyed) return;
        mState = LoadState::Loading;
        mNet.CountLoad(AdFormat::Banner);
        AdBehaviour b = mNet.behaviourLocked(AdFormat::Banner);
        if (mAdUnit.empty()) {
            mNet.Warn(std::string("banner load failed: ") + kEmptyAdUnit);
            b.fill = false;
        }
        mNet.Raise(b.latency, [this, fill = b.fill] {
            std::lock_guard lockNow(mNet.mLock);
            mState = fill ? LoadState::Loaded : LoadState::Idle;
            if (fill && !mDestroyed) mNet.RecordShown(AdFormat::Banner, mAdUnit, "shown");
        });
    }

    // Under the network's lock.
    bool shown() const { return mState == LoadState::Loaded && !mDestroyed; }
    const std::string& adUnit() const { return mAdUnit; }

    void Destroy() override {
        std::lock_guard lock(mNet.mLock);
        if (mDestroyed) return;
        mDestroyed = true;
        if (mState == LoadState::Loaded) mNet.RecordShown(AdFormat::Banner, mAdUnit, "destroyed");
    }

private:
    AdMobStandIn& mNet;
    const std::string mAdUnit;
    LoadState mState = LoadState::Idle;
    bool mDestroyed = false;
};

// --- The network ---------------------------------------------------------------------------------

AdMobStandIn::AdMobStandIn(SdkContext context, const AdSettings& settings)
    : AdNetworkStandIn(AdNetwork::AdMob, context, settings),
      mRewarded(std::make_unique<Rewarded>(*this)) {}

AdMobStandIn::~AdMobStandIn() {
    StopThread();
}

void AdMobStandIn::Initialize(const std::string& appId) {
    if (appId.empty()) Warn("initialised with an empty app id");
}

AdMobInterstitial& AdMobStandIn::CreateInterstitial(const std::string& adUnitId) {
    std::lock_guard lock(mLock);
    mInterstitials.push_back(std::make_unique<Interstitial>(*this, adUnitId));
    return *mInterstitials.back();
}

AdMobRewardedVideo& AdMobStandIn::RewardedVideo() {
    return *mRewarded;
}

AdMobBanner& AdMobStandIn::CreateBanner(const std::string& adUnitId, AdSize, AdPosition) {
    std::lock_guard lock(mLock);
    mBanners.push_back(std::make_unique<Banner>(*this, adUnitId));
    return *mBanners.back();
}

std::optional<ShowingAd> AdMobStandIn::showing() const {
    std::lock_guard lock(mLock);
    if (mShowingInterstitial)
        return ShowingAd{AdNetwork::AdMob, AdFormat::Interstitial, mShowingInterstitial->adUnit()};
    if (mShowingRewarded)
        return ShowingAd{AdNetwork::AdMob, AdFormat::Rewarded, mRewarded->adUnit()};
    return std::nullopt;
}

std::vector<std::string> AdMobStandIn::bannersShown() const {
    std::lock_guard lock(mLock);
    std::vector<std::string> units;
    for (const auto& b : mBanners)
        if (b->shown()) units.push_back(b->adUnit());
    return units;
}

bool AdMobStandIn::CloseShowing() {
    std::lock_guard lock(mLock);
    if (mShowingInterstitial)
        mShowingInterstitial->Close();
    else if (mShowingRewarded)
        mRewarded->Close();
    else
        return false;
    return true;
}

bool AdMobStandIn::WatchShowing() {
    std::lock_guard lock(mLock);
    if (mShowingRewarded) mRewarded->Watch();
    return mShowingInterstitial || mShowingRewarded;
}

}  // namespace fg
