// Ad pacing through `flickgoal sim`: which level completions become interstitial attempts, on
// which network, when the rate prompt shows instead, and when the AdMob re-request is scheduled;
// the configuration and the preferences given per case, everything read from the report.
#include <gtest/gtest.h>

#include <cstdio>
#include <map>
#include <nlohmann/json.hpp>
#include <optional>
#include <random>

#include "engine/prefs/sqlite_prefs.h"
#include "tests/support/command.h"
#include "tests/support/headless.h"

namespace fg::test {
namespace {

using Json = nlohmann::ordered_json;

constexpr const char* kStartNetworks =
    "0.5 call ZuData.AdsIntlize\n"
    "0.5 call ZuData.InitIron\n"
    "0.5 call ZuData.InitUnityAds\n";
// Ads on, a cool-down shorter than the gap between two levels.
constexpr const char* kAdsOn = R"("isinSale": "yes", "showads": "yes", "MAddDelay": 1)";
const std::map<std::string, std::string> kFirstRunPrefs{{"adsbuyed", "no"}, {"rated", "false"}};

struct PacedRun {
    CommandResult result;
    Json report;
};

// `prefs` are written into a fresh preferences file before the run; an absent key stays unwritten.
PacedRun RunPaced(const std::string& settings, const std::map<std::string, std::string>& prefs,
                  const std::string& script, double seconds) {
    TempDir dir;
    auto prefsFile = dir.path() / "prefs.sqlite";
    {
        SqlitePrefs store(prefsFile);
        for (const auto& [key, value] : prefs) store.SetString(key, value);
    }
    std::string report = (dir.path() / "r.json").string();
    PacedRun run;
    // Offline (the per-game document is not there): the launch goes straight to level 1 and the
    // record keeps the values the settings give it.
    Json offline = Json::parse(settings);
    std::string missing = "file://";  // one append: GCC 12 misjudges "literal" + string
    missing += (dir.path() / "missing.json").string();
    offline["gameDataUrl"] = missing;
    run.result = RunFlickgoal("sim --trace calls --seconds " + std::to_string(seconds) +
                              " --settings " + dir.Write("settings.json", offline.dump()).string() +
                              " --prefs " + prefsFile.string() + " --script " +
                              dir.Write("play.txt", script).string() + " --report " + report);
    if (run.result.exitCode == 0) run.report = Json::parse(ReadFile(report));
    return run;
}

double TimeOf(const Json& entry) {
    return entry["time"].get<double>();
}

std::vector<double> TracedTimes(const Json& report, const std::string& prefix) {
    std::vector<double> times;
    for (const Json& l : report["log"])
        if (l["text"].get<std::string>().starts_with(prefix)) times.push_back(TimeOf(l));
    return times;
}

std::vector<Json> Interstitials(const Json& report) {
    std::vector<Json> shown;
    for (const Json& o : report["outputs"])
        if (o["kind"] == "interstitial") shown.push_back(o);
    return shown;
}

bool RatePanelShown(const Json& report) {
    for (const Json& o : report["objects"])
        if (o["name"] == "RatePanel") return o["active"].get<bool>();
    return false;
}

std::string Fixed(double v) {
    char text[32];
    std::snprintf(text, sizeof text, "%.3f", v);
    return text;
}

struct PacingCase {
    const char* name;
    std::string record;  // members of the settings' "record" object
    bool legacyManager;  // startLegacyAdManager
    std::map<std::string, std::string> prefs;
    std::vector<double> completions;  // script times of the level completions
    float delay;                      // the AddDelay the match screen passes
    // Per completion: the network whose interstitial its run shows, "" for none.
    std::vector<std::string> shows;
    std::size_t runs;        // CallMyAds runs
    std::size_t reRequests;  // RequestInterstitial scheduled by pacing
    bool ratePanelAtEnd;     // shown after the last completion
    std::string extra = "";  // further script lines
};

// Completions at these script times, each after the previous one's ad was closed and Next
// pressed; no Next after the last, so the report shows its rate panel.
std::string LevelsScript(const PacingCase& c) {
    std::string script = kStartNetworks + c.extra;
    for (std::size_t i = 0; i < c.completions.size(); ++i) {
        double t = c.completions[i];
        script += Fixed(t) + " call InGameUi.levelcomplete\n";
        if (!c.shows[i].empty()) script += Fixed(t + c.delay + 0.5) + " ads close\n";
        if (i + 1 < c.completions.size())
            script += Fixed(t + c.delay + 1) + " call InGameUi.onNextButtonPress\n";
    }
    return script;
}

std::string SettingsOf(const PacingCase& c) {
    std::string record = c.record.empty() ? "" : c.record + ", ";
    return std::string("{\"startLegacyAdManager\": ") + (c.legacyManager ? "true" : "false") +
           ", \"record\": {" + record + "\"AddDelay\": " + std::to_string(c.delay) + "}}";
}

class Pacing : public ::testing::TestWithParam<PacingCase> {};

TEST_P(Pacing, AttemptsFollowTheGatesTheCoolDownAndTheNetworkRule) {
    const PacingCase& c = GetParam();
    ASSERT_EQ(c.shows.size(), c.completions.size());
    double end = c.completions.back() + c.delay + 2;
    PacedRun run = RunPaced(SettingsOf(c), c.prefs, LevelsScript(c), end);
    ASSERT_EQ(run.result.exitCode, 0) << run.result.err;

    std::vector<double> asked = TracedTimes(run.report, "show add");
    std::vector<double> fired = TracedTimes(run.report, "call fired ZuData ZuData.CallMyAds");
    EXPECT_EQ(asked.size(), c.completions.size());
    ASSERT_EQ(fired.size(), c.runs);
    for (std::size_t i = 0; i < fired.size(); ++i)
        EXPECT_NEAR(fired[i] - asked[i], c.delay, 0.02) << "run " << i + 1;

    std::vector<std::string> expected, shown;
    for (const std::string& network : c.shows)
        if (!network.empty()) expected.push_back(network);
    for (const Json& ad : Interstitials(run.report)) shown.push_back(ad["network"]);
    EXPECT_EQ(shown, expected);

    // Each re-request is scheduled by a run, AddDelay after it.
    std::vector<double> reRequested =
        TracedTimes(run.report, "call scheduled ZuData ZuData.RequestInterstitial");
    ASSERT_EQ(reRequested.size(), c.reRequests);
    for (double t : reRequested) {
        bool byARun = false;
        for (double f : fired) byARun |= std::abs(f - t) < 1e-6;
        EXPECT_TRUE(byARun) << "re-request at " << t;
    }
    EXPECT_EQ(RatePanelShown(run.report), c.ratePanelAtEnd);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, Pacing,
    ::testing::Values(
        // The shipped defaults attempt nothing, yet every request is counted: the rate prompt
        // still appears on its run.
        PacingCase{"Defaults", "", true, kFirstRunPrefs, {2, 6}, 1, {"", ""}, 2, 0, false},
        PacingCase{"DefaultsRatePrompt",
                   R"("NeedRate": "yes", "RateAtNum": 2)",
                   true,
                   kFirstRunPrefs,
                   {2, 6},
                   1,
                   {"", ""},
                   2,
                   0,
                   true},
        PacingCase{"DelayBelowATenth", kAdsOn, true, kFirstRunPrefs, {2}, 0.05f, {""}, 0, 0, false},
        PacingCase{
            "DelayOfATenth", kAdsOn, true, kFirstRunPrefs, {2}, 0.1f, {"AdMob"}, 1, 1, false},
        // Every third attempt goes to ironSource; the others to AdMob while it has one loaded.
        PacingCase{"AdMobReady",
                   kAdsOn,
                   true,
                   kFirstRunPrefs,
                   {2, 6, 10},
                   1,
                   {"AdMob", "AdMob", "ironSource"},
                   3,
                   2,
                   false},
        // Without the legacy manager the flag stays false: the ironSource path every time,
        // where Unity Ads stands in until an ironSource interstitial has loaded.
        PacingCase{"AdMobNeverReady",
                   kAdsOn,
                   false,
                   kFirstRunPrefs,
                   {2, 6, 10},
                   1,
                   {"UnityAds", "ironSource", "UnityAds"},
                   3,
                   1,
                   false},
        // The rate prompt on run RateAtNum, instead of an ad, and never again.
        PacingCase{"RatePromptOnItsRun",
                   std::string(kAdsOn) + R"(, "NeedRate": "yes", "RateAtNum": 2)",
                   true,
                   kFirstRunPrefs,
                   {2, 6},
                   1,
                   {"AdMob", ""},
                   2,
                   1,
                   true},
        PacingCase{"RatePromptOnlyOnItsRun",
                   std::string(kAdsOn) + R"(, "NeedRate": "yes", "RateAtNum": 2)",
                   true,
                   kFirstRunPrefs,
                   {2, 6, 10},
                   1,
                   {"AdMob", "", "AdMob"},
                   3,
                   2,
                   false},
        PacingCase{"RatedGetsNoPrompt",
                   std::string(kAdsOn) + R"(, "NeedRate": "yes", "RateAtNum": 1)",
                   true,
                   {{"adsbuyed", "no"}, {"rated", "true"}},
                   {2},
                   1,
                   {"AdMob"},
                   1,
                   1,
                   false},
        // A level inside the cool-down (5 s from the first attempt at 3) is counted but not
        // attempted, and does not restart it: the level at 8 is attempted at 9.
        PacingCase{"CoolDown",
                   R"("isinSale": "yes", "showads": "yes", "MAddDelay": 5)",
                   true,
                   kFirstRunPrefs,
                   {2, 5, 8},
                   1,
                   {"AdMob", "", "AdMob"},
                   3,
                   2,
                   false},
        // Game time stands still at time scale 0, and so do the delay and the cool-down: the
        // second level's run comes 5 s of game time after the attempt at 3, inside the 3 s
        // cool-down counted in game time, though 6 s later in real time.
        PacingCase{"TimeScaleZeroHoldsTheDelay",
                   "",
                   true,
                   kFirstRunPrefs,
                   {2},
                   1,
                   {""},
                   1,
                   0,
                   false,
                   "2.5 timescale 0\n4.5 timescale 1\n"},
        PacingCase{"TimeScaleZeroHoldsTheCoolDown",
                   R"("isinSale": "yes", "showads": "yes", "MAddDelay": 3)",
                   true,
                   kFirstRunPrefs,
                   {2, 8},
                   1,
                   {"AdMob", ""},
                   2,
                   1,
                   false,
                   "3.5 timescale 0\n7.5 timescale 1\n"},
        // Flags are exact words.
        PacingCase{"SaleYesCapitalised",
                   R"("isinSale": "Yes", "showads": "yes", "MAddDelay": 1)",
                   true,
                   kFirstRunPrefs,
                   {2},
                   1,
                   {""},
                   1,
                   0,
                   false},
        PacingCase{"ShowAdsTrue",
                   R"("isinSale": "yes", "showads": "true", "MAddDelay": 1)",
                   true,
                   kFirstRunPrefs,
                   {2},
                   1,
                   {""},
                   1,
                   0,
                   false},
        PacingCase{"NeedRateYesCapitalised",
                   std::string(kAdsOn) + R"(, "NeedRate": "Yes", "RateAtNum": 1)",
                   true,
                   kFirstRunPrefs,
                   {2},
                   1,
                   {"AdMob"},
                   1,
                   1,
                   false},
        PacingCase{"AdsBought",
                   kAdsOn,
                   true,
                   {{"adsbuyed", "yes"}, {"rated", "false"}},
                   {2},
                   1,
                   {""},
                   1,
                   0,
                   false},
        // Preferences never written: no ad, no prompt.
        PacingCase{"FreshPreferences",
                   std::string(kAdsOn) + R"(, "NeedRate": "yes", "RateAtNum": 1)",
                   true,
                   {},
                   {2},
                   1,
                   {""},
                   1,
                   0,
                   false}),
    [](const auto& row) { return std::string(row.param.name); });

// When AdsManagerZu::AdmobAdReady changes, from its interstitial handlers' log lines.
struct FlagChange {
    double time;
    bool ready;
};

bool ReadyBefore(const std::vector<FlagChange>& changes, double time) {
    bool ready = false;
    for (const FlagChange& c : changes)
        if (c.time < time - 1e-6) ready = c.ready;  // a handler runs after that frame's calls
    return ready;
}

// Two hundred levels completed in one run, at uneven gaps (some inside the cool-down) with the
// networks' fills changing at random; the legacy manager's AdMob interstitial loads only after
// a third of them, so both columns of the network rule are played. Every attempt is found
// from the report alone (the runs, the configuration, the flag's log lines) and its network
// checked: from the second attempt on, a re-request is scheduled exactly by AdMob attempts.
TEST(PacingLongRun, EveryAttemptTakesTheNetworkTheRuleGives) {
    std::mt19937 random(13);
    const char* networks[] = {"AdMob", "ironSource", "UnityAds"};
    const double gaps[] = {0.6, 1.0, 2.2, 3.0};  // s; the cool-down is 1.5 s
    std::string script =
        "0 ads latency AdMob interstitial 150\n"  // the legacy manager's first load
        "0.2 ads latency AdMob interstitial 1\n";
    script += kStartNetworks;
    double t = 2;
    for (int level = 0; level < 200; ++level) {
        script += Fixed(t - 0.1) + " ads fill " + networks[random() % 3] + " interstitial " +
                  (random() % 3 ? "yes" : "no") + "\n";
        script += Fixed(t) + " call InGameUi.levelcomplete\n";
        script += Fixed(t + 0.3) + " call InGameUi.onNextButtonPress\n";
        t += gaps[random() % 4];
    }
    PacedRun run = RunPaced(
        R"({"startLegacyAdManager": true, "record": {"isinSale": "yes", "showads": "yes",
            "MAddDelay": 1.5, "AddDelay": 1, "NeedRate": "yes", "RateAtNum": 5}})",
        kFirstRunPrefs, script, t + 3);
    ASSERT_EQ(run.result.exitCode, 0) << run.result.err;
    const Json& report = run.report;

    const Json& config = report["config"];
    double coolDown = config["MAddDelay"].get<double>();
    int rateRun = config["RateAtNum"];
    bool ratePrompt = config["NeedRate"] == "yes" && report["prefs"]["rated"] == "false";
    std::vector<FlagChange> flag;
    for (const Json& l : report["log"]) {
        if (l["text"] == "HandleInterstitialLoaded event received")
            flag.push_back({TimeOf(l), true});
        if (l["text"] == "HandleInterstitialClosed event received" ||
            l["text"] == "HandleInterstitialLeftApplication event received")
            flag.push_back({TimeOf(l), false});
    }
    std::vector<double> runs = TracedTimes(report, "call fired ZuData ZuData.CallMyAds");
    std::vector<double> reRequests =
        TracedTimes(report, "call scheduled ZuData ZuData.RequestInterstitial");
    ASSERT_EQ(runs.size(), 200u);

    int attempts = 0, admob = 0, iron = 0;
    std::optional<double> lastAttempt;
    bool raised = false;
    for (std::size_t i = 0; i < runs.size(); ++i) {
        double at = runs[i];
        if (ratePrompt && int(i) + 1 == rateRun) continue;
        if (lastAttempt) {
            ASSERT_GT(std::abs(at - *lastAttempt - coolDown), 0.05) << "a run too near the edge";
            if (at - *lastAttempt < coolDown) continue;
        }
        ++attempts;
        lastAttempt = at;
        bool toAdMob = attempts % 3 != 0 && ReadyBefore(flag, at);
        (toAdMob ? admob : iron)++;
        bool expectReRequest = toAdMob || !raised;
        raised = true;
        bool reRequested = false;
        for (double r : reRequests) reRequested |= std::abs(r - at) < 1e-6;
        EXPECT_EQ(reRequested, expectReRequest)
            << "attempt " << attempts << " at " << at << (toAdMob ? " (AdMob)" : " (ironSource)");
        for (const Json& ad : Interstitials(report)) {
            if (toAdMob && std::abs(TimeOf(ad) - at) < 1e-6) {
                EXPECT_EQ(ad["network"], "AdMob") << "attempt " << attempts;
            }
        }
    }
    EXPECT_GE(admob, 30);
    EXPECT_GE(iron, 30);
    EXPECT_LT(attempts, 199);  // the cool-down held some back
}

}  // namespace
}  // namespace fg::test
