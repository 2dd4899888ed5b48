// The third-party SDKs of the device the game runs on: the ad networks, the Android bridge and
// the native-popup plug-in. A host that has none leaves them null; game code does nothing then.
#pragma once

#include <string>

namespace fg {

class AdMob;
class IronSource;
class UnityAds;
class Android;
class NativePopups;
class SmtpClient;
class HttpClient;
class PackageQuery;
class SystemNotifications;
class PlayFab;
class LocalNotifications;
class OneSignal;

struct Sdks {
    AdMob* admob = nullptr;
    IronSource* ironSource = nullptr;
    UnityAds* unityAds = nullptr;
    Android* android = nullptr;
    NativePopups* popups = nullptr;
    SmtpClient* smtp = nullptr;        // the mail client (platform/smtp.h)
    HttpClient* http = nullptr;        // the web client (platform/http.h)
    PackageQuery* packages = nullptr;  // the installed apps (platform/packages.h)
    // the desktop's notification service (platform/system_notifications.h)
    SystemNotifications* notifications = nullptr;
    PlayFab* playfab = nullptr;  // the cloud service's client (platform/playfab.h)
    // the local-notification plug-in (platform/local_notifications.h)
    LocalNotifications* localNotifications = nullptr;
    OneSignal* oneSignal = nullptr;    // the push notification SDK (platform/onesignal.h)
    std::string adMobTestDevice;       // the deployment's AdMob test device id (32 hex digits)
    std::string adMobShortTestDevice;  // a second one (16 hex digits), for the legacy manager
    // The deployment starts the legacy ad manager's networks (AdsManagerZu) when it starts.
    bool startLegacyAdManager = false;

    static const Sdks& None() {
        static const Sdks none;
        return none;
    }
};

}  // namespace fg
