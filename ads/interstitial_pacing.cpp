// Ad pacing: whether a screen's request becomes an interstitial attempt, the rate prompt, or
// nothing, and which network is tried first.
#include "ads/AdsManagerZu.h"
#include "ads/ZuData.h"
#include "platform/log.h"
#include "platform/pref_keys.h"
#include "platform/prefs.h"
#include "platform/world.h"
#include "promo/RateManager.h"

namespace fg {

const Operation<ZuData> ZuData::kCallMyAds{"CallMyAds", &ZuData::CallMyAds};

namespace {
// A shorter delay asks for nothing at all: no run, no counting.
constexpr float kShortestAdDelay = 0.1f;
// Attempts 3, 6, 9, ... always take the ironSource path.
constexpr int kIronSourceEvery = 3;
}  // namespace

void ZuData::Show_Ad(float Ad_delay, const std::string& /*Ad_page*/) {
    world().log().Info("show add ");
    if (Ad_delay >= kShortestAdDelay) Invoke(kCallMyAds, Ad_delay);
}

void ZuData::CallMyAds() {
    ++TempCount;
    Prefs& prefs = world().prefs();
    if (NeedRate == "yes" && TempCount == RateAtNum && prefs.GetString(pref::kRated) == "false") {
        if (RateManager::mee)
            if (GameObject* panel = RateManager::mee->Rateobjj.Get()) panel->SetActive(true);
        return;
    }
    if (isinSale != "yes" || showads != "yes" || !CanShowAd ||
        prefs.GetString(pref::kAdsBought) != "no")
        return;
    ++CCount;
    CanShowAd = false;
    Addtoadddelay = MAddDelay;  // the cool-down runs whether or not a network has an ad
    if (CCount % kIronSourceEvery != 0 && AdsManagerZu::AdmobAdReady) {
        RequestRaised = false;
        ShowAdmob_ad();
    } else {
        ShowIronSourceInterstitial();
    }
    if (!RequestRaised) {
        Invoke(kRequestInterstitial, AddDelay);
        RequestRaised = true;
    }
}

// Once below 0 the countdown stays there, and CanShowAd is set again every frame.
void ZuData::Update() {
    if (Addtoadddelay >= 0) Addtoadddelay -= world().deltaTime();
    if (Addtoadddelay <= 0) CanShowAd = true;
}

}  // namespace fg
