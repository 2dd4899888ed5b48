#include "ads/Ads_NewManger.h"

namespace fg {

void Ads_NewManger::ShowBanner() {}

void Ads_NewManger::showads_unity() {}

}  // namespace fg
