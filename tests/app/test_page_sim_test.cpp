// The ad test page through `flickgoal sim`: each button clicked by name and what it makes the
// networks and the pacing do, read from the report; the page reached by its scene name (F2, the
// script verb, --scene-name), held while the launch runs.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <map>
#include <nlohmann/json.hpp>

#include "engine/prefs/sqlite_prefs.h"
#include "tests/support/command.h"
#include "tests/support/headless.h"

namespace fg::test {
namespace {

using Json = nlohmann::ordered_json;

// Distinct delays, so that each pacing entry shows which one it read.
constexpr const char* kDelays =
    R"({"AddDelay": 1.5, "AddDelay_lf": 2.5, "AddDelay_ls": 3.5, "MAddDelay": 4.5})";
// Offline, the launch goes straight to level 1; the page opens a second in.
constexpr const char* kOpenPage = "1 scene TestMyAds\n";
// The first launch's two dialogs (the gift, the push permission), answered before the promotion,
// which waits behind them.
constexpr const char* kAnswerDialogs = "0.2 dialog no\n0.4 dialog yes\n";

struct PageRun {
    CommandResult result;
    Json report;
};

// The shipped settings with `record` as launch values; `online` keeps the shipped documents
// (the per-game one wants the banner and the menu promotion), else the download fails.
PageRun RunPage(const std::string& script, double seconds, const std::string& record = kDelays,
                const std::map<std::string, std::string>& prefs = {}, bool online = false) {
    TempDir dir;
    Json settings = Json::parse(ReadFile(std::string(FG_SOURCE_DIR) + "/settings/default.json"));
    settings["record"] = Json::parse(record);
    if (!online) {
        std::string missing = "file://";  // one append: GCC 12 misjudges "literal" + string
        missing += (dir.path() / "missing.json").string();
        settings["gameDataUrl"] = missing;
    }
    auto prefsFile = dir.path() / "prefs.sqlite";
    {
        SqlitePrefs store(prefsFile);
        for (const auto& [key, value] : prefs) store.SetString(key, value);
    }
    std::string report = (dir.path() / "r.json").string();
    PageRun run;
    run.result = RunFlickgoal("sim --trace calls,scenes --seconds " + std::to_string(seconds) +
                              " --settings " + dir.Write("s.json", settings.dump()).string() +
                              " --prefs " + prefsFile.string() + " --script " +
                              dir.Write("play.txt", script).string() + " --report " + report);
    if (run.result.exitCode == 0) run.report = Json::parse(ReadFile(report));
    return run;
}

std::string Tenths(double seconds) {
    char text[16];
    std::snprintf(text, sizeof text, "%.1f", seconds);
    return text;
}

// What the networks and the pacing did from `from` on: ads shown, banners, toasts, pacing
// requests ("show add") and the decisions they schedule ("CallMyAds in 4.5"), warnings.
std::vector<std::string> Effects(const Json& report, double from = 1.5) {
    std::vector<std::string> seen;
    for (const Json& o : report["outputs"]) {
        if (o["time"].get<double>() < from) continue;
        std::string kind = o["kind"];
        if (kind == "interstitial" || kind == "rewarded")
            seen.push_back(kind + " " + o["network"].get<std::string>() + " " +
                           o["adUnit"].get<std::string>());
        else if (kind == "banner")
            seen.push_back("banner " + o["action"].get<std::string>());
        else if (kind == "toast")
            seen.push_back("toast " + o["text"].get<std::string>());
    }
    const std::string scheduled = "call scheduled ZuData ZuData.CallMyAds due ";
    for (const Json& l : report["log"]) {
        double time = l["time"].get<double>();
        std::string text = l["text"];
        if (time < from) continue;
        if (text == "show add ") seen.push_back("show add");
        if (text.starts_with(scheduled))
            seen.push_back("CallMyAds in " +
                           Tenths(std::stod(text.substr(scheduled.size())) - time));
        if (l["level"] == "warning") seen.push_back("warning " + text);
    }
    return seen;
}

const std::string kAdMobInterstitial = "interstitial AdMob ca-app-pub-3940256099942544/1033173712";
const std::string kIronRewarded = "rewarded ironSource DefaultRewardedVideo";

struct Press {
    const char* name;
    std::string clicks;  // script lines after the page opened
    std::vector<std::string> effects;
    std::string record = kDelays;
    std::map<std::string, std::string> prefs = {};
};

class PageButtons : public ::testing::TestWithParam<Press> {};

TEST_P(PageButtons, CallTheirNetworkOperationOrPacingEntry) {
    const Press& p = GetParam();
    PageRun run = RunPage(kOpenPage + p.clicks, 6, p.record, p.prefs);
    ASSERT_EQ(run.result.exitCode, 0) << run.result.err;
    EXPECT_EQ(run.report["scene"]["name"], "TestMyAds");
    EXPECT_EQ(Effects(run.report), p.effects);
}

INSTANTIATE_TEST_SUITE_P(
    Table, PageButtons,
    ::testing::Values(
        // AdMob's start-up loads its interstitial, which Unity Ads' chain falls back to.
        Press{"CallAd_intilize",
              "2 click CallAd_intilize\n3.5 click CallAd_unity\n",
              {kAdMobInterstitial}},
        Press{"CallAd", "2 click CallAd\n", {"show add", "CallMyAds in 0.5"}},
        // Past ShowBanner's gates: NeedBannerAd is "false" offline, and "adsbuyed" "yes".
        Press{"CallAd_Banner", "2 click CallAd_Banner\n", {"banner shown"}},
        Press{"CallAd_BannerAfterPurchase",
              "2 click CallAd_Banner\n",
              {"banner shown"},
              kDelays,
              {{"adsbuyed", "yes"}}},
        Press{"Close_Banner",
              "2 click CallAd_Banner\n3.5 click Close_Banner\n",
              {"banner shown", "banner destroyed"}},
        Press{"iron_load",
              "2 click iron_intilize\n2.5 click iron_load\n4 click CallAd_iron\n",
              {"interstitial ironSource DefaultInterstitial"}},
        Press{"unityAds_intilize",
              "2 click unityAds_intilize\n3.5 click CallAd_unity\n",
              {"interstitial UnityAds video"}},
        Press{"CallAd_rewardCoins",
              "2 click iron_intilize\n3.5 click CallAd_reward/Coins_reward\n4 ads watch\n",
              {kIronRewarded, "toast Reward Ad Done Coins_reward", "toast Coins_reward"}},
        Press{"CallAd_rewardHealth",
              "2 click iron_intilize\n3.5 click CallAd_reward/Health_reward\n4 ads watch\n",
              {kIronRewarded, "toast Reward Ad Done Health_reward", "toast Health_reward"}},
        Press{"Menupage", "2 click Menupage\n", {"show add", "CallMyAds in 4.5"}},
        Press{"lspage", "2 click lspage\n", {"show add", "CallMyAds in 3.5"}},
        Press{"lcpage", "2 click lcpage\n", {"show add", "CallMyAds in 1.5"}},
        Press{"lfpage", "2 click lfpage\n", {"show add", "CallMyAds in 2.5"}},
        Press{"uppage", "2 click uppage\n", {}}, Press{"ingamepage", "2 click ingamepage\n", {}},
        // A cool-down below 0.1 s asks for nothing at all.
        Press{"MenupageShortDelay", "2 click Menupage\n", {"show add"}, R"({"MAddDelay": 0.05})"},
        // Before any start-up no network has an ad to show.
        Press{"ShowsBeforeStartUp",
              "2 click CallAd_iron\n2.5 click CallAd_unity\n3 click CallAd_reward/Coins_reward\n",
              {}},
        // A start-up pressed twice subscribes twice: one reward is completed twice.
        Press{"IronStartUpTwice",
              "2 click iron_intilize\n2.5 click iron_intilize\n4 click "
              "CallAd_reward/Coins_reward\n4.5 ads watch\n",
              {kIronRewarded, "toast Reward Ad Done Coins_reward", "toast Coins_reward",
               "toast Reward Ad Done Coins_reward", "toast Coins_reward"}},
        Press{"AdMobStartUpTwice",
              "2 click CallAd_intilize\n2.5 click CallAd_intilize\n4 click "
              "CallAd_reward/Health_reward\n4.5 ads watch\n",
              {"rewarded AdMob ca-app-pub-3940256099942544/5224354917",
               "toast Reward Ad Done Health_reward", "toast Health_reward",
               "toast Reward Ad Done Health_reward", "toast Health_reward"}},
        Press{"UnityStartUpTwice",
              "2 click unityAds_intilize\n2.5 click unityAds_intilize\n4 click CallAd_unity\n",
              {"interstitial UnityAds video"}}),
    [](const ::testing::TestParamInfo<Press>& p) { return std::string(p.param.name); });

// With the shipped documents the level's match screen shows the banner; once the page has
// destroyed it, no later level start asks for one again.
TEST(TestPage, AfterCloseBannerNoLevelRequestsABanner) {
    PageRun run = RunPage(std::string(kAnswerDialogs) +
                              "1 click PromotionClose\n2 scene TestMyAds\n3 click "
                              "Close_Banner\n4 scene level02\n",
                          6, kDelays, {}, true);
    ASSERT_EQ(run.result.exitCode, 0) << run.result.err;
    EXPECT_EQ(run.report["scene"]["name"], "level02");
    EXPECT_EQ(Effects(run.report, 0),
              (std::vector<std::string>{"banner shown", "banner destroyed"}));
}

// The cloud buttons reach the launch's cloud component; with no service address in a headless
// run each call fails at once, and says so with its own line: a warning, but an error where the
// player's data is not saved.
TEST(TestPage, CloudButtonsCallTheCloudComponent) {
    PageRun run = RunPage(
        std::string(kOpenPage) +
            "2 click ClientGetTitleData\n2.5 click SetUserData\n3 click GetUserData\n3.5 click "
            "GetingPlayFabIdForUser\n",
        5);
    ASSERT_EQ(run.result.exitCode, 0) << run.result.err;
    std::vector<std::string> lines;
    for (const Json& l : run.report["log"]) {
        std::string text = l["text"];
        for (const char* line :
             {"Got error getting titleData:", "Got error setting user data Ancestor to Arthur",
              "Got error retrieving user data:", "id A"})
            if (text == line) lines.push_back(l["level"].get<std::string>() + " " + text);
    }
    EXPECT_EQ(lines, (std::vector<std::string>{
                         "warning Got error getting titleData:",
                         "error Got error setting user data Ancestor to Arthur",
                         "warning Got error retrieving user data:", "warning id A"}));
}

// The push self-test's button runs the push manager's self-test; the permission was never
// granted in this run, so the device has no push token and nothing is posted.
TEST(TestPage, ThePushTestButtonRunsTheSelfTest) {
    PageRun run = RunPage(std::string(kOpenPage) + "2 click Test_notifiaction\n", 3);
    ASSERT_EQ(run.result.exitCode, 0) << run.result.err;
    EXPECT_EQ(run.report["push"]["statusLine"], "ERROR: Device is not registered.");
}

// The buttons need the configuration component, which only the launch creates.
TEST(TestPage, WithoutTheLaunchAButtonWarnsAndDoesNothing) {
    TempDir dir;
    CommandResult r = RunFlickgoal("sim --scene-name TestMyAds --seconds 2 --script " +
                                   dir.Write("s.txt", "1 click lcpage\n").string());
    ASSERT_EQ(r.exitCode, 0) << r.err;
    EXPECT_NE(r.out.find("warning TestMyAds.lcpage: no configuration component (ZuData) is "
                         "alive; open the page from a launched game"),
              std::string::npos)
        << r.out;
    EXPECT_EQ(r.out.find("show add"), std::string::npos);
}

struct Opening {
    const char* name;
    std::string script;
    bool online;
    double openedAt;  // when the page's scene loads
    bool held;        // the request waited for the launch
};

class OpeningThePage : public ::testing::TestWithParam<Opening> {};

// F2 and the script verb open the page at the end of their frame once the launch has left the
// loading scene; pressed during the launch (here the menu promotion waits for the player),
// the page opens after the launch's first level load instead of being replaced by it.
TEST_P(OpeningThePage, OpensOnceTheLaunchHasLeftTheLoadingScene) {
    const Opening& o = GetParam();
    PageRun run = RunPage(o.script, 4, kDelays, {}, o.online);
    ASSERT_EQ(run.result.exitCode, 0) << run.result.err;
    EXPECT_EQ(run.report["scene"]["name"], "TestMyAds");
    double loaded = -1;
    bool held = false;
    for (const Json& l : run.report["log"]) {
        if (l["text"] == "scene load 9 TestMyAds") loaded = l["time"].get<double>();
        if (l["text"] == "scene TestMyAds opens once the launch has left the loading scene")
            held = true;
    }
    EXPECT_NEAR(loaded, o.openedAt, 0.01);
    EXPECT_EQ(held, o.held);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, OpeningThePage,
    ::testing::Values(
        Opening{"F2AfterTheLaunch", "1 key F2\n", false, 1.0, false},
        Opening{"VerbAfterTheLaunch", "1 scene TestMyAds\n", false, 1.0, false},
        Opening{"F2InTheFirstFrame",
                "0 key F2\n" + std::string(kAnswerDialogs) + "1 click PromotionClose\n", true,
                1.0 + 2.0 / 60, true},
        Opening{"VerbDuringThePromotion",
                std::string(kAnswerDialogs) + "0.5 scene TestMyAds\n1 click PromotionClose\n", true,
                1.0 + 2.0 / 60, true}),
    [](const ::testing::TestParamInfo<Opening>& p) { return std::string(p.param.name); });

struct SceneByName {
    std::string args;  // after "sim --seconds 0.1"
    int exitCode;
    std::string shown;  // the report's scene, or the start of the error
};

class SceneNameOption : public ::testing::TestWithParam<SceneByName> {};

TEST_P(SceneNameOption, StartsAtTheNamedSceneOrNamesTheKnownOnes) {
    const SceneByName& c = GetParam();
    TempDir dir;
    std::string report = (dir.path() / "r.json").string();
    CommandResult r = RunFlickgoal("sim --seconds 0.1 --report " + report + " " + c.args);
    ASSERT_EQ(r.exitCode, c.exitCode) << r.err;
    if (c.exitCode == 0) {
        Json scene = Json::parse(ReadFile(report))["scene"];
        EXPECT_EQ(
            scene["name"].get<std::string>() + " " + std::to_string(scene["index"].get<int>()),
            c.shown);
    } else {
        EXPECT_EQ(r.err.substr(0, c.shown.size()), c.shown) << r.err;
    }
}

const std::string kKnown =
    "(the build order has loading, level01, level02, level03, level04, level05, level06, "
    "level07, level08, TestMyAds)\n";

INSTANTIATE_TEST_SUITE_P(
    Cases, SceneNameOption,
    ::testing::Values(SceneByName{"--scene-name TestMyAds", 0, "TestMyAds 9"},
                      SceneByName{"--scene-name level03", 0, "level03 3"},
                      SceneByName{
                          "--scene-name testmyads", 2,
                          "flickgoal sim: --scene-name: no scene named 'testmyads' " + kKnown},
                      SceneByName{"--scene 1 --scene-name level01", 2,
                                  "flickgoal sim: --scene excludes --scene-name"}));

// The page follows the levels in the build order but is not one of them.
TEST(TestPage, TheLevelAfterTheLastIsTheFirstNotThePage) {
    TempDir dir;
    std::string report = (dir.path() / "r.json").string();
    CommandResult r =
        RunFlickgoal("sim --scene-name level08 --seconds 1 --report " + report + " --script " +
                     dir.Write("s.txt", "0.5 call InGameUi.onNextButtonPress\n").string());
    ASSERT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(Json::parse(ReadFile(report))["scene"]["name"], "level01");
}

TEST(TestPage, AScriptNamesOnlyScenesOfTheBuildOrder) {
    TempDir dir;
    CommandResult r =
        RunFlickgoal("sim --script " + dir.Write("s.txt", "1 scene Options\n").string());
    EXPECT_EQ(r.exitCode, 2);
    EXPECT_EQ(r.err, "flickgoal sim: " + (dir.path() / "s.txt").string() +
                         ":1: no scene named 'Options' " + kKnown);
}

}  // namespace
}  // namespace fg::test
