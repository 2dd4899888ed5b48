#include "sdk/admob/admob_stand_in.h"

namespace fg {

namespace {
const char* kEmptyAdUnit = "the ad unit id is empty";
enum class LoadState { Idle, Loading, Loaded, Showing };
}  // namespace

// --- Full-screen ads ----------------------------------------------------------------------------

// What the network knows of its full-screen ad on the screen.
class AdMobStandIn::FullScreen {
public:
    FullScreen(AdFormat format, std::string adUnit) : mFormat(format), mAdUnit(std::move(adUnit)) {}
    virtual ~FullScreen() = default;

    AdFormat format() const { return mFormat; }
    // Under the network's lock.
    const std::string& adUnit() const { return mAdUnit; }
    // Under the network's lock: the player closes the ad.
    virtual void Close() = 0;
    // Under the network's lock: the player watches the ad to the end.
    virtual void Watch() {}

protected:
    const AdFormat mFormat;
    std::string mAdUnit;
};

// An interstitial or the rewarded video: its load, show and close, and its subscriptions. The
// derived class says what it raises when it opens.
template <class Interface, class Events>
class AdMobStandIn::FullScreenAd : public Interface, public FullScreen {
public:
    void Subscribe(Events events, LifeWatch owner) override {
        std::lock_guard lock(mNet.mLock);
        mSubscriptions.push_back({std::move(events), std::move(owner)});
    }

    bool IsLoaded() const override {
        std::lock_guard lock(mNet.mLock);
        return !mDestroyed && mState == LoadState::Loaded;
    }

    void Show() override {
        std::lock_guard lock(mNet.mLock);
        if (mDestroyed || mState != LoadState::Loaded || mNet.mShowing) return;
        mState = LoadState::Showing;
        mNet.mShowing = this;
        Opening();
        // The unit as it is now: a reload after the close may name another before this runs.
        mNet.Raise(0, [this, adUnit = mAdUnit] {
            mNet.RecordShown(mFormat, adUnit);
            Opened(subscriptions());
        });
    }

    void Close() override {
        mState = LoadState::Idle;
        mNet.mShowing = nullptr;
        mNet.Raise(0, [this] {
            Notify(subscriptions(), [](auto& e) {
                if (e.closed) e.closed();
            });
        });
    }

protected:
    using Subscriptions = std::vector<AdSubscription<Events>>;

    FullScreenAd(AdMobStandIn& network, AdFormat format, std::string adUnit)
        : FullScreen(format, std::move(adUnit)), mNet(network) {}

    // Under the network's lock: whether a load may start (none under way, nothing loaded or on
    // the screen, not destroyed).
    bool mayLoad() const { return !mDestroyed && mState == LoadState::Idle; }
    // Under the network's lock, when mayLoad(): a load of the ad unit starts. `what` names the
    // format in the warning of an empty ad unit.
    void StartLoad(const char* what) {
        mState = LoadState::Loading;
        mNet.CountLoad(mFormat);
        AdBehaviour b = mNet.behaviourLocked(mFormat);
        if (mAdUnit.empty()) {
            mNet.Warn(std::string(what) + " load failed: " + kEmptyAdUnit);
            b.fill = false;
            b.failure = kEmptyAdUnit;
        }
        mNet.Raise(b.latency, [this, b] { Loaded(b); });
    }
    // Under the network's lock: silent from now on.
    void MarkDestroyed() {
        mDestroyed = true;
        mSubscriptions.clear();
    }

    // Under the network's lock, as the ad opens.
    virtual void Opening() {}
    // On the network's thread, outside the lock, once the opening is recorded.
    virtual void Opened(const Subscriptions& subscriptions) = 0;

    Subscriptions subscriptions() const {
        std::lock_guard lock(mNet.mLock);
        return mSubscriptions;
    }

    AdMobStandIn& mNet;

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

    LoadState mState = LoadState::Idle;
    bool mDestroyed = false;
    Subscriptions mSubscriptions;
};

class AdMobStandIn::Interstitial final
    : public FullScreenAd<AdMobInterstitial, AdMobInterstitialEvents> {
public:
    Interstitial(AdMobStandIn& network, std::string adUnit)
        : FullScreenAd(network, AdFormat::Interstitial, std::move(adUnit)) {}

    void LoadAd(const AdRequest&) override {
        std::lock_guard lock(mNet.mLock);
        if (mayLoad()) StartLoad("interstitial");
    }

    // The object stays (the SDK owns it) but is silent from now on; one on the screen stays
    // until the player closes it.
    void Destroy() override {
        std::lock_guard lock(mNet.mLock);
        MarkDestroyed();
    }

private:
    void Opened(const Subscriptions& subs) override {
        Notify(subs, [](auto& e) {
            if (e.opening) e.opening();
        });
    }
};

class AdMobStandIn::Rewarded final
    : public FullScreenAd<AdMobRewardedVideo, AdMobRewardedVideoEvents> {
public:
    explicit Rewarded(AdMobStandIn& network) : FullScreenAd(network, AdFormat::Rewarded, "") {}

    void LoadAd(const AdRequest&, const std::string& adUnitId) override {
        std::lock_guard lock(mNet.mLock);
        if (!mayLoad()) return;
        mAdUnit = adUnitId;
        StartLoad("rewarded video");
    }

    // One reward per show, however often the player "watches".
    void Watch() override {
        if (mRewardEarned) return;
        mRewardEarned = true;
        mNet.Raise(0, [this] {
            AdMobReward reward{1, "Reward"};
            Notify(subscriptions(), [&](auto& e) {
                if (e.rewarded) e.rewarded(reward);
            });
        });
    }

private:
    void Opening() override { mRewardEarned = false; }
    void Opened(const Subscriptions& subs) override {
        Notify(subs, [](auto& e) {
            if (e.opening) e.opening();
        });
        Notify(subs, [](auto& e) {
            if (e.started) e.started();
        });
    }

    bool mRewardEarned = false;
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
    if (!mShowing) return std::nullopt;
    return ShowingAd{AdNetwork::AdMob, mShowing->format(), mShowing->adUnit()};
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
    if (!mShowing) return false;
    mShowing->Close();
    return true;
}

bool AdMobStandIn::WatchShowing() {
    std::lock_guard lock(mLock);
    if (!mShowing) return false;
    mShowing->Watch();
    return true;
}

}  // namespace fg
