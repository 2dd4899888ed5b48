#include "config/ZuData.h"

#include "platform/world.h"

namespace fg {

ZuData* ZuData::mee = nullptr;
std::string ZuData::NeedMenuAd;
std::string ZuData::NeedBannerAd;
std::string ZuData::needExternalAd;
std::string ZuData::MenuAdUrl;
std::string ZuData::MenuAd2Url;
std::string ZuData::MenuAdImage;
std::string ZuData::GameToDownload;
float ZuData::AddDelay;
float ZuData::AddDelay_lf;
float ZuData::AddDelay_ls;
float ZuData::MAddDelay;
std::string ZuData::forceOpen;
std::string ZuData::externalwelcome;
std::string ZuData::NeedRate;
std::string ZuData::showads;
std::string ZuData::isinSale;
std::string ZuData::infomsg;
std::string ZuData::addtitle;
int ZuData::RateAtNum;
bool ZuData::RequestRaised;
Sprite ZuData::MenuAd_Image;

// The defaults must hold from the first use of the class, before any launch resets them.
namespace {
const bool kDefaultsInPlace = (ZuData::ResetRecord(), true);
}

void ZuData::ResetRecord() {
    mee = nullptr;
    NeedMenuAd = "false";
    NeedBannerAd = "false";
    needExternalAd = "false";
    MenuAdUrl = "false";
    MenuAd2Url = "";
    MenuAdImage = "false";
    GameToDownload = "false";
    AddDelay = 1;
    AddDelay_lf = 1;
    AddDelay_ls = 1;
    MAddDelay = 60;
    forceOpen = "false";
    externalwelcome = "no";
    NeedRate = "no";
    showads = "false";
    isinSale = "false";
    // One space, assigned as a character: GCC 12 misjudges a one-letter literal (-Wrestrict).
    infomsg = ' ';
    addtitle = ' ';
    RateAtNum = 2;
    RequestRaised = false;
    MenuAd_Image = nullptr;
}

const TypeInfo& ZuData::Type() {
    static const TypeInfo type =
        TypeBuilder<ZuData>("ZuData",
                            "The configuration record and ad operations; lives in the loading "
                            "scene and survives every scene load.")
            .Field("logo", &ZuData::logo, "the logo of the loading screen")
            .Field("AppId", &ZuData::AppId, "AdMob application id")
            .Field("Admob_bannerId", &ZuData::Admob_bannerId, "AdMob banner ad-unit id")
            .Field("AdmobId", &ZuData::AdmobId, "AdMob interstitial ad-unit id")
            .Field("RewardBasedVideo_Id", &ZuData::RewardBasedVideo_Id,
                   "AdMob rewarded-video ad-unit id")
            .Field("IronId", &ZuData::IronId, "ironSource application key")
            .Field("UnityId", &ZuData::UnityId, "Unity Ads game id")
            .Field("Addtoadddelay", &ZuData::Addtoadddelay, "remaining interstitial cool-down", "s",
                   Between(0, 1e6))
            .Operation(kCallMyAds)
            .Operation(CallAfterLoadOperation())
            .Inherit(Ads_NewManger::Type())
            .ResetStatics(&ZuData::ResetRecord)
            .Build();
    (void)kDefaultsInPlace;
    return type;
}

void ZuData::OnDestroy() {
    if (mee == this) mee = nullptr;
}

}  // namespace fg
