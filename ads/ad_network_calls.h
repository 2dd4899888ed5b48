// What the mediator (Ads_NewManger) and the legacy ad manager (AdsManagerZu) ask of the
// networks in the same way: the configured ad identifiers, ironSource's interstitial and
// rewarded-video checks, and ironSource's rewarded-video handlers with their log lines.
// Main thread, except the handlers (platform/ad_events.h).
#pragma once

#include <functional>
#include <string>

#include "platform/ironsource.h"

namespace fg {

class Log;
class World;
class ZuData;

namespace ad_calls {

// An ad identifier of the configuration component (ZuData::mee's AppId, AdmobId, ...); the
// empty text without one.
std::string ConfiguredId(std::string ZuData::*field);
// The shortest text that reads back, as reward amounts are logged.
std::string DefaultNumber(double value);

// Loads an ironSource interstitial unless one is ready.
void LoadIronSourceInterstitial(const World& world);
bool IsIronSourceInterstitialAvailable(const World& world);
// Shows the ready ironSource interstitial (true); without one, starts a load (false).
bool ShowIronSourceInterstitialOrLoad(const World& world);
bool IsIronSourceRewardVideoAvailable(const World& world);

// ironSource's rewarded-video handlers, each logging its event ("----- Reward video Opened
// event", ...); `rewarded` runs after the rewarded event's line. `log` outlives them.
IronSourceRewardedVideoEvents LoggedRewardedVideoEvents(Log& log,
                                                        std::function<void()> rewarded = {});

}  // namespace ad_calls
}  // namespace fg
