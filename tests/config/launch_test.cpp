// The launch in `flickgoal sim` from build index 0 against a real HTTPS server on 127.0.0.1:
// what the log, the configuration record, the preferences and the outputs say for good,
// failing and broken documents and pictures, and that level 1 is always reached in bounded time.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <regex>
#include <sstream>

#include "tests/servers/http_server.h"
#include "tests/support/command.h"

namespace fg::test {
namespace {

using Json = nlohmann::ordered_json;

std::string Row(const std::string& key, const std::string& value) {
    return R"({"mkey": ")" + key + R"(", "mvalues": )" + value + "}";
}
std::string Document(const std::vector<std::string>& rows) {
    std::string text = R"({"data": [)";
    for (std::size_t i = 0; i < rows.size(); ++i) text += (i ? ", " : "") + rows[i];
    return text + "]}";
}

// A PNG header claiming a size, with nothing decodable after it.
std::string PngHeader(std::uint32_t w, std::uint32_t h) {
    std::string png = "\x89PNG\r\n\x1a\n";
    png += std::string("\0\0\0\x0dIHDR", 8);
    for (std::uint32_t v : {w, h})
        for (int shift = 24; shift >= 0; shift -= 8) png += char((v >> shift) & 0xff);
    png += std::string("\x08\x06\0\0\0", 5) + std::string("\0\0\0\0", 4);
    return png;
}

// A server with the documents of a test, and launches that read them.
class Launch {
public:
    Launch() {
        mServer = std::make_unique<HttpsTestServer>(mCerts, mRoot.path());
        mRoot.Write("promo.png", ReadFile(std::string(FG_SOURCE_DIR) + "/documents/promo.png"));
        mRoot.Write("notpicture.png", "<html>not a picture</html>");
        mRoot.Write("huge.png", PngHeader(20000, 20000));
        mRoot.Write("common.json",
                    Document({Row("showexternalad", R"("com.studio.common")"),
                              Row("showexternalad2", R"("com.studio.second")"),
                              Row("externalimage", '"' + Url("/files/promo.png") + '"'),
                              Row("addtitle", R"("COMMON TITLE")")}));
    }
    std::string Url(const std::string& path) const { return mServer->url(path); }
    void Serve(const std::string& name, const std::string& text) { mRoot.Write(name, text); }
    // inflate_bomb.png (255 kB inflating to 256 MiB) and long_chunk.png (a 1.17 GB chunk).
    void ServePictureBombs() {
        CommandResult made = RunShell("python3 " + std::string(FG_SOURCE_DIR) +
                                      "/tools/picture_bombs.py " + mRoot.path().string());
        ASSERT_EQ(made.exitCode, 0) << made.err;
    }
    std::vector<std::string> installed;  // the apps the launches count as installed
    // The next launch is a first one again: no preferences kept.
    void ForgetPrefs() { std::filesystem::remove(mRun.path() / "prefs.sqlite"); }

    struct Run {
        CommandResult result;
        Json report;
        bool Logged(const std::string& text) const {
            for (const Json& l : report["log"])
                if (l["text"] == text) return true;
            return false;
        }
        bool LoggedStarting(const std::string& start) const {
            for (const Json& l : report["log"])
                if (l["text"].get<std::string>().starts_with(start)) return true;
            return false;
        }
        // The level of the first line that starts with `start`; empty when there is none.
        std::string LevelOf(const std::string& start) const {
            for (const Json& l : report["log"])
                if (l["text"].get<std::string>().starts_with(start)) return l["level"];
            return "";
        }
        const Json& Object(const std::string& name) const {
            for (const Json& o : report["objects"])
                if (o["name"] == name) return o;
            static const Json none;
            return none;
        }
    };
    // A launch of `seconds` whose per-game (and common) document is at `gamePath` of the server.
    Run Start(const std::string& gamePath, double seconds = 8, const std::string& script = "",
              const std::string& commonPath = "/files/common.json") {
        Json settings =
            Json::parse(ReadFile(std::string(FG_SOURCE_DIR) + "/settings/default.json"));
        settings["gameDataUrl"] = gamePath.starts_with("https") ? gamePath : Url(gamePath);
        settings["commonDataUrl"] = Url(commonPath);
        settings["installedApps"] = installed;
        settings["http"] = {{"caBundle", mCerts.file("ca.crt").string()},
                            {"connectTimeout", 1},
                            {"totalTimeout", 1.5}};
        std::string report = (mRun.path() / "r.json").string();
        std::string args = "sim --seconds " + std::to_string(seconds) + " --settings " +
                           mRun.Write("settings.json", settings.dump()).string() + " --prefs " +
                           (mRun.path() / "prefs.sqlite").string() + " --report " + report;
        if (!script.empty()) args += " --script " + mRun.Write("script.txt", script).string();
        Run run{RunFlickgoal(args), {}};
        EXPECT_EQ(run.result.exitCode, 0) << run.result.err;
        if (run.result.exitCode == 0) run.report = Json::parse(ReadFile(report));
        return run;
    }

private:
    TestCertificates mCerts;
    TempDir mRoot, mRun;  // mRun keeps the preferences across the launches of one test
    std::unique_ptr<HttpsTestServer> mServer;
};

constexpr const char* kAdsStarted = "----- Reward video Availablity event available=True";

TEST(Launch, FailedPerGameRequestsGoToLevelOneOnTheDefaultsWithoutAds) {
    Launch launch;
    launch.Serve("big.json", std::string(2 << 20, ' '));
    for (std::string path :
         {"https://127.0.0.1:" + std::to_string(ClosedPort()) + "/game.json",
          std::string("/slow/5/common.json"), std::string("/endless"), std::string("/loop"),
          std::string("/garbage"), std::string("/files/big.json")}) {
        SCOPED_TRACE(path);
        auto run = launch.Start(path);
        EXPECT_EQ(run.report["scene"]["index"], 1);
        EXPECT_EQ(run.LevelOf("Download Error: GET "), "warning");
        EXPECT_TRUE(run.Logged("Using stale data version: "));
        EXPECT_TRUE(run.Logged("##  w ---- Menu Ad False"));
        EXPECT_FALSE(run.Logged(kAdsStarted));
        EXPECT_FALSE(run.Logged("Afterload"));  // no first-run step in an offline run
        EXPECT_EQ(run.report["config"]["showads"], "false");
        // Only the ids made at the first launch: the device's (for the login), the push SDK's,
        // and the reminder series' flag.
        for (auto& [key, value] : run.report["prefs"].items())
            EXPECT_TRUE(key.starts_with("OneSignal") || key == "deviceUniqueIdentifier" ||
                        key == "notificationDone")
                << key;
    }
}

TEST(Launch, ADocumentIsAppliedRowByRowWhateverItsStatus) {
    Launch launch;
    launch.Serve("game.json", Document({Row("showads", R"("no")"), Row("showads", R"("yes")"),
                                        Row("NeedMenuAd", R"("yes")"), Row("AddDelay_lc", "3"),
                                        Row("AddDelay", "9"), Row("Ratenum", R"("4")"),
                                        Row("AddtoAddDelay", "45"), Row("needMenuAd", "true"),
                                        Row("unknown", R"({"a": 1})")}));
    for (std::string path : {"/files/game.json", "/status/500/game.json"}) {
        SCOPED_TRACE(path);
        auto run = launch.Start(path);
        const Json& c = run.report["config"];
        EXPECT_EQ(c["showads"], "yes");
        EXPECT_EQ(c["NeedMenuAd"], "True");  // not "yes": straight to level 1
        EXPECT_EQ(c["AddDelay"], 3);
        EXPECT_EQ(c["RateAtNum"], 4);
        EXPECT_EQ(c["MAddDelay"], 45);
        EXPECT_TRUE(run.Logged("Download Json success"));
        EXPECT_TRUE(run.LoggedStarting("Data: {\"data\": [{\"mkey\": \"showads\""));
        EXPECT_TRUE(run.Logged("AddtoAddDelay  == 45"));
        EXPECT_TRUE(run.Logged("needMenuAd  == True"));
        EXPECT_TRUE(run.Logged("unknown  == {\"a\":1}"));
        EXPECT_TRUE(run.Logged("---------------------------"));
        EXPECT_EQ(run.report["scene"]["index"], 1);
        EXPECT_TRUE(run.Logged(kAdsStarted));
        EXPECT_TRUE(run.Logged("Afterload"));
    }
}

// A fault stops the rows where it is; the rows before it stay, and the launch goes on.
TEST(Launch, ABrokenDocumentKeepsTheRowsBeforeTheFaultAndSaysWhere) {
    struct Case {
        std::string document;
        std::string error;
        bool firstRowApplied;
    } cases[] = {
        {"not json at all", "JsonReader: per-game document: the document:1:2: not valid JSON",
         false},
        {R"({"data": {"mkey": "showads"}})",
         "JsonReader: per-game document: the document's first element is not an array of rows",
         false},
        {"[]", "JsonReader: per-game document: the document's first element is not an array",
         false},
        {Document({Row("showads", R"("yes")"), R"({"mkey": "isinSale"})", Row("NeedRate", "1")}),
         "JsonReader: per-game document: row 2 has no \"mvalues\"; the rows after it are not "
         "applied",
         true},
        {Document({Row("showads", R"("yes")"), Row("Ratenum", R"("four")"), Row("NeedRate", "1")}),
         "JsonReader: per-game document, row 2 (\"Ratenum\"): \"four\" is not an integer; the "
         "rows after it are not applied",
         true},
        {Document(
             {Row("showads", R"("yes")"), Row("AddDelay_lf", R"("1,5")"), Row("NeedRate", "1")}),
         "JsonReader: per-game document, row 2 (\"AddDelay_lf\"): \"1,5\" is not a number; the "
         "rows after it are not applied",
         true},
    };
    Launch launch;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.document);
        launch.Serve("game.json", c.document);
        auto run = launch.Start("/files/game.json");
        EXPECT_EQ(run.LevelOf(c.error), "warning") << run.report["log"].dump(1);
        EXPECT_EQ(run.report["config"]["showads"], c.firstRowApplied ? "yes" : "false");
        EXPECT_EQ(run.report["config"]["NeedRate"], "no");
        EXPECT_EQ(run.report["scene"]["index"], 1);
        EXPECT_TRUE(run.Logged(kAdsStarted));
    }
}

TEST(Launch, TheMenuPromotionShowsTheCommonTitleAndItsPicture) {
    Launch launch;
    launch.Serve(
        "game.json",
        Document({Row("needMenuAd", R"("yes")"), Row("showexternalad", R"("null")"),
                  Row("infomsg", R"("Play it now")"), Row("addtitle", R"("GAME TITLE")")}));
    auto run = launch.Start("/files/game.json", 3);
    EXPECT_EQ(run.report["scene"]["index"], 0);  // the panel waits for the player
    EXPECT_TRUE(run.Logged("Download Json success null"));
    EXPECT_TRUE(run.Logged("showexternalad  == com.studio.common"));
    EXPECT_TRUE(run.Logged("Download Json success  " + launch.Url("/files/promo.png")));
    EXPECT_TRUE(run.Logged("-----"));  // no picture yet
    EXPECT_TRUE(run.Logged("start data " + launch.Url("/files/promo.png")));
    EXPECT_TRUE(run.Logged("##  w ---- Menu Ad True"));
    EXPECT_EQ(run.report["config"]["MenuAdUrl"], "com.studio.common");
    EXPECT_EQ(run.report["config"]["MenuAd_Image"], "picture 640x360");
    EXPECT_EQ(run.Object("PromotionPanel")["active"], true);
    EXPECT_EQ(run.Object("Logo")["active"], false);
    EXPECT_EQ(run.Object("PromotionTitle")["text"], "COMMON TITLE");
    EXPECT_EQ(run.Object("PromotionInfo")["text"], "Play it now");
    EXPECT_TRUE(run.Logged(kAdsStarted));  // before the picture arrived
}

TEST(Launch, ThePromotionsControlsLeadToLevelOneAndTheStorePages) {
    struct Case {
        std::string forceOpen, control;
        std::vector<std::string> installed;
        std::string link;  // the store page opened, or none
    } cases[] = {
        {"no", "PromotionOpen", {"com.studio.own"}, "market://details?id=com.studio.own"},
        {"no", "PromotionClose", {}, ""},
        {"Yes", "PromotionClose", {}, ""},
        {"yes", "PromotionClose", {}, "market://details?id=com.studio.own"},
        {"yes", "PromotionClose", {"com.studio.own"}, "market://details?id=com.studio.two"},
        {"yes", "PromotionClose", {"com.studio.own", "com.studio.two"}, ""},
    };
    Launch launch;
    // The promotion waits behind the launch's dialogs (the gift's, and the push permission's
    // on the first launch only) until they are answered.
    std::string answers = "0.5 dialog no\n1 dialog yes\n";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.forceOpen + " " + c.control);
        launch.Serve(
            "game.json",
            Document({Row("needMenuAd", R"("yes")"), Row("showexternalad", R"("com.studio.own")"),
                      Row("externalimage", '"' + launch.Url("/files/promo.png") + '"'),
                      Row("showexternalad2", R"("com.studio.two")"),
                      Row("forceOpen", '"' + c.forceOpen + '"')}));
        launch.installed = c.installed;
        auto run = launch.Start("/files/game.json", 4, answers + "2 click " + c.control + "\n");
        answers = "0.5 dialog no\n";
        EXPECT_FALSE(run.Logged("showexternalad  == com.studio.common"));  // common not applied
        EXPECT_EQ(run.report["scene"]["index"], 1);
        std::vector<std::string> links;
        for (const Json& o : run.report["outputs"])
            if (o["kind"] == "link") links.push_back(o["value"]);
        EXPECT_EQ(links,
                  c.link.empty() ? std::vector<std::string>{} : std::vector<std::string>{c.link});
    }
}

TEST(Launch, PicturesThatCannotBeHadShowThePlaceholder) {
    struct Case {
        std::string path, warning;
    } cases[] = {
        {"/files/notpicture.png", "LoadImageData: not a PNG or JPEG picture"},
        {"/files/huge.png",
         "LoadImageData: a picture of 20000 x 20000 pixels is over the limit of 4096 x 4096"},
        {"/size/9000000", "LoadImageData: GET "},
        {"/files/missing.png", "LoadImageData: not a PNG or JPEG picture"},  // a 404 page
        {"/files/inflate_bomb.png",
         "LoadImageData: the PNG's pixel data inflates to more than the 18 bytes its 2 x 2 "
         "pixels take"},
        {"/files/long_chunk.png",
         "LoadImageData: the PNG chunk at byte 33 needs 1170000004 bytes for its data and CRC, "
         "but only 67 follow its header"},
    };
    Launch launch;
    launch.ServePictureBombs();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        launch.Serve("game.json", Document({Row("needMenuAd", R"("yes")"),
                                            Row("showexternalad", R"("com.studio.own")"),
                                            Row("externalimage", '"' + launch.Url(c.path) + '"')}));
        auto run = launch.Start("/files/game.json", 4);
        EXPECT_EQ(run.LevelOf(c.warning), "warning") << run.report["log"].dump(1);
        EXPECT_EQ(run.report["config"]["MenuAd_Image"], "placeholder");
        EXPECT_EQ(run.Object("PromotionPanel")["active"], true);
    }
}

// Documents and pictures may hold any bytes, and the log quotes them: in the report as valid
// UTF-8 (U+FFFD for what is not), on standard output one line of the log a line, and the report
// is written. The inputs are the fuzz targets' regression inputs.
TEST(Launch, BytesThatAreNotTextOrBreakALineAreQuotedAsData) {
    const std::string fffd = "\xEF\xBF\xBD";
    auto saved = [](const std::string& name) {
        return ReadFile(std::string(FG_SOURCE_DIR) + "/fuzz/regressions/" + name);
    };
    Launch launch;
    launch.Serve("ff.json", saved("game_data/ff_byte_game_document.json"));
    launch.Serve("ff_common.json", saved("game_data/ff_byte_common_document.json"));
    launch.Serve("high.png", saved("picture/chunk_type_byte_above_7f.png"));
    launch.Serve("line_feed.png", saved("picture/chunk_type_line_feed.png"));
    auto promoting = [&](const std::string& picture) {
        return Document({Row("needMenuAd", R"("yes")"),
                         Row("showexternalad", R"("com.studio.own")"),
                         Row("externalimage", '"' + launch.Url("/files/" + picture) + '"')});
    };
    struct Case {
        std::string what, gamePath, commonPath, game;
        std::vector<std::string> logged;  // the starts of lines
    } cases[] = {
        {"a game-data document of one 0xFF byte",
         "/files/ff.json",
         "/files/common.json",
         "",
         {"Data: " + fffd,
          "JsonReader: per-game document: the document:1:1: not valid JSON: syntax error while "
          "parsing value - invalid literal; last read: '" +
              fffd + "'"}},
        {"a common document of one 0xFF byte",
         "/files/game.json",
         "/files/ff_common.json",
         Document({Row("needMenuAd", R"("yes")"), Row("showexternalad", R"("null")")}),
         {"JsonReader: common document: the document:1:1: not valid JSON: syntax error while "
          "parsing value - invalid literal; last read: '" +
          fffd + "'"}},
        {"a PNG chunk type with a byte above 0x7F",
         "/files/game.json",
         "/files/common.json",
         promoting("high.png"),
         {"LoadImageData: undecodable picture: " + fffd + "abc PNG chunk not known"}},
        {"a PNG chunk type holding a line feed",
         "/files/game.json",
         "/files/common.json",
         promoting("line_feed.png"),
         {"LoadImageData: undecodable picture: \nabc PNG chunk not known"}},
    };
    const std::regex logLine(R"(\d+\.\d{3} (info|warning|error) [^\n]*)");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        if (!c.game.empty()) launch.Serve("game.json", c.game);
        auto run = launch.Start(c.gamePath, 4, "", c.commonPath);  // the report is parsed strictly
        if (run.report.is_null()) continue;                        // the run failed, as Start says
        for (const std::string& line : c.logged)
            EXPECT_TRUE(run.LoggedStarting(line)) << line << "\n" << run.report["log"].dump(1);
        std::istringstream out(run.result.out);
        int lines = 0;
        for (std::string line; std::getline(out, line); ++lines)
            EXPECT_TRUE(std::regex_match(line, logLine)) << line;
        EXPECT_EQ(lines, int(run.report["log"].size()));
    }
}

TEST(Launch, AFailedCommonRequestGoesOnToLevelOneWithThePerGameValues) {
    Launch launch;
    launch.Serve("game.json",
                 Document({Row("needMenuAd", R"("yes")"), Row("showads", R"("yes")")}));
    auto run = launch.Start("/files/game.json", 8, "", "/loop");
    EXPECT_EQ(run.LevelOf("Download Error: GET "), "warning");
    EXPECT_TRUE(run.Logged("Using stale data version: "));
    EXPECT_EQ(run.report["config"]["showads"], "yes");
    EXPECT_EQ(run.report["scene"]["index"], 1);
    EXPECT_TRUE(run.Logged(kAdsStarted));
    EXPECT_TRUE(run.Logged("Afterload"));
}

// The first-run preferences are written once per install, across launches sharing one file.
TEST(Launch, FirstRunPreferencesAreWrittenOncePerInstall) {
    struct Case {
        std::string first, second;  // isinSale of each launch; "offline" for a failed one
        Json prefs;                 // after both launches
    } cases[] = {
        {"false", "yes", {{"Mfrstinstall", "done"}, {"adsbuyed", "no"}, {"rated", "false"}}},
        {"yes", "yes", {{"adsbuyed", "no"}, {"rated", "false"}}},
        {"no", "yes", {{"Mfrstinstall", "done"}, {"adsbuyed", "yes"}, {"rated", "false"}}},
        {"offline", "no", {{"Mfrstinstall", "done"}, {"adsbuyed", "yes"}, {"rated", "false"}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.first + " then " + c.second);
        Launch launch;
        Json prefs;
        for (const std::string& sale : {c.first, c.second}) {
            launch.Serve("game.json", Document({Row("isinSale", '"' + sale + '"')}));
            std::string closed = "https://127.0.0.1:" + std::to_string(ClosedPort()) + "/game.json";
            auto run = launch.Start(sale == "offline" ? closed : "/files/game.json", 7);
            prefs = run.report["prefs"];
        }
        for (auto& [key, value] : c.prefs.items()) EXPECT_EQ(prefs[key], value) << key;
        EXPECT_EQ(prefs.contains("Mfrstinstall"), c.prefs.contains("Mfrstinstall"));
    }
}

// However slow the server, a headless launch hands every reply over at the same frame: the two
// reports differ only in the address of the per-game document.
TEST(Launch, TheSameLaunchGivesTheSameReportWhateverTheServersSpeed) {
    Launch launch;
    launch.Serve("game.json",
                 Document({Row("needMenuAd", R"("yes")"), Row("showexternalad", R"("null")")}));
    auto report = [&](const std::string& path) {
        launch.ForgetPrefs();  // both first launches: the same dialogs, the same reminders
        Json r =
            launch.Start(path, 2, "0.3 dialog no\n0.6 dialog yes\n1 click PromotionClose\n").report;
        for (Json& o : r["outputs"])
            if (o["kind"] == "request") {
                EXPECT_EQ(o["url"], launch.Url(path));
                o["url"] = "";
                break;
            }
        return r.dump();
    };
    std::string fast = report("/files/game.json");
    EXPECT_EQ(report("/slow/0.4/game.json"), fast);
}

}  // namespace
}  // namespace fg::test
