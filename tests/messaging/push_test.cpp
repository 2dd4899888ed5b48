// Push notifications in `flickgoal sim` from the loading scene: opened and received
// notifications and their status line, the install offer they hand to the install gift, the
// self-test against a real HTTPS stand-in of the service's create-notification endpoint on
// 127.0.0.1 (what is posted, its delivery 30 s later, the failure paths), and the device's ids
// and permission across launches that share one preferences file.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>

#include "messaging/LongDateTime.h"
#include "sdk/onesignal/os_values.h"
#include "sdk/onesignal/send_after.h"
#include "tests/servers/smtp_server.h"
#include "tests/support/command.h"

namespace fg::test {
namespace {

using Json = nlohmann::ordered_json;

constexpr std::int64_t kStartTime = 1767225600;  // the shipped settings' clock
// The two dialogs of the first launch: the install gift's invitation, then the permission.
constexpr const char* kAllow = "0.2 dialog yes\n0.3 dialog yes\n";
constexpr const char* kDeny = "0.2 dialog yes\n0.3 dialog no\n";
constexpr const char* kOfferTitle = "Claim the offer";
constexpr const char* kRestKey = "os-rest-key-5b1d";  // the stand-in's; a secret of the test

// The push service stand-in (tests/servers/push_test_server.py) and what it was sent.
class PushService {
public:
    PushService()
        : mProcess(
              {std::string(FG_SOURCE_DIR) + "/tests/servers/push_test_server.py", "--cert",
               mCerts.file("trusted.crt").string(), "--key", mCerts.file("trusted.key").string(),
               "--out", mOut.path().string(), "--restkey", kRestKey},
              "the push service stand-in") {}
    std::string url(const std::string& route) const {
        return "https://127.0.0.1:" + std::to_string(mProcess.port()) + "/" + route;
    }
    std::string caBundle() const { return mCerts.file("ca.crt").string(); }
    std::vector<Json> Posted() const {
        std::vector<Json> posted;
        std::ifstream in(mOut.path() / "posted.jsonl");
        for (std::string line; std::getline(in, line);) posted.push_back(Json::parse(line));
        return posted;
    }

private:
    // The certificates and the output directory stand before mProcess because its arguments are
    // built from their paths. Members are destroyed in reverse, so the process goes first and its
    // files outlast it.
    TestCertificates mCerts;
    TempDir mOut;
    ServerProcess mProcess;
};

// Launches of the shipped game that share one preferences file.
class Device {
public:
    // A copy of the shipped settings that a test may change before Run, which writes it out afresh
    // for each launch.
    Json settings = Json::parse(ReadFile(std::string(FG_SOURCE_DIR) + "/settings/default.json"));

    // Launches the game as a process of its own and waits for its report. prefs.sqlite stays in
    // mDir, so a second Run on the same Device finds what the first one stored, while settings,
    // script and report are replaced. A nonzero exit fails the test and gives an empty object
    // without reading the report.
    Json Run(const std::string& script, double seconds) {
        std::string report = (mDir.path() / "report.json").string();
        CommandResult r =
            RunFlickgoal("sim --seconds " + std::to_string(seconds) + " --settings " +
                         mDir.Write("settings.json", settings.dump()).string() + " --prefs " +
                         (mDir.path() / "prefs.sqlite").string() + " --script " +
                         mDir.Write("script.txt", script).string() + " --report " + report);
        EXPECT_EQ(r.exitCode, 0) << r.err;
        return r.exitCode == 0 ? Json::parse(ReadFile(report)) : Json::object();
    }

private:
    TempDir mDir;
};

std::vector<Json> Outputs(const Json& report, const std::string& kind,
                          const std::string& title = "") {
    // An empty title lets outputs of any title through. With a title given, an output that has
    // none counts as "" and is left out. The order of the report is kept, so index 0 is the
    // earliest match in it.
    std::vector<Json> found;
    for (const Json& o : report["outputs"])
        if (o["kind"] == kind && (title.empty() || o.value("title", "") == title))
            found.push_back(o);
    return found;
}

// Compares the whole text of a log line, so a longer line that merely contains the text does not
// count.
bool Logged(const Json& report, const std::string& text) {
    for (const Json& l : report["log"])
        if (l["text"] == text) return true;
    return false;
}

std::string Status(const Json& report) {
    return report["push"]["statusLine"];
}

// Every case gets a Device of its own, so neither an offer nor a preference from one case can
// change the next.
TEST(Push, OpenedAndReceivedNotificationsSetTheStatusLineAndHandOffersOnce) {
    const std::string offer = "com.missing.keeper_500_Keeper Hero";
    const std::string longOffer = "com.missing.keeper_500_" + std::string(3000, 'K');
    // The cases fix which part wins the status line: a pressed button over arjdownload,
    // arjdownload over arjcoins in either order of the keys, and the message text when no usable
    // data is there. The offer is a separate matter: with button=B the status names the button and
    // the dialog still comes. A number as arjdownload, cut-off JSON and an array all count as no
    // data.
    struct Case {
        std::string line;  // at 2 s
        std::string status;
        int offerDialogs;         // "Claim the offer", 0.5 s after the tap
        std::string before = "";  // script lines before it
    } cases[] = {
        {"push open Get it | {\"arjdownload\": \"" + offer + "\"}", offer, 1},
        {"push open Get it | {\"arjdownload\": \"" + offer + "\", \"arjcoins\": \"250\"}", offer,
         1},
        {"push open button=B Get it | {\"arjcoins\": \"250\", \"arjdownload\": \"" + offer + "\"}",
         "Pressed ButtonId: B", 1},
        {"push open button=B Get it", "Pressed ButtonId: B", 0},
        {"push open Get it | {\"arjdownload\": \"" + longOffer + "\"}", longOffer, 1},
        {"push open Get it | {\"arjcoins\": \"250\"}", "250", 0},
        {"push open Just news", "Notification opened with text: Just news", 0},
        {"push open Get it | {\"arjdownload\": 500}", "Notification opened with text: Get it", 0},
        {"push open Get it | {\"arjdownload\": \"" + offer, "Notification opened with text: Get it",
         0},
        {"push open Get it | [\"" + offer + "\"]", "Notification opened with text: Get it", 0},
        {"push receive Hello | {\"arjdownload\": \"" + offer + "\"}",
         "Notification received with text: Hello", 0},
        // In level 1 the install gift is gone; the push handlers are not.
        {"push open Get it | {\"arjdownload\": \"" + offer + "\"}", offer, 0,
         "1 click PromotionClose\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        Device device;
        // The tap comes at 2 s and the run ends at 3 s, which leaves room for a dialog 0.5 s after
        // the tap.
        Json report = device.Run(std::string(kAllow) + c.before + "2 " + c.line + "\n", 3);
        EXPECT_EQ(Status(report), c.status);
        auto dialogs = Outputs(report, "dialog", kOfferTitle);
        // The script leaves this dialog unanswered, so it gives one output. An answered dialog
        // gives two, as the permission prompt does in the last test.
        ASSERT_EQ(int(dialogs.size()), c.offerDialogs);
        if (c.offerDialogs) {
            EXPECT_NEAR(dialogs[0]["time"].get<double>(), 2.5, 0.05);
        }
    }
}

TEST(Push, AReceivedNotificationShowsAndLogsItsData) {
    Device device;
    Json report = device.Run(std::string(kAllow) +
                                 "2 push receive Hello there | {\"arjcoins\": \"50\", \"n\": 3}\n"
                                 "2.5 push receive Plain\n",
                             3);
    auto pushes = Outputs(report, "push");
    // Both notifications are shown, the one without data too; the lines below check the first
    // one's title and text.
    ASSERT_EQ(pushes.size(), 2u);
    EXPECT_EQ(pushes[0]["title"], "Flick Goal");
    EXPECT_EQ(pushes[0]["body"], "Hello there");
    // The data is logged as compact JSON with its keys in the order sent, and 3 stays a number.
    // The last line comes from the notification that carried no data.
    for (const char* line :
         {"[HandleNotificationReceived] Hello there", "displayType: Notification",
          "[HandleNotificationReceived] message Hello there, additionalData: "
          "{\"arjcoins\":\"50\",\"n\":3}",
          "[HandleNotificationReceived] Additional Data == null"})
        EXPECT_TRUE(Logged(report, line)) << line;
}

// A body or data that is not UTF-8, or that the reader's message would cut inside a character,
// is quoted as data: the run ends and its report is written (and parses, strictly). The inputs
// are the fuzz targets' regression inputs.
TEST(Push, ABodyOrDataThatIsNotTextIsQuotedAsData) {
    auto saved = [](const std::string& name) {
        return ReadFile(std::string(FG_SOURCE_DIR) + "/fuzz/regressions/" + name);
    };
    const std::string fffd = "\xEF\xBF\xBD";
    struct Case {
        std::string what, line;
        std::string logged;
    } cases[] = {
        {"a Latin-1 body", saved("script/latin1_push_body.txt"),
         "[HandleNotificationReceived] caf" + fffd + " au lait"},
        {"data whose reader stops inside a two-byte character",
         "1 push receive Hi | " + saved("push_data/cuts_two_byte_character.json") + "\n",
         "OneSignal: the notification's additional data is dropped: not valid JSON: "
         "[json.exception.parse_error.101] parse error at line 1, column 1: syntax error while "
         "parsing value - invalid literal; last read: '\xD2\xA5'"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Device device;
        Json report = device.Run(kAllow + c.line, 2);
        if (report.empty()) continue;  // the run failed, as Run says
        EXPECT_TRUE(Logged(report, c.logged)) << report["log"].dump(1);
    }
}

// Data from outside of any shape or size arrives without a crash; what cannot be read is
// dropped with the reason.
TEST(Push, AdditionalDataIsReadOrDroppedWithItsReason) {
    // Long, but far below the limit of 65536 bytes, so it has to be read; the case with 70000
    // characters lies beyond it. In the same way 40 nested arrays pass the limit of 32 levels.
    const std::string bigOffer = "com.x_1_" + std::string(3000, 'N');
    struct Case {
        std::string text;
        bool read;
        std::string fault;  // the start of it
    } cases[] = {
        {"{\"arjdownload\": \"" + bigOffer + "\"}", true, ""},
        {"{\"a\": [1, 2.5, true, null, {\"b\": \"c\"}], \"n\": 1e308}", true, ""},
        {"{}", true, ""},
        {"[1]", false, "not a JSON object but array"},
        {"\"text\"", false, "not a JSON object but string"},
        {"{\"a\": ", false, "not valid JSON"},
        {"", false, "not valid JSON"},
        {std::string(40, '[') + std::string(40, ']'), false, "nested deeper than 32 levels"},
        {"{\"a\": \"" + std::string(70000, 'x') + "\"}", false, "larger than 65536 bytes"},
    };
    for (const Case& c : cases) {
        // Cut to 60 characters so that a failure does not print the case of 70000.
        SCOPED_TRACE(c.text.substr(0, 60));
        ReadAdditionalData read = ParseAdditionalData(c.text);
        EXPECT_EQ(read.data.has_value(), c.read);
        EXPECT_TRUE(read.fault.starts_with(c.fault)) << read.fault;
        if (read.data) {
            // Writes the data, reads it back and writes it again. The two written texts are
            // compared, not the input, whose spacing may differ from what ToJsonText writes.
            std::string text = ToJsonText(*read.data);
            EXPECT_EQ(ToJsonText(*FromJsonText(text)), text);
        }
    }
}

// The self-test's send_after is the long universal pattern of en-US with its zone; the service
// reads a time without a zone as UTC-11:00, 11 hours later than meant.
TEST(Push, SendAfterIsTheLongUniversalPatternOfEnUsWithItsZone) {
    constexpr std::int64_t kElevenHours = 11 * 3600;
    struct Case {
        std::int64_t unix;
        std::string text;
    } cases[] = {
        {1798037110, "Wednesday, December 23, 2026 2:45:10 PM"},
        {951825600, "Tuesday, February 29, 2000 12:00:00 PM"},
        {0, "Thursday, January 1, 1970 12:00:00 AM"},
        {253402300799, "Friday, December 31, 9999 11:59:59 PM"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(UniversalLongDateTime(c.unix), c.text);
        EXPECT_EQ(UniversalLongDateTimeWithZone(c.unix), c.text + " UTC+00:00");
        EXPECT_EQ(ParseSendAfter(c.text + " UTC+00:00"), c.unix) << c.text;
        EXPECT_EQ(ParseSendAfter(c.text), c.unix + kElevenHours) << c.text;
    }
    // The service's documented forms, all the same moment.
    for (const char* form :
         {"2015-09-24 14:00:00 GMT-0700", "2015-09-24 21:00:00 UTC", "2015-09-24T21:00:00Z",
          "2015-09-24T14:00:00-07:00", "Thursday, September 24, 2015 2:00:00 PM UTC-07:00",
          "Thursday, September 24, 2015 9:00:00 PM GMT"})
        EXPECT_EQ(ParseSendAfter(form), 1443128400) << form;
    for (const char* bad :
         {"Monday, December 23, 2026 2:45:10 PM", "Tuesday, February 30, 2027 1:00:00 AM",
          "Wednesday, December 23, 2026 13:45:10 PM", "Wednesday, December 23, 2026 2:45:10",
          "Wednesday, December 23, 2026 2:45:10 PM UTC+15:00",
          "Wednesday, December 23, 2026 2:45:10 PM PST", "2026-12-23 14:45:10 UTC junk",
          "2026-02-30 10:00:00Z", ""})
        EXPECT_FALSE(ParseSendAfter(bad)) << bad;
}

TEST(Push, TheSelfTestPostsToThisDeviceAndItArrivesThirtySecondsLater) {
    PushService service;
    const std::string script = std::string(kAllow) + "1 call OneSignalManager.manualNotification\n";
    auto run = [&](double seconds) {
        Device device;
        device.settings["http"] = {{"caBundle", service.caBundle()}};
        device.settings["push"] = {{"apiUrl", service.url("ok")}};
        return device.Run(script, seconds);
    };
    Json posting = run(29);
    auto posted = service.Posted();
    ASSERT_EQ(posted.size(), 1u);
    EXPECT_EQ(posted[0]["path"], "/ok/notifications");
    EXPECT_EQ(posted[0]["content_type"], "application/json");
    Json body = Json::parse(posted[0]["body"].get<std::string>());
    const std::string userId = posting["prefs"]["OneSignalUserId"];
    EXPECT_EQ(body, Json::parse(R"({"app_id": "4f3b2a91-6c8d-4e27-b5a0-9d1e7c3f6b28",
        "contents": {"en": "Test Message"}, "include_player_ids": [")" +
                                userId + R"("], "send_after": ")" +
                                UniversalLongDateTimeWithZone(kStartTime + 1 + 30) + "\"}"));
    EXPECT_EQ(body["send_after"], "Thursday, January 1, 2026 12:00:31 AM UTC+00:00");
    EXPECT_EQ(Status(posting),
              "Notification posted successful! Delayed by about 30 secounds to give you time to "
              "press the home button to see a notification vs an in-app alert.\n"
              R"({"id":"b98881cc-1e94-4366-bbd9-db8f3429292b","recipients":1})");
    EXPECT_TRUE(Outputs(posting, "push").empty());

    Json delivered = run(33);
    auto pushes = Outputs(delivered, "push");
    ASSERT_EQ(pushes.size(), 1u);
    EXPECT_EQ(pushes[0]["body"], "Test Message");
    EXPECT_NEAR(pushes[0]["time"].get<double>(), 31.0, 0.05);
    EXPECT_EQ(Status(delivered), "Notification received with text: Test Message");
}

// A run that ends before the self-test's POST has been answered waits for it: the service has
// it, and the log says the quit waited.
TEST(Push, AQuitWithTheSelfTestsPostInFlightWaitsForIt) {
    PushService service;
    Device device;
    device.settings["http"] = {{"caBundle", service.caBundle()}};
    device.settings["push"] = {{"apiUrl", service.url("ok")}};
    // The result of a POST at 1 s is due 0.1 s later, after the run's end.
    Json report =
        device.Run(std::string(kAllow) + "1 call OneSignalManager.manualNotification\n", 1.05);
    EXPECT_EQ(service.Posted().size(), 1u);
    std::vector<std::string> tail;
    for (const Json& line : report["log"]) tail.push_back(line["text"]);
    ASSERT_GE(tail.size(), 2u);
    tail.erase(tail.begin(), tail.end() - 2);
    EXPECT_EQ(tail,
              (std::vector<std::string>{"quitting with 1 POST in flight: waiting up to 30 s for it",
                                        "done waiting at quit: 1 POST answered"}));
}

TEST(Push, AFailedPostOrADeviceWithoutATokenOnlySetsTheStatusLine) {
    PushService service;
    struct Case {
        std::string route;  // empty: no address configured
        const char* permission;
        std::string status;  // "...": the start of it
        std::size_t posted;
    } cases[] = {
        {"https://127.0.0.1:" + std::to_string(ClosedPort()), kAllow,
         "Notification failed to post:\n{\"error\":\"POST https://127.0.0.1:...", 0},
        {"rejected", kAllow,
         "Notification failed to post:\n{\"errors\":[\"All included players are not subscribed\"]}",
         1},
        {"missing", kAllow, "Notification failed to post:\n{}", 1},
        {"", kAllow,
         "Notification failed to post:\n{\"error\":\"no address of the push service is "
         "configured (setting push.apiUrl)\"}",
         0},
        {"ok", kDeny, "ERROR: Device is not registered.", 0},
    };
    // All cases share one service whose list keeps growing, so each is judged by how many posts it
    // added.
    std::size_t before = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.route);
        Device device;
        device.settings["http"] = {{"caBundle", service.caBundle()}};
        if (!c.route.empty())
            device.settings["push"] = {
                {"apiUrl", c.route.starts_with("https") ? c.route : service.url(c.route)}};
        Json report = device.Run(
            std::string(c.permission) + "1 call OneSignalManager.manualNotification\n", 33);
        // The three dots are cut off before comparing. The port and the rest of the error text
        // vary, so just the start can be fixed.
        if (c.status.ends_with("..."))
            EXPECT_TRUE(Status(report).starts_with(c.status.substr(0, c.status.size() - 3)))
                << Status(report);
        else
            EXPECT_EQ(Status(report), c.status);
        EXPECT_EQ(service.Posted().size() - before, c.posted);
        before = service.Posted().size();
        // The run lasts 33 s, past the 31 s at which a successful post is delivered, so an empty
        // list means that nothing was scheduled.
        EXPECT_TRUE(Outputs(report, "push").empty());
    }
}

// The self-test against the stand-in that holds each post to a published model of the service
// (tests/data/published/onesignal_notification.json) and answers as that model's replies do.
TEST(Push, TheSelfTestFitsThePublishedModelsAndReadsTheirReplies) {
    PushService service;
    struct Case {
        const char* targeting;
        const char* route;    // published-VERSION-REPLY
        bool key;             // the deployment has the REST key
        const char* problem;  // the first the model found; empty: none
        bool created;         // the service made it, and it arrives here 30 s later
    } cases[] = {
        {"playerIds", "published-1.4.0-example", false, "", true},
        {"playerIds", "published-1.4.0-minimal", false, "", true},
        {"playerIds", "published-1.4.0-extra", false, "", true},
        {"playerIds", "published-1.4.0-invalid", false, "", true},
        {"playerIds", "published-1.4.0-emptyid", false, "", false},
        {"playerIds", "published-1.4.0-noid", false, "", false},
        {"playerIds", "published-1.4.0-unsubscribed", false, "", false},
        {"playerIds", "published-5.12.0-example", true,
         "include_player_ids is not a member of the 5.12.0 model", false},
        {"subscriptionIds", "published-5.12.0-example", true, "", true},
        {"subscriptionIds", "published-5.12.0-emptyid", true, "", false},
        {"subscriptionIds", "published-5.12.0-example", false,
         "the targeting needs the REST key (Authorization: Bearer)", false},
        {"subscriptionIds", "published-1.4.0-example", true,
         "include_subscription_ids is not a member of the 1.4.0 model", false},
    };
    std::size_t before = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.targeting) + " " + c.route + (c.key ? " key" : ""));
        Device device;
        TempDir secrets;
        device.settings["http"] = {{"caBundle", service.caBundle()}};
        device.settings["push"] = {{"apiUrl", service.url(c.route)}, {"targeting", c.targeting}};
        if (c.key) {
            auto file = secrets.Write("rest.key", std::string(kRestKey) + "\n");
            std::filesystem::permissions(
                file, std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
            device.settings["push"]["restKeyFile"] = file.string();
        }
        Json report =
            device.Run(std::string(kAllow) + "1 call OneSignalManager.manualNotification\n", 33);
        auto posted = service.Posted();
        ASSERT_EQ(posted.size(), before + 1);
        const Json& post = posted.back();
        before = posted.size();
        std::string problem = post["problems"].empty() ? "" : post["problems"][0];
        EXPECT_EQ(problem, c.problem);
        EXPECT_EQ(post["authorization"], c.key);
        if (*c.problem == '\0') {  // read as the service reads it: 30 s after the tap
            EXPECT_EQ(post["deliver_at"], kStartTime + 1 + 30);
        }
        // Posted, then delivered: the status line ends as the arrival's.
        EXPECT_EQ(Status(report).starts_with(c.created ? "Notification received with text: "
                                                       : "Notification failed to post:\n"),
                  true)
            << Status(report);
        EXPECT_EQ(Outputs(report, "push").size(), c.created ? 1u : 0u);
        EXPECT_EQ(report.dump().find(kRestKey), std::string::npos);
    }
}

TEST(Push, TheUserIdIsKeptAndThePermissionAskedOnlyOnTheFirstRun) {
    Device device;
    Json first = device.Run(kDeny, 1);
    // No script at all: a permission dialog here would show up in the report, and nobody would
    // answer it.
    Json second = device.Run("", 1);
    const char* prompt = "\"Flick Goal\" Would Like to Send You Notifications";
    EXPECT_EQ(Outputs(first, "dialog", prompt).size(), 2u);  // shown, answered
    EXPECT_TRUE(Outputs(second, "dialog", prompt).empty());
    const std::string userId = first["prefs"]["OneSignalUserId"];
    EXPECT_EQ(userId.size(), 36u);
    EXPECT_EQ(second["prefs"]["OneSignalUserId"], userId);
    EXPECT_TRUE(Logged(second, "pushState.subscriptionStatus.userId : " + userId));
    // The refusal of the first run still holds in the second, which was given no answer of its
    // own.
    EXPECT_TRUE(Logged(second, "pushState.subscriptionStatus.subscribed : False"));
    EXPECT_TRUE(Logged(first, "stateChanges.to.status: Denied"));

    Device other;  // a new install of a headless run with the same seed: the same id again
    EXPECT_EQ(other.Run("", 1)["prefs"]["OneSignalUserId"], userId);
}

}  // namespace
}  // namespace fg::test
