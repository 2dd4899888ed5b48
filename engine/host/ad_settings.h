// How the device's ad networks behave, per network and ad format: whether a load fills, how
// long it takes and the network's failure message. Deployment settings give the start values
// (the "ads" object of the settings file, read by the settings' table:
// engine/host/settings_table.h); the SDK stand-ins can change them at run time.
#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>

namespace fg {

enum class AdNetwork { AdMob, IronSource, UnityAds };
enum class AdFormat { Interstitial, Rewarded, Banner };
constexpr std::size_t kAdNetworks = 3;
constexpr std::size_t kAdFormats = 3;

// "AdMob", "ironSource", "UnityAds"; "interstitial", "rewarded", "banner".
std::string_view AdNetworkName(AdNetwork network);
std::string_view AdFormatName(AdFormat format);
std::optional<AdNetwork> ParseAdNetwork(std::string_view name);
std::optional<AdFormat> ParseAdFormat(std::string_view name);

struct AdBehaviour {
    bool fill = true;      // a load finds an ad
    double latency = 1.0;  // s of game time from a load to its result
    std::string failure;   // the network's message when a load finds none
};

struct AdSettings {
    std::string adMobTestDevice = "33BE2250B43518CCDA7DE426D04EE231";
    // The second test device of the legacy ad manager's requests (16 hex digits).
    std::string adMobShortTestDevice = "9A3C5E7F1B2D4E60";
    // By network, then format; every network fills everything at first.
    std::array<std::array<AdBehaviour, kAdFormats>, kAdNetworks> behaviour = Defaults();

    AdBehaviour& of(AdNetwork n, AdFormat f) { return behaviour[std::size_t(n)][std::size_t(f)]; }
    const AdBehaviour& of(AdNetwork n, AdFormat f) const {
        return behaviour[std::size_t(n)][std::size_t(f)];
    }

private:
    static std::array<std::array<AdBehaviour, kAdFormats>, kAdNetworks> Defaults();
};

}  // namespace fg
