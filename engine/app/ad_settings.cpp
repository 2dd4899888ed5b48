#include "engine/app/ad_settings.h"

#include <nlohmann/json.hpp>

#include "engine/app/settings.h"

namespace fg {

namespace {
using Json = nlohmann::ordered_json;

constexpr std::array<std::string_view, kAdNetworks> kNetworkNames{"AdMob", "ironSource", "UnityAds"};
constexpr std::array<std::string_view, kAdFormats> kFormatNames{"interstitial", "rewarded", "banner"};

template <class T>
void Take(const Json& j, const std::string& where, T& out) {
    try {
        out = j.get<T>();
    } catch (const Json::exception&) {
        throw SettingsError(where + " has the wrong type (" + j.dump() + ")");
    }
}

void ReadBehaviour(const Json& j, const std::string& where, AdBehaviour& out) {
    if (!j.is_object()) throw SettingsError(where + " is an object of fill, latency and failure");
    for (auto& [key, v] : j.items()) {
        std::string at = where + "." + key;
        if (key == "fill") Take(v, at, out.fill);
        else if (key == "latency") Take(v, at, out.latency);
        else if (key == "failure") Take(v, at, out.failure);
        else throw SettingsError(where + ": unknown setting '" + key + "'");
    }
    if (out.latency < 0) throw SettingsError(where + ".latency is negative");
}
}  // namespace

std::string_view AdNetworkName(AdNetwork network) { return kNetworkNames[std::size_t(network)]; }
std::string_view AdFormatName(AdFormat format) { return kFormatNames[std::size_t(format)]; }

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
    std::array<std::array<AdBehaviour, kAdFormats>, kAdNetworks> b;
    // The messages the networks give for an empty inventory.
    for (auto& f : b[std::size_t(AdNetwork::AdMob)]) f.failure = "No fill.";
    for (auto& f : b[std::size_t(AdNetwork::IronSource)]) f.failure = "No ads to show";
    for (auto& f : b[std::size_t(AdNetwork::UnityAds)]) f.failure = "No fill for placement";
    return b;
}

void AdSettings::Read(const Json& json, const std::string& file) {
    const std::string where = file + ": setting 'ads'";
    if (!json.is_object()) throw SettingsError(where + " is an object");
    for (auto& [key, v] : json.items()) {
        if (key == "adMobTestDevice") {
            Take(v, where + ".adMobTestDevice", adMobTestDevice);
            continue;
        }
        auto network = ParseAdNetwork(key);
        if (!network) throw SettingsError(where + ": unknown network '" + key + "'");
        if (!v.is_object()) throw SettingsError(where + "." + key + " is an object of formats");
        for (auto& [formatName, behaviourJson] : v.items()) {
            auto format = ParseAdFormat(formatName);
            if (!format)
                throw SettingsError(where + "." + key + ": unknown format '" + formatName + "'");
            ReadBehaviour(behaviourJson, where + "." + key + "." + formatName, of(*network, *format));
        }
    }
}

}  // namespace fg
