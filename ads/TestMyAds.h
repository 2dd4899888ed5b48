// The ad test page: a developer screen whose buttons call the advertising operations one at a
// time, so that each network, each fall-back chain and each pacing entry can be tried by hand.
// Every button acts on the configuration component (ZuData::mee): its pacing (Show_Ad) and,
// through its base class, the mediator. The delays are the configuration record's, read when
// the button is pressed; the page codes are the literal ones below.
//
// It keeps no state and does nothing when created or per frame. Its buttons make no checks of
// their own: pressed before the networks' start-up, a show finds no network ready and shows
// nothing; a start-up pressed again runs again (the mediator then delivers each later event
// once per subscription). Without a live configuration component (a page opened without the
// launch) a button logs one warning and does nothing. The push self-test's button calls the push
// manager; four more buttons call the cloud
// component's title-data, player-data and account operations.
#pragma once

#include "ads/RewardAdCall.h"
#include "platform/registry.h"
#include "platform/scene.h"

namespace fg {

class PlayFabManager;
class ZuData;

class TestMyAds : public Component {
public:
    static const TypeInfo& Type();

    // Button actions, on the main thread.
    void CallAd_intilize();    // AdMob's start-up: ZuData::AdInit
    void CallAd();             // Show_Ad(0.5, "LC")
    void CallAd_Banner();      // RequestBanner, past ShowBanner's NeedBannerAd and "adsbuyed" gates
    void Close_Banner();       // CloseAdmob_banner
    void iron_intilize();      // InitIron
    void iron_load();          // LoadIronSourceInterstitial
    void CallAd_iron();        // ShowIronSourceInterstitial, with its fall-backs
    void unityAds_intilize();  // InitUnityAds
    void CallAd_unity();       // showads_unity
    // A rewarded video of the kind the button gives: ShowIronSourceRewardVideo(R_type).
    void CallAd_reward(RewardType_enum R_type);
    void Menupage();      // Show_Ad(MAddDelay, "LC")
    void lspage();        // Show_Ad(AddDelay_ls, "LS")
    void lcpage();        // Show_Ad(AddDelay, "LC")
    void lfpage();        // Show_Ad(AddDelay_lf, "LC"): there is no level-fail page code
    void uppage() {}      // nothing
    void ingamepage() {}  // nothing
    // The push self-test: manualNotification of the live push manager (OneSignalManager::mee).
    void Test_notifiaction();
    // The cloud service's operations, on the live cloud component (PlayFabManager).
    void ClientGetTitleData();
    void SetUserData();
    void GetUserData();
    void GetingPlayFabIdForUser();

private:
    // The configuration component the buttons act on; null, with a warning naming the
    // button, when the page was opened without the launch that creates it.
    ZuData* Configuration(const char* button) const;
    // One warning: `button` found no live `component` (the page was opened without the launch).
    void WarnNotAlive(const char* button, const char* component) const;
    // The cloud component, or null with a warning naming the button.
    PlayFabManager* Cloud(const char* button) const;
};

}  // namespace fg
