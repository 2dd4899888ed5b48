// The ad network mediator: chooses the network and shows banners, interstitials and rewarded
// videos. The configuration-and-ads component ZuData derives from it.
#pragma once

#include "platform/registry.h"
#include "platform/scene.h"

namespace fg {

class Ads_NewManger : public Component {
public:
    // Requests the AdMob banner when the configuration and the "adsbuyed" preference allow it.
    // Not yet wired to a network: does nothing.
    void ShowBanner();
    // Shows a Unity Ads interstitial. Not yet wired to a network: does nothing.
    void showads_unity();
};

}  // namespace fg
