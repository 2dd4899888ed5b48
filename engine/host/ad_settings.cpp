/*
 * Turns ad networks and formats into names and back, and gives each network's starting behaviour.
 * Both directions read the same two tables, so a name always parses back to the value it came
 * from.
 */
#include "engine/host/ad_settings.h"

namespace fg {

namespace {
// Indexed by the enum's value, so the order must match AdNetwork. A name too many does not
// compile, but one too few would leave an empty name at the end.
constexpr std::array<std::string_view, kAdNetworks> kNetworkNames{"AdMob", "ironSource",
                                                                  "UnityAds"};
constexpr std::array<std::string_view, kAdFormats> kFormatNames{"interstitial", "rewarded",
                                                                "banner"};
}  // namespace

std::string_view AdNetworkName(AdNetwork network) {
    return kNetworkNames[std::size_t(network)];
}
std::string_view AdFormatName(AdFormat format) {
    return kFormatNames[std::size_t(format)];
}

std::optional<AdNetwork> ParseAdNetwork(std::string_view name) {
    for (std::size_t i = 0; i < kAdNetworks; ++i)
        if (kNetworkNames[i] == name) return AdNetwork(i);
    return std::nullopt;
}

std::optional<AdFormat> ParseAdFormat(std::string_view name) {
    for (std::size_t i = 0; i < kAdFormats; ++i)
        if (kFormatNames[i] == name) return AdFormat(i);
    return std::nullopt;
}

std::array<std::array<AdBehaviour, kAdFormats>, kAdNetworks> AdSettings::Defaults() {
    // Fill and latency keep AdBehaviour's own initial values, true and 1 second; only the messages
    // differ by network.
    std::array<std::array<AdBehaviour, kAdFormats>, kAdNetworks> b;
    // The messages the networks give for an empty inventory.
    for (auto& f : b[std::size_t(AdNetwork::AdMob)]) f.failure = "No fill.";
    for (auto& f : b[std::size_t(AdNetwork::IronSource)]) f.failure = "No ads to show";
    for (auto& f : b[std::size_t(AdNetwork::UnityAds)]) f.failure = "No fill for placement";
    return b;
}

}  // namespace fg
