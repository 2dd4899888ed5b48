#include "engine/host/ad_settings.h"

#include <nlohmann/json.hpp>

#include "engine/host/settings.h"

namespace fg {

namespace {
using Json = nlohmann::ordered_json;

constexpr std::array<std::string_view, kAdNetworks> kNetworkNames{"AdMob", "ironSource",
                                                                  "UnityAds"};
constexpr std::array<std::string_view, kAdFormats> kFormatNames{"interstitial", "rewarded",
                                                                "banner"};

// "FILE: setting 'ads.AdMob.banner.fill' WHAT"
SettingsError Mistake(const std::string& file, const std::string& key, const std::string& what) {
    return SettingsError(file + ": setting '" + key + "' " + what);
}

template <class T>
void Take(const Json& j, const std::string& file, const std::string& key, T& out) {
    try {
        out = j.get<T>();
    } catch (const Json::exception&) {
        throw Mistake(file, key, "has the wrong type (" + j.dump() + ")");
    }
}

void ReadBehaviour(const Json& j, const std::string& file, const std::string& key,
                   AdBehaviour& out) {
    if (!j.is_object()) throw Mistake(file, key, "is an object of fill, latency and failure");
    for (auto& [name, v] : j.items()) {
        std::string at = key + "." + name;
        if (name == "fill")
            Take(v, file, at, out.fill);
        else if (name == "latency")
            Take(v, file, at, out.latency);
        else if (name == "failure")
            Take(v, file, at, out.failure);
        else
            throw Mistake(file, at, "is unknown");
    }
    if (out.latency < 0) throw Mistake(file, key + ".latency", "is negative");
}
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
    std::array<std::array<AdBehaviour, kAdFormats>, kAdNetworks> b;
    // The messages the networks give for an empty inventory.
    for (auto& f : b[std::size_t(AdNetwork::AdMob)]) f.failure = "No fill.";
    for (auto& f : b[std::size_t(AdNetwork::IronSource)]) f.failure = "No ads to show";
    for (auto& f : b[std::size_t(AdNetwork::UnityAds)]) f.failure = "No fill for placement";
    return b;
}

void AdSettings::Read(const Json& json, const std::string& file) {
    if (!json.is_object()) throw Mistake(file, "ads", "is an object");
    for (auto& [key, v] : json.items()) {
        std::string at = "ads." + key;
        if (key == "adMobTestDevice") {
            Take(v, file, at, adMobTestDevice);
            continue;
        }
        if (key == "adMobShortTestDevice") {
            Take(v, file, at, adMobShortTestDevice);
            continue;
        }
        auto network = ParseAdNetwork(key);
        if (!network) throw Mistake(file, at, "is not a network (AdMob, ironSource, UnityAds)");
        if (!v.is_object()) throw Mistake(file, at, "is an object of formats");
        for (auto& [formatName, behaviourJson] : v.items()) {
            auto format = ParseAdFormat(formatName);
            std::string formatAt = at + "." + formatName;
            if (!format)
                throw Mistake(file, formatAt, "is not a format (interstitial, rewarded, banner)");
            ReadBehaviour(behaviourJson, file, formatAt, of(*network, *format));
        }
    }
}

}  // namespace fg
