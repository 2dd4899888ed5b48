// The configuration-and-ads component (ads/ZuData.h) as the launch and the record reach it: the
// loading screen's logo, the ad networks' start once the documents are read, and the
// interstitial cool-down that the record's "AddtoAddDelay" also sets. ZuData derives from it;
// declaring it here keeps config/ free of ads/ headers.
#pragma once

#include "platform/handle.h"
#include "platform/scene.h"

namespace fg {

class ZuLaunch {
public:
    // The live component, ZuData::mee; null before and after. Defined with ZuData
    // (ads/ZuData.cpp).
    static ZuLaunch* Live();

    Handle<GameObject> logo;  // the logo of the loading screen
    float Addtoadddelay = 0;  // s, remaining interstitial cool-down

    // Initialises the ad networks when the per-game document arrived in this run, and always
    // schedules the first-run step 6 s later. Every call schedules one more.
    virtual void StartIntilizeAds() = 0;

protected:
    ~ZuLaunch() = default;
};

}  // namespace fg
