// The device's third-party SDKs on a desktop, owned by the session: the three ad networks,
// Android's UI thread with toasts, and the native-popup plug-in. The engine hands sdks() to the
// game; a host (script verbs, the window) steers the device through the controls below.
// Every control may be called from any thread; from the main thread between frames is usual.
#pragma once

#include <memory>
#include <optional>

#include "engine/host/settings.h"
#include "platform/sdks.h"
#include "sdk/admob/admob_stand_in.h"
#include "sdk/android/android_stand_in.h"
#include "sdk/ironsource/ironsource_stand_in.h"
#include "sdk/onesignal/onesignal_stand_in.h"
#include "sdk/unityads/unity_ads_stand_in.h"

namespace fg {

class SdkStandIns {
public:
    SdkStandIns(const Settings& settings, SdkContext context);
    ~SdkStandIns();
    SdkStandIns(const SdkStandIns&) = delete;
    SdkStandIns& operator=(const SdkStandIns&) = delete;

    const Sdks& sdks() const { return mSdks; }

    // How a network's format behaves from the next load on.
    AdBehaviour behaviour(AdNetwork network, AdFormat format) const;
    void SetBehaviour(AdNetwork network, AdFormat format, AdBehaviour behaviour);
    void SetFill(AdNetwork network, AdFormat format, bool fill);
    void SetLatency(AdNetwork network, AdFormat format, double seconds);
    // The player closes, or watches to the end, the full-screen ad that the network shows (or
    // every network's, without one). False when there was none.
    bool CloseAd(std::optional<AdNetwork> network = std::nullopt);
    bool WatchAd(std::optional<AdNetwork> network = std::nullopt);
    // The player presses a button of the dialog on the screen.
    void AnswerDialog(bool yes) { mAndroid.AnswerDialog(yes); }

    // What is on the screen, for a host that draws it: full-screen ads (one per network at
    // most), the banners, the toast at game time `now`, the dialog answered next.
    std::vector<ShowingAd> ShowingAds() const;
    std::vector<std::string> BannersShown() const { return mAdMob.bannersShown(); }
    std::optional<std::string> VisibleToast(double now) const { return mAndroid.VisibleToast(now); }
    std::optional<DialogRequest> VisibleDialog() const { return mAndroid.VisibleDialog(); }

    AdMobStandIn& admob() { return mAdMob; }
    IronSourceStandIn& ironSource() { return mIronSource; }
    UnityAdsStandIn& unityAds() { return mUnityAds; }
    AndroidStandIn& android() { return mAndroid; }
    OneSignalStandIn& oneSignal() { return mOneSignal; }

private:
    AdNetworkStandIn& network(AdNetwork n);
    const AdNetworkStandIn& network(AdNetwork n) const;

    AdMobStandIn mAdMob;
    IronSourceStandIn mIronSource;
    UnityAdsStandIn mUnityAds;
    AndroidStandIn mAndroid;
    OneSignalStandIn mOneSignal;
    Sdks mSdks;
};

}  // namespace fg
