// A launch with the ad mediator: the loading scene's ZuData with its ad identifiers, and a level
// with the toast bridge, the reward delivery and two reward buttons (Coins and Health). Ads load
// at once (latency 0) unless a test says otherwise.
#pragma once

#include <string>
#include <vector>

#include "ads/Resultmanager.h"
#include "ads/RewardAdCall.h"
#include "ads/ZuData.h"
#include "tests/support/headless.h"

namespace fg::test {

inline const char* kAdsLoadingScene = R"({"objects": [
    {"name": "ZuData", "components": [{"type": "ZuData", "AppId": "admob-app",
        "AdmobId": "admob-interstitial", "RewardBasedVideo_Id": "admob-rewarded",
        "Admob_bannerId": "admob-banner", "IronId": "iron-key", "UnityId": "unity-game"}]}
]})";

struct AdsLevel {
    bool toast = true;
    bool resultManager = true;
};

inline std::string AdsLevelScene(AdsLevel level) {
    std::string objects = R"(
    {"name": "CoinsButton", "components": [{"type": "RewardAdCall"}]},
    {"name": "HealthButton", "components": [{"type": "RewardAdCall", "m_enum": "Health_reward"}]})";
    if (level.toast) objects += R"(, {"name": "Toast", "components": [{"type": "MyToast"}]})";
    if (level.resultManager)
        objects += R"(, {"name": "Results", "components": [{"type": "Resultmanager"}]})";
    return "{\"objects\": [" + objects + "]}";
}

class AdsGame {
public:
    explicit AdsGame(AdsLevel level = {}, Settings settings = {})
        : mGame(Setup(level), std::move(settings)) {
        for (AdNetwork n : kNetworks)
            for (AdFormat f : {AdFormat::Interstitial, AdFormat::Rewarded, AdFormat::Banner})
                sdks().SetLatency(n, f, 0);
        mGame.Frames(2);  // ZuData starts and loads the level; the level starts
    }

    static constexpr AdNetwork kNetworks[] = {AdNetwork::AdMob, AdNetwork::IronSource,
                                              AdNetwork::UnityAds};

    HeadlessGame& game() { return mGame; }
    SdkStandIns& sdks() { return mGame.session().sdks(); }
    ZuData& zu() { return *ZuData::mee; }
    void Frames(int n) { mGame.Frames(n); }
    // Starts every network, as the launch does once the game data arrived.
    void StartAds() {
        zu().AdsIntlize();
        zu().InitIron();
        zu().InitUnityAds();
    }
    void SetFill(AdNetwork n, bool fill) {
        sdks().SetFill(n, AdFormat::Interstitial, fill);
        sdks().SetFill(n, AdFormat::Rewarded, fill);
    }

    std::vector<Output> OutputsOf(const std::string& kind) {
        std::vector<Output> found;
        for (Output& o : mGame.session().outputs().all())
            if (o.kind == kind) found.push_back(std::move(o));
        return found;
    }
    std::vector<std::string> ToastTexts() {
        std::vector<std::string> texts;
        for (const Output& o : OutputsOf("toast")) texts.push_back(Member(o, "text"));
        return texts;
    }
    // Shown full-screen ads as "kind network adUnit", in order.
    std::vector<std::string> ShownAds() {
        std::vector<std::string> shown;
        for (const Output& o : mGame.session().outputs().all())
            if (o.kind == "interstitial" || o.kind == "rewarded")
                shown.push_back(o.kind + " " + Member(o, "network") + " " + Member(o, "adUnit"));
        return shown;
    }
    std::size_t LogCount(const std::string& text) const {
        std::size_t n = 0;
        for (const std::string& line : mGame.LogTexts()) n += line == text;
        return n;
    }

    static std::string Member(const Output& o, const std::string& name) {
        for (const auto& [key, value] : o.members)
            if (key == name)
                if (auto* text = std::get_if<std::string>(&value)) return *text;
        return "";
    }

    static double Number(const Output& o, const std::string& name) {
        for (const auto& [key, value] : o.members)
            if (key == name)
                if (auto* number = std::get_if<double>(&value)) return *number;
        return -1;
    }

private:
    static GameSetup Setup(AdsLevel level) {
        GameSetup setup;
        setup.scenes = {{"loading.json", kAdsLoadingScene}, {"level.json", AdsLevelScene(level)}};
        return setup;
    }

    HeadlessGame mGame;
};

}  // namespace fg::test
