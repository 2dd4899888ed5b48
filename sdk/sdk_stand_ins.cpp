#include "sdk/sdk_stand_ins.h"

namespace fg {

SdkStandIns::SdkStandIns(const Settings& settings, SdkContext context)
    : mAdMob(context, settings.ads),
      mIronSource(context, settings.ads),
      mUnityAds(context, settings.ads),
      mAndroid(context),
      mOneSignal(context, settings.push) {
    mSdks.admob = &mAdMob;
    mSdks.ironSource = &mIronSource;
    mSdks.unityAds = &mUnityAds;
    mSdks.android = &mAndroid;
    mSdks.popups = &mAndroid;
    mSdks.oneSignal = &mOneSignal;
    mSdks.adMobTestDevice = settings.ads.adMobTestDevice;
    mSdks.adMobShortTestDevice = settings.ads.adMobShortTestDevice;
    mSdks.startLegacyAdManager = settings.startLegacyAdManager;
}

SdkStandIns::~SdkStandIns() = default;

AdNetworkStandIn& SdkStandIns::network(AdNetwork n) {
    switch (n) {
        case AdNetwork::AdMob:
            return mAdMob;
        case AdNetwork::IronSource:
            return mIronSource;
        case AdNetwork::UnityAds:
            return mUnityAds;
    }
    return mAdMob;
}

const AdNetworkStandIn& SdkStandIns::network(AdNetwork n) const {
    return const_cast<SdkStandIns*>(this)->network(n);
}

AdBehaviour SdkStandIns::behaviour(AdNetwork n, AdFormat f) const {
    return network(n).behaviour(f);
}

void SdkStandIns::SetBehaviour(AdNetwork n, AdFormat f, AdBehaviour b) {
    network(n).SetBehaviour(f, std::move(b));
}

void SdkStandIns::SetFill(AdNetwork n, AdFormat f, bool fill) {
    AdBehaviour b = behaviour(n, f);
    b.fill = fill;
    SetBehaviour(n, f, b);
}

void SdkStandIns::SetLatency(AdNetwork n, AdFormat f, double seconds) {
    AdBehaviour b = behaviour(n, f);
    b.latency = seconds < 0 ? 0 : seconds;
    SetBehaviour(n, f, b);
}

std::vector<ShowingAd> SdkStandIns::ShowingAds() const {
    std::vector<ShowingAd> showing;
    for (AdNetwork n : {AdNetwork::AdMob, AdNetwork::IronSource, AdNetwork::UnityAds})
        if (auto ad = network(n).showing()) showing.push_back(*ad);
    return showing;
}

bool SdkStandIns::CloseAd(std::optional<AdNetwork> only) {
    bool any = false;
    for (AdNetwork n : {AdNetwork::AdMob, AdNetwork::IronSource, AdNetwork::UnityAds})
        if (!only || *only == n) any = network(n).CloseShowing() || any;
    return any;
}

bool SdkStandIns::WatchAd(std::optional<AdNetwork> only) {
    bool any = false;
    for (AdNetwork n : {AdNetwork::AdMob, AdNetwork::IronSource, AdNetwork::UnityAds})
        if (!only || *only == n) any = network(n).WatchShowing() || any;
    return any;
}

}  // namespace fg
