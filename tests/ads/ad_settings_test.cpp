// The "ads" deployment settings: fill, latency and failure per network and format.
#include <gtest/gtest.h>

#include "engine/host/settings.h"
#include "tests/support/headless.h"

namespace fg::test {
namespace {

TEST(AdSettings, NamedFormatsTakeTheirValuesAndTheRestKeepTheirDefaults) {
    TempDir dir;
    auto file = dir.Write("s.json", R"({"ads": {"adMobTestDevice": "00FF",
        "ironSource": {"rewarded": {"fill": false, "latency": 2.5, "failure": "empty"}}}})");
    Settings s = Settings::Load(file);
    EXPECT_EQ(s.ads.adMobTestDevice, "00FF");
    const AdBehaviour& iron = s.ads.of(AdNetwork::IronSource, AdFormat::Rewarded);
    EXPECT_FALSE(iron.fill);
    EXPECT_EQ(iron.latency, 2.5);
    EXPECT_EQ(iron.failure, "empty");
    const AdBehaviour& admob = s.ads.of(AdNetwork::AdMob, AdFormat::Banner);
    EXPECT_TRUE(admob.fill);
    EXPECT_EQ(admob.latency, 1.0);
    EXPECT_EQ(admob.failure, "No fill.");
}

TEST(AdSettings, AMistakeIsReportedWithTheFileAndTheKey) {
    const std::vector<std::pair<std::string, std::string>> cases{
        {R"({"ads": {"Admob": {}}})", "s.json: setting 'ads.Admob' is not a network"},
        {R"({"ads": {"AdMob": {"video": {}}}})",
         "s.json: setting 'ads.AdMob.video' is not a format"},
        {R"({"ads": {"AdMob": {"banner": {"fill": "yes"}}}})",
         "s.json: setting 'ads.AdMob.banner.fill' has the wrong type (\"yes\")"},
        {R"({"ads": {"UnityAds": {"rewarded": {"latency": -1}}}})",
         "s.json: setting 'ads.UnityAds.rewarded.latency' is negative"},
        {R"({"ads": {"UnityAds": {"rewarded": {"speed": 1}}}})",
         "s.json: setting 'ads.UnityAds.rewarded.speed' is unknown"},
        {R"({"ads": 5})", "s.json: setting 'ads' is an object"},
        {R"({"ads": {"AdMob": []}})", "s.json: setting 'ads.AdMob' is an object of formats"},
        {R"({"ads": {"AdMob": {"banner": "x"}}})",
         "s.json: setting 'ads.AdMob.banner' is an object of fill, latency and failure"},
        // A dotted name is no way into the sections below.
        {R"({"ads": {"AdMob.banner": {}}})", "s.json: setting 'ads.AdMob.banner' is not a network"},
        // A latency is a number, not true or false.
        {R"({"ads": {"AdMob": {"banner": {"latency": true}}}})",
         "s.json: setting 'ads.AdMob.banner.latency' has the wrong type (true)"},
        {R"({"ads": {"adMobTestDevice": 7}})",
         "s.json: setting 'ads.adMobTestDevice' has the wrong type (7)"},
    };
    for (const auto& [json, message] : cases) {
        TempDir dir;
        auto file = dir.Write("s.json", json);
        try {
            Settings::Load(file);
            ADD_FAILURE() << json << " was accepted";
        } catch (const SettingsError& e) {
            std::string what = e.what();
            EXPECT_NE(what.find(message), std::string::npos) << what;
        }
    }
}

}  // namespace
}  // namespace fg::test
