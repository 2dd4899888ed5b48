// The configuration-and-ads component of the loading scene, which lives as long as the app: the
// ad mediator with the ad identifiers, the interstitial pacing and the launch's start-up. Code
// that only reads or writes the configuration record includes config/ZuRecord.h instead.
#pragma once

#include <string>

#include "ads/Ads_NewManger.h"
#include "config/ZuLaunch.h"
#include "config/ZuRecord.h"
#include "platform/handle.h"
#include "platform/picture.h"
#include "platform/registry.h"

namespace fg {

class ZuData : public Ads_NewManger, public ZuRecord, public ZuLaunch {
public:
    static const TypeInfo& Type();

    // The live instance, set when it starts; null before and after. The record's fields are
    // ZuRecord's (config/ZuRecord.h), reached as ZuData's too.
    static inline ZuData* mee = nullptr;

    // --- Instance settings of the loading scene (and ZuLaunch's logo and cool-down). ---
    std::string AppId;
    std::string Admob_bannerId;
    std::string AdmobId;
    std::string RewardBasedVideo_Id;
    std::string IronId;
    std::string UnityId;

    void Start() override;
    void OnDestroy() override;

    // --- Interstitial pacing (ads/interstitial_pacing.cpp). ---
    static const Operation<ZuData> kCallMyAds;
    // A screen asks for an interstitial: logs "show add " and, when `Ad_delay` is at least
    // 0.1 s, schedules CallMyAds that many seconds of game time from now; a shorter delay
    // schedules nothing. `Ad_page` ("LC", "LS") names the asking page and changes nothing.
    void Show_Ad(float Ad_delay, const std::string& Ad_page);
    // The delayed decision: counts the run, shows the rate prompt on run RateAtNum, then checks
    // the gates (isinSale, showads, the cool-down, "adsbuyed") and attempts an interstitial:
    // AdMob while AdsManagerZu::AdmobAdReady holds, except every third attempt, else the
    // ironSource path. The first attempt, and every AdMob one, schedules an AdMob re-request
    // AddDelay seconds later.
    void CallMyAds();
    // The cool-down counts down in game time, so it stops at time scale 0.
    void Update() override;

    // --- The launch: start-up after the documents, the first-run step (ZuData_launch.cpp). ---
    void StartIntilizeAds() override;
    // The first-run step: writes the first-run preferences that are still absent.
    void CallAfterLoad();
    // AdMob's initialisation alone.
    void AdInit();
    static const OperationBase& CallAfterLoadOperation();  // "CallAfterLoad", a timed call

private:
    static void ResetStatics();
    bool CanShowAd = true;  // the cool-down has run out
    int TempCount = 0;      // CallMyAds runs since launch
    int CCount = 0;         // interstitial attempts since launch
    // --- End of ad pacing. ---
};

}  // namespace fg
