// The cloud service in `flickgoal sim` against its stand-in on 127.0.0.1
// (tests/servers/playfab_test_server.py): the login at start, the title data into the
// configuration record with its mends, the player-data and account operations, the failures,
// and, in a live session, title data and game data racing.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <nlohmann/json.hpp>
#include <string>
#include <thread>
#include <vector>

#include "app/session.h"
#include "config/PlayFabManager.h"
#include "config/ZuRecord.h"
#include "tests/servers/http_server.h"
#include "tests/servers/playfab_server.h"
#include "tests/support/command.h"

namespace fg::test {
namespace {

using Json = nlohmann::ordered_json;
constexpr const char* kTitle = "F1C60";

struct CloudRun {
    Json report;
    std::vector<std::string> log;  // texts, in order
    bool Logged(const std::string& text) const {
        return std::find(log.begin(), log.end(), text) != log.end();
    }
    std::string After(const std::string& text) const {  // the line after `text`
        auto it = std::find(log.begin(), log.end(), text);
        return it == log.end() || it + 1 == log.end() ? "" : *(it + 1);
    }
    int Warnings() const {
        int n = 0;
        for (const Json& l : report["log"]) n += l["level"] == "warning";
        return n;
    }
    // The level of the first line that starts with `start`; empty when there is none.
    std::string LevelOf(const std::string& start) const {
        for (const Json& l : report["log"])
            if (l["text"].get<std::string>().starts_with(start)) return l["level"];
        return "";
    }
    bool Requested(const std::string& url) const {
        for (const Json& o : report["outputs"])
            if (o["kind"] == "request" && o["url"] == url) return true;
        return false;
    }
};

// Runs of the shipped game whose cloud service is the stand-in, at the address with `modes`.
class Cloud {
public:
    Cloud() : mServer(mCerts, kTitle) {}
    PlayFabTestServer& server() { return mServer; }
    const TestCertificates& certs() const { return mCerts; }
    // Changes the settings of the runs that follow, after the stand-in's are set.
    void Adjust(std::function<void(Json& settings)> adjust) { mAdjust = std::move(adjust); }

    // `script` calls the operations; the title data is "titledata-case" unless modes say.
    CloudRun Start(const std::string& script, const std::string& modes = "titledata-case",
                   double seconds = 4, bool withService = true) {
        Json settings =
            Json::parse(ReadFile(std::string(FG_SOURCE_DIR) + "/settings/default.json"));
        settings["http"] = {{"caBundle", mCerts.file("ca.crt").string()},
                            {"connectTimeout", 1},
                            {"totalTimeout", 1.5}};
        if (withService) settings["playfab"] = {{"apiUrl", mServer.apiUrl(modes)}};
        if (mAdjust) mAdjust(settings);
        std::string report = (mDir.path() / "r.json").string();
        CommandResult result =
            RunFlickgoal("sim --seconds " + std::to_string(seconds) + " --settings " +
                         mDir.Write("settings.json", settings.dump()).string() + " --script " +
                         mDir.Write("script.txt", script).string() + " --report " + report);
        EXPECT_EQ(result.exitCode, 0) << result.err;
        CloudRun run;
        if (result.exitCode != 0) return run;
        run.report = Json::parse(ReadFile(report));
        for (const Json& l : run.report["log"]) run.log.push_back(l["text"]);
        return run;
    }

private:
    TestCertificates mCerts;
    TempDir mDir;
    PlayFabTestServer mServer;
    std::function<void(Json&)> mAdjust;
};

constexpr const char* kTitleData = "1 call PlayFabManager.ClientGetTitleData\n";
constexpr const char* kPicture = "https://127.0.0.1:1/promo/picture.png";

TEST(Cloud, TheTitleDataFillsTheRecordInItsOrderWithItsMends) {
    struct Case {
        const char* what;
        Json data;
        Json config;  // the record fields after it
        bool picture;
        int warnings;  // beyond those of a run without title data
    } cases[] = {
        {"the rate prompt's flag and run",
         {{"NeedRate", "yes_3"}},
         {{"NeedRate", "yes"}, {"RateAtNum", 3}},
         false,
         0},
        {"no external ad: the package id alone",
         {{"showexternalad", "no_com.studio.next"}, {"externalimage", kPicture}},
         {{"needExternalAd", "no"}, {"MenuAdUrl", "com.studio.next"}, {"MenuAdImage", "promo.png"}},
         false,
         0},
        {"a package id with its own _ is cut there",
         {{"showexternalad", "yes_com_studio_x"}, {"externalimage", kPicture}},
         {{"needExternalAd", "yes"}, {"MenuAdUrl", "com"}, {"MenuAdImage", kPicture}},
         true,
         0},
        {"every key of the table",
         {{"needMenuAd", "no"},
          {"showexternalad2", "com.b"},
          {"downloadgame", "yes"},
          {"forceOpen", "yes"},
          {"adddelay", "2.5"},
          {"AddDelay_lf", "3"},
          {"AddDelay_ls", "4"},
          {"AddtoAddDelay", "45"},
          {"externalwelcome", "hi"},
          {"isinSale", "no"},
          {"showads", "no"},
          {"NeedRate", "no_7_9"},
          {"infomsg", "ignored"},
          {"other", "x"}},
         {{"NeedMenuAd", "no"},
          {"MenuAd2Url", "com.b"},
          {"GameToDownload", "yes"},
          {"forceOpen", "yes"},
          {"AddDelay", 2.5},
          {"AddDelay_lf", 3.0},
          {"AddDelay_ls", 4.0},
          {"MAddDelay", 45.0},
          {"externalwelcome", "hi"},
          {"isinSale", "no"},
          {"showads", "no"},
          {"NeedRate", "no"},
          {"RateAtNum", 7},
          {"infomsg", "Score from the penalty spot in our next game."}},
         false,
         0},
        {"no needMenuAd: the game data's stays",
         {{"showads", "no"}},
         {{"NeedMenuAd", "yes"}, {"showads", "no"}},
         false,
         0},
        {"a NeedRate without _ sets its flag only",
         {{"NeedRate", "no"}, {"showads", "no"}},
         {{"NeedRate", "no"}, {"RateAtNum", 2}, {"showads", "no"}},
         false,
         1},
        {"a run that is not a number",
         {{"NeedRate", "yes_x"}},
         {{"NeedRate", "yes"}, {"RateAtNum", 2}},
         false,
         1},
        {"a showexternalad without _ sets its flag only",
         {{"showexternalad", "no"}},
         {{"needExternalAd", "no"}, {"MenuAdUrl", "com.flickgoal.penalty"}},
         false,
         1},
        {"a delay that is not a number",
         {{"adddelay", "soon"}, {"AddDelay_lf", "5"}},
         {{"AddDelay", 1.0}, {"AddDelay_lf", 5.0}},
         false,
         1},
        {"yes without externalimage fetches nothing",
         {{"showexternalad", "yes_com.a"}},
         {{"needExternalAd", "yes"}, {"MenuAdUrl", "com.a"}, {"MenuAdImage", "promo.png"}},
         false,
         1},
    };
    Cloud cloud;
    int baseline = cloud.Start("").Warnings();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        cloud.server().ServeTitleData("case", c.data);
        CloudRun run = cloud.Start(kTitleData);
        for (auto& [field, value] : c.config.items())
            EXPECT_EQ(run.report["config"][field], value) << field;
        std::string url = run.report["config"]["MenuAdUrl"];
        EXPECT_TRUE(run.Logged(
            url + " got data: " + run.report["config"]["needExternalAd"].get<std::string>() +
            " :: " + url));
        EXPECT_EQ(run.Requested(kPicture), c.picture);
        // The picture's failed fetch warns once too.
        EXPECT_EQ(run.Warnings() - baseline, c.warnings + (c.picture ? 1 : 0));
    }
}

TEST(Cloud, ARunWithoutTitleDataKeepsTheRecordAndStillStartsTheAds) {
    Cloud cloud;
    CloudRun before = cloud.Start("");
    CloudRun run = cloud.Start(kTitleData, "titledata-absent");
    EXPECT_EQ(run.report["config"], before.report["config"]);
    EXPECT_TRUE(run.Logged("com.flickgoal.penalty got data: false :: com.flickgoal.penalty"));
    // StartIntilizeAds once more: a second first-run step 6 s after the result.
    auto count = [](const CloudRun& r, const std::string& text) {
        return std::count(r.log.begin(), r.log.end(), text);
    };
    CloudRun later = cloud.Start(kTitleData, "titledata-absent", 9);
    CloudRun plain = cloud.Start("", "titledata-absent", 9);
    EXPECT_EQ(count(later, "Afterload"), count(plain, "Afterload") + 1);
}

TEST(Cloud, TheLoginAndTheOperationsSendWhatTheServiceChecks) {
    Cloud cloud;
    CloudRun run = cloud.Start(
        "1 call PlayFabManager.SetUserData\n2 call PlayFabManager.GetUserData\n"
        "3 call PlayFabManager.GetingPlayFabIdForUser\n",
        "");
    std::string device = run.report["prefs"]["deviceUniqueIdentifier"];
    EXPECT_EQ(device.size(), 32u);
    auto requests = cloud.server().requests();
    ASSERT_EQ(requests.size(), 4u);
    EXPECT_EQ(requests[0]["api"], "LoginWithCustomID");
    EXPECT_EQ(
        requests[0]["body"],
        (nlohmann::json{{"TitleId", kTitle}, {"CustomId", "a" + device}, {"CreateAccount", true}}));
    std::string ticket;
    for (std::size_t i = 1; i < requests.size(); ++i) {
        EXPECT_FALSE(requests[i]["ticket"].get<std::string>().empty());
        if (i == 1) ticket = requests[i]["ticket"];
        EXPECT_EQ(requests[i]["ticket"], ticket);
    }
    EXPECT_EQ(requests[1]["body"],
              (nlohmann::json{{"Data", {{"Ancestor", "Arthur"}, {"Successor", "Fred"}}},
                              {"Permission", "Public"}}));
    // The player-data read and the account look-up name the signed-in player: by the id its
    // login gave, and by no one at all (a custom-id account has no user name).
    std::string id = ticket.substr(0, ticket.find('-'));
    EXPECT_EQ(requests[2]["body"], (nlohmann::json{{"PlayFabId", id}}));
    EXPECT_EQ(requests[3]["body"], nlohmann::json::object());
    for (const char* line :
         {"Successfully updated user data ", "Got user data:", "Ancestor: Arthur"})
        EXPECT_TRUE(run.Logged(line)) << line;
    EXPECT_TRUE(run.Logged("id " + id));
}

// Against the stand-in that holds every request to the service's published models
// (tests/data/published/playfab_client.json) and answers as they allow: without optional
// members, or with members no model names.
TEST(Cloud, RequestsFitThePublishedModelsAndRepliesAreReadByThem) {
    struct Case {
        const char* modes;
        std::vector<std::string> lines;  // logged, in this order
    } cases[] = {
        {"published", {"Successfully updated user data ", "Ancestor: Arthur", "id P"}},
        {"published/extra", {"Successfully updated user data ", "Ancestor: Arthur", "id P"}},
        {"published/drop-PlayFabId",
         {"Successfully updated user data ", "Ancestor: Arthur", "id "}},
        {"published/drop-Value", {"Successfully updated user data ", "Ancestor: ", "id P"}},
        {"published/drop-Data", {"Successfully updated user data ", "No Ancestor", "id P"}},
        {"published/drop-AccountInfo",
         {"Successfully updated user data ", "Ancestor: Arthur", "id "}},
    };
    const std::string script =
        "1 call PlayFabManager.SetUserData\n2 call PlayFabManager.GetUserData\n"
        "3 call PlayFabManager.GetingPlayFabIdForUser\n";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.modes);
        Cloud cloud;
        CloudRun run = cloud.Start(script, c.modes);
        auto requests = cloud.server().requests();
        ASSERT_EQ(requests.size(), 4u);
        for (const nlohmann::json& r : requests)
            EXPECT_EQ(r["problems"], nlohmann::json::array()) << r.dump();
        std::string id = requests[1]["ticket"].get<std::string>();
        id = id.substr(0, id.find('-'));
        std::vector<std::string> seen;
        for (const std::string& line : run.log)
            for (std::string wanted : c.lines) {
                if (wanted == "id P") wanted = "id " + id;
                if (line == wanted) seen.push_back(line == "id " + id ? "id P" : line);
            }
        EXPECT_EQ(seen, c.lines);
    }
}

TEST(Cloud, AnAccountUserNameTheDeploymentSetsIsLookedUp) {
    Cloud cloud;
    cloud.Adjust([](Json& s) { s["playfab"]["userName"] = "someone"; });
    CloudRun run = cloud.Start("1 call PlayFabManager.GetingPlayFabIdForUser\n", "");
    auto requests = cloud.server().requests();
    ASSERT_EQ(requests.size(), 2u);
    EXPECT_EQ(requests[1]["body"], (nlohmann::json{{"Username", "someone"}}));
    EXPECT_TRUE(run.Logged("id A"));  // no account of that name
}

TEST(Cloud, FailuresAreLoggedWithTheirReportAndChangeNothing) {
    struct Case {
        const char* modes;
        const char* report;  // the start of the title-data error's report
        const char* userData;
        const char* account;
    } cases[] = {
        {"refuse-login", "/Client/GetTitleData: no player is logged in (NotLoggedIn)",
         "Got error retrieving user data:", "id A"},
        {"badticket", "/Client/GetTitleData: no player is logged in (NotLoggedIn)",
         "Got error retrieving user data:", "id A"},
        {"LoginWithCustomID.slow-3", "/Client/GetTitleData: no player is logged in (NotLoggedIn)",
         "", ""},
        {"GetTitleData.garbage", "the reply:1:1: not valid JSON", "", ""},
        // One byte that is no text: quoted as U+FFFD, and the report is still written.
        {"GetTitleData.reply-ff",
         "the reply:1:1: not valid JSON: syntax error while parsing value - invalid literal; last "
         "read: '\xEF\xBF\xBD'",
         "", ""},
        {"GetTitleData.error",
         "Invalid input parameters (InvalidParams 1000, HTTP 400 BadRequest); Keys: The Keys field "
         "is not valid., Too many keys.",
         "", ""},
        {"GetTitleData.slow-3", "POST https://127.0.0.1:", "", ""},
        {"GetTitleData.wrongtype", "\"Data\" is not an object (UnreadableReply, HTTP 200)", "", ""},
    };
    Cloud cloud;
    cloud.server().ServeTitleData("case", {{"showads", "no"}, {"NeedRate", "no_9"}});
    cloud.server().ServeReply(
        "ff", ReadFile(std::string(FG_SOURCE_DIR) + "/fuzz/regressions/playfab_reply/"
                                                    "ff_byte_title_data_reply.json"));
    CloudRun before = cloud.Start("");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.modes);
        CloudRun run = cloud.Start(std::string(kTitleData) +
                                       "2.5 call PlayFabManager.GetUserData\n"
                                       "2.5 call PlayFabManager.GetingPlayFabIdForUser\n",
                                   std::string(c.modes) + "/titledata-case", 5);
        EXPECT_EQ(run.report["config"], before.report["config"]);
        std::string report = run.After("Got error getting titleData:");
        EXPECT_NE(report.find(c.report), std::string::npos) << report;
        EXPECT_EQ(run.LevelOf("Got error getting titleData:"), "warning");
        EXPECT_EQ(run.LevelOf(report), "warning");
        EXPECT_TRUE(!*c.userData || run.Logged(c.userData)) << c.userData;
        EXPECT_TRUE(!*c.account || run.Logged(c.account)) << c.account;
        EXPECT_FALSE(run.Logged("Ancestor: Arthur"));
    }
    for (const nlohmann::json& r : cloud.server().requests())
        EXPECT_EQ(r["ticket"].get<std::string>().find('\n'), std::string::npos);
}

// The login's failure is said when it happens, with its cause, not only as "not logged in" at
// the next call; the game plays on without the cloud, so the line is a warning.
TEST(Cloud, AFailedLoginSaysWhyWhenItHappens) {
    TestCertificates otherCa;
    struct Case {
        const char* what;
        const char* modes;
        std::function<void(Json&)> adjust;
        const char* cause;  // in the login's line
    } cases[] = {
        {"the service refuses", "refuse-login", nullptr,
         "User not found (AccountNotFound 1001, HTTP 400 BadRequest)"},
        {"nothing listens", "",
         [](Json& s) {
             s["playfab"]["apiUrl"] = "https://127.0.0.1:" + std::to_string(ClosedPort());
         },
         "(ConnectionError)"},
        {"the service is silent", "LoginWithCustomID.slow-3", nullptr, "(ConnectionError)"},
        {"a certificate of another authority", "",
         [&otherCa](Json& s) { s["http"]["caBundle"] = otherCa.file("ca.crt").string(); },
         "(ConnectionError)"},
        {"a reply that is not the service's", "LoginWithCustomID.garbage", nullptr,
         "not valid JSON: syntax error while parsing value - invalid literal; last read: '<' "
         "(UnreadableReply, HTTP 200)"},
    };
    constexpr const char* kLine = "PlayFabManager: the login failed: ";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Cloud cloud;
        cloud.Adjust(c.adjust);
        CloudRun run =
            cloud.Start(std::string("2.5 call PlayFabManager.ClientGetTitleData\n"), c.modes, 3.5);
        auto line = std::find_if(run.log.begin(), run.log.end(),
                                 [&](const std::string& t) { return t.starts_with(kLine); });
        ASSERT_NE(line, run.log.end());
        EXPECT_NE(line->find(c.cause), std::string::npos) << *line;
        EXPECT_EQ(run.LevelOf(kLine), "warning");
        EXPECT_EQ(std::count_if(run.log.begin(), run.log.end(),
                                [&](const std::string& t) { return t.starts_with(kLine); }),
                  1);
        // Said before the next call finds no session.
        auto next = std::find(run.log.begin(), run.log.end(), "Got error getting titleData:");
        EXPECT_LT(line, next);
    }
}

// A session the service declares dead gets one fresh login and one more try of the call; a
// second failure is reported as any failure, and there is never a third login.
TEST(Cloud, ADeadSessionLogsInOnceMoreAndTriesTheCallOnceMore) {
    struct Case {
        const char* modes;
        std::vector<std::string> apis;  // the requests, in order
        std::string report;             // empty: the title data arrived
    } cases[] = {
        {"dead-1100",
         {"LoginWithCustomID", "GetTitleData", "LoginWithCustomID", "GetTitleData"},
         ""},
        {"dead-1153",
         {"LoginWithCustomID", "GetTitleData", "LoginWithCustomID", "GetTitleData"},
         ""},
        {"dead-1074",
         {"LoginWithCustomID", "GetTitleData", "LoginWithCustomID", "GetTitleData"},
         ""},
        {"alldead-1100",
         {"LoginWithCustomID", "GetTitleData", "LoginWithCustomID", "GetTitleData"},
         "the session is dead (InvalidSessionTicket 1100, HTTP 401 Unauthorized)"},
        {"dead-1000",
         {"LoginWithCustomID", "GetTitleData"},
         "the session is dead (InvalidParams 1000, HTTP 400 BadRequest)"},
        {"dead-1100/LoginWithCustomID.refuse-login",
         {"LoginWithCustomID"},
         "/Client/GetTitleData: no player is logged in (NotLoggedIn)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.modes);
        Cloud cloud;
        cloud.server().ServeTitleData("case", {{"showads", "no"}});
        CloudRun run = cloud.Start(kTitleData, std::string(c.modes) + "/titledata-case", 4);
        std::vector<std::string> apis;
        for (const nlohmann::json& r : cloud.server().requests()) apis.push_back(r["api"]);
        EXPECT_EQ(apis, c.apis);
        // "yes" is the game data's; the title data says "no".
        EXPECT_EQ(run.report["config"]["showads"], c.report.empty() ? "no" : "yes");
        EXPECT_EQ(run.After("Got error getting titleData:"), c.report);
    }
}

TEST(Cloud, AHeadlessRunWithoutAnAddressSendsNothingAndFailsQuietly) {
    Cloud cloud;
    CloudRun run = cloud.Start(kTitleData, "", 3, false);
    EXPECT_EQ(run.After("Got error getting titleData:"),
              "/Client/GetTitleData: no API address is set (playfab.apiUrl) (NoApiAddress)");
    EXPECT_FALSE(run.Requested(cloud.server().apiUrl() + "/Client/LoginWithCustomID"));
    EXPECT_TRUE(cloud.server().requests().empty());
    // Offline by the deployment's choice: nothing failed at the login.
    EXPECT_EQ(run.LevelOf("PlayFabManager: the login failed"), "");
}

TEST(Cloud, TheSameRunGivesTheSameReportWhateverTheServersSpeed) {
    Cloud cloud;
    cloud.server().ServeTitleData("case", {{"NeedRate", "yes_5"}});
    CloudRun fast = cloud.Start(kTitleData);
    CloudRun slow = cloud.Start(kTitleData, "slow-0.5/titledata-case");
    EXPECT_EQ(fast.report["log"], slow.report["log"]);
    EXPECT_EQ(fast.report["config"]["RateAtNum"], 5);
}

// A live session (the window's delivery): replies are handed over as they arrive, so the
// slower source writes last and wins the fields both write.
TEST(Cloud, TitleDataAndGameDataRacingWhicheverArrivesLastWinsFieldByField) {
    TestCertificates certs;
    TempDir files;
    files.Write("game.json", R"({"data": [{"mkey": "AddDelay_lc", "mvalues": "5"},
                                          {"mkey": "showads", "mvalues": "gamedata"}]})");
    HttpsTestServer documents(certs, files.path());
    PlayFabTestServer cloud(certs, kTitle);
    cloud.ServeTitleData("race", {{"adddelay", "2"}, {"isinSale", "titledata"}});
    struct Case {
        const char* gamePath;
        const char* titleModes;
        float addDelay;
    } cases[] = {{"/slow/1.5/game.json", "titledata-race", 5},
                 {"/files/game.json", "GetTitleData.slow-1.5/titledata-race", 2}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.gamePath);
        SessionOptions options = ShippedSessionOptions();
        options.headlessClock = false;
        options.settings.game.gameDataUrl = documents.url(c.gamePath);
        options.settings.http.caBundle = certs.file("ca.crt").string();
        options.settings.playfab.apiUrl = cloud.apiUrl(c.titleModes);
        Session session(options);
        session.Launch();
        auto runUntil = [&session](auto done) {
            auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
            while (!done() && std::chrono::steady_clock::now() < deadline) {
                session.Frame(1.0 / 60, {});
                std::this_thread::sleep_for(std::chrono::milliseconds(5));
            }
        };
        runUntil([] { return PlayFabManager::IsNetAvailable; });
        ASSERT_TRUE(PlayFabManager::IsNetAvailable);
        session.world().FindObjectOfType<PlayFabManager>()->ClientGetTitleData();
        auto logged = [&session](const std::string& start) {
            for (const auto& line : session.log().lines())
                if (line.text.starts_with(start)) return true;
            return false;
        };
        runUntil([&] { return logged("Download Json success") && logged("false got data:"); });
        EXPECT_EQ(ZuRecord::AddDelay, c.addDelay);
        EXPECT_EQ(ZuRecord::showads, "gamedata");
        EXPECT_EQ(ZuRecord::isinSale, "titledata");
    }
}

}  // namespace
}  // namespace fg::test
