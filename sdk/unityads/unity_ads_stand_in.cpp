#include "sdk/unityads/unity_ads_stand_in.h"

#include <algorithm>

namespace fg {

namespace {
constexpr double kRetrySeconds = 1.0;  // at least, between two loads that found none
}

UnityAdsStandIn::UnityAdsStandIn(SdkContext context, const AdSettings& settings)
    : AdNetworkStandIn(AdNetwork::UnityAds, context, settings) {}

UnityAdsStandIn::~UnityAdsStandIn() {
    StopThread();
}

void UnityAdsStandIn::Initialize(const std::string& gameId, bool /*testMode*/) {
    std::lock_guard lock(mLock);
    if (mInitialised) return;
    if (gameId.empty()) {
        Warn("initialisation failed: the game id is empty");
        return;
    }
    mInitialised = true;
    for (Placement& p : mPlacements) Load(p, behaviourLocked(p.format).latency);
}

bool UnityAdsStandIn::IsInitialized() const {
    std::lock_guard lock(mLock);
    return mInitialised;
}

UnityAdsStandIn::Placement* UnityAdsStandIn::Find(const std::string& id) {
    for (Placement& p : mPlacements)
        if (id == p.id) return &p;
    return nullptr;
}

void UnityAdsStandIn::Load(Placement& p, double delaySeconds) {
    if (p.loading || p.ready) return;
    p.loading = true;
    CountLoad(p.format);
    Raise(delaySeconds, [this, &p, fill = behaviourLocked(p.format).fill] {
        std::lock_guard lock(mLock);
        Loaded(p, fill);
    });
}

void UnityAdsStandIn::Loaded(Placement& p, bool fill) {
    p.loading = false;
    p.ready = fill;
    if (!fill) Load(p, std::max(behaviourLocked(p.format).latency, kRetrySeconds));
}

bool UnityAdsStandIn::IsReady(const std::string& placementId) const {
    std::lock_guard lock(mLock);
    for (const Placement& p : mPlacements)
        if (placementId == p.id) return p.ready;
    return false;
}

void UnityAdsStandIn::Show(const std::string& placementId,
                           std::function<void(UnityShowResult)> onResult) {
    std::lock_guard lock(mLock);
    Placement* p = Find(placementId);
    if (!p || !p->ready || mShowing) {
        if (onResult) Raise(0, [onResult] { onResult(UnityShowResult::Failed); });
        return;
    }
    p->ready = false;
    mShowing = p;
    mWatched = false;
    mOnResult = std::move(onResult);
    Raise(0, [this, format = p->format, id = std::string(p->id)] { RecordShown(format, id); });
}

bool UnityAdsStandIn::WatchShowing() {
    std::lock_guard lock(mLock);
    if (mShowing) mWatched = true;
    return mShowing != nullptr;
}

std::optional<ShowingAd> UnityAdsStandIn::showing() const {
    std::lock_guard lock(mLock);
    if (!mShowing) return std::nullopt;
    return ShowingAd{AdNetwork::UnityAds, mShowing->format, mShowing->id};
}

bool UnityAdsStandIn::CloseShowing() {
    std::lock_guard lock(mLock);
    if (!mShowing) return false;
    if (mOnResult) {
        UnityShowResult result = mWatched ? UnityShowResult::Finished : UnityShowResult::Skipped;
        Raise(0, [onResult = std::move(mOnResult), result] { onResult(result); });
    }
    mOnResult = {};
    Placement& closed = *mShowing;
    mShowing = nullptr;
    Load(closed, behaviourLocked(closed.format).latency);
    return true;
}

}  // namespace fg
