#include "ads/ZuData.h"

#include "platform/world.h"

namespace fg {

ZuLaunch* ZuLaunch::Live() {
    return ZuData::mee;
}

void ZuData::ResetStatics() {
    mee = nullptr;
    ResetRecord();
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
            .ResetStatics(&ZuData::ResetStatics)
            .Build();
    return type;
}

void ZuData::OnDestroy() {
    if (mee == this) mee = nullptr;
}

}  // namespace fg
