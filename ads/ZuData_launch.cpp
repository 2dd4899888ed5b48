// The start-up of the configuration-and-ads component: registering itself, starting the
// game-data download, the ad networks' initialisation and the first-run step.
#include "ads/ZuData.h"
#include "config/JsonReader.h"
#include "platform/log.h"
#include "platform/pref_keys.h"
#include "platform/prefs.h"
#include "platform/world.h"

namespace fg {

namespace {
constexpr float kFirstRunDelay = 6;  // s of game time after StartIntilizeAds
const Operation<ZuData> kCallAfterLoad{"CallAfterLoad", &ZuData::CallAfterLoad};
}  // namespace

const OperationBase& ZuData::CallAfterLoadOperation() {
    return kCallAfterLoad;
}

void ZuData::Start() {
    mee = this;
    world().DontDestroyOnLoad(gameObject());
    if (JsonReader::_instance) {
        JsonReader::_instance->StartData();
        return;
    }
    // A loading scene without the downloader (a test's, a tool's) has no launch to wait for.
    world().log().Warning("ZuData: no JsonReader in the loading scene: no game data");
    world().LoadScene(1);
}

void ZuData::StartIntilizeAds() {
    if (JsonReader::IsNetAvailable) {
        mee->AdsIntlize();
        mee->InitIron();
        mee->InitUnityAds();
    }
    Invoke(kCallAfterLoad, kFirstRunDelay);
}

void ZuData::CallAfterLoad() {
    Log& log = world().log();
    Prefs& prefs = world().prefs();
    log.Info("Afterload");
    if ((isinSale != "yes" || externalwelcome == "yes") && !prefs.HasKey(pref::kFirstInstall))
        prefs.SetString(pref::kFirstInstall, "done");
    if (!prefs.HasKey(pref::kAdsBought)) {
        prefs.SetString(pref::kAdsBought, isinSale == "no" ? "yes" : "no");
        prefs.SetString(pref::kRated, "false");
    }
    log.Info("@ show daily reawrds");
}

void ZuData::AdInit() {
    AdsIntlize();
}

}  // namespace fg
