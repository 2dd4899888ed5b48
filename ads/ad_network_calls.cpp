#include "ads/ad_network_calls.h"

#include <charconv>

#include "ads/ZuData.h"
#include "platform/log.h"
#include "platform/world.h"

namespace fg::ad_calls {

std::string ConfiguredId(std::string ZuData::*field) {
    return ZuData::mee ? ZuData::mee->*field : std::string();
}

std::string DefaultNumber(double value) {
    char text[32];
    auto end = std::to_chars(text, text + sizeof text, value).ptr;
    return std::string(text, end);
}

void LoadIronSourceInterstitial(const World& world) {
    IronSource* iron = world.sdks().ironSource;
    if (iron && !iron->IsInterstitialReady()) iron->LoadInterstitial();
}

bool IsIronSourceInterstitialAvailable(const World& world) {
    IronSource* iron = world.sdks().ironSource;
    return iron && iron->IsInterstitialReady();
}

bool ShowIronSourceInterstitialOrLoad(const World& world) {
    IronSource* iron = world.sdks().ironSource;
    if (IsIronSourceInterstitialAvailable(world)) {
        iron->ShowInterstitial();
        return true;
    }
    if (iron) iron->LoadInterstitial();
    return false;
}

bool IsIronSourceRewardVideoAvailable(const World& world) {
    IronSource* iron = world.sdks().ironSource;
    return iron && iron->IsRewardedVideoAvailable();
}

IronSourceRewardedVideoEvents LoggedRewardedVideoEvents(Log& log, std::function<void()> rewarded) {
    IronSourceRewardedVideoEvents e;
    e.opened = [&log] { log.Info("----- Reward video Opened event"); };
    e.closed = [&log] { log.Info("----- Reward video Closed event"); };
    e.availabilityChanged = [&log](bool available) {
        log.Info(std::string("----- Reward video Availablity event available=") +
                 (available ? "True" : "False"));
    };
    e.started = [&log] { log.Info("----- Reward video Started event"); };
    e.ended = [&log] { log.Info("----- Reward video Ended event"); };
    e.rewarded = [&log, rewarded = std::move(rewarded)](const IronSourcePlacement&) {
        log.Info("----- Reward video rewarded event");
        if (rewarded) rewarded();
    };
    e.showFailed = [&log](const IronSourceError&) {
        log.Info("----- Reward video show failed event");
    };
    return e;
}

}  // namespace fg::ad_calls
