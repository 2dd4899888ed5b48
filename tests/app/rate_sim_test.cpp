// The rate prompt in `flickgoal sim`: opened, tapped and closed by a script over level 1, and
// what the report says came of it: the store link, the mails, the "rated" preference, the
// panel's state and the log lines of the sends, with and without a mailbox.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <nlohmann/json.hpp>

#include "tests/servers/smtp_server.h"
#include "tests/support/command.h"
#include "tests/support/headless.h"

namespace fg::test {
namespace {

using Json = nlohmann::ordered_json;

constexpr const char* kMailbox = "feedback@flickgoal.test";
constexpr const char* kPassword = "s3cret-sim-feedback";
constexpr const char* kNoMailbox =
    "mail not sent: no mailbox configured (settings mail.mailbox and mail.smtpHost)";
const std::string kStore = "market://details?id=com.flickgoal.game";

struct Mail {
    std::string subject, body;
    bool operator==(const Mail&) const = default;
};

struct RateRun {
    const char* what;
    const char* script;  // after "0.5 call RateManager.OpenRate"; the last tap by 2 s
    bool mailbox;        // against the loopback server; otherwise none configured
    std::vector<std::string> links;
    std::vector<Mail> mails;
    const char* panel;  // "hidden", "open" or "stars hidden"
    const char* rated;  // the preference at the end; empty: never written
};

std::string Rated(const std::string& stars, const char* how) {
    return std::string(how) + " \n Rated stars : " + stars;
}
Mail Review(const std::string& count, const std::string& body) {
    return {"Flick Goal Review : " + count, body};
}

// The settings file: a mailbox on the server at `port` with an owner-only password file, or
// the shipped defaults (no mailbox).
std::string SettingsFile(const TempDir& dir, int port, const std::string& caBundle) {
    if (port == 0) return dir.Write("settings.json", "{}").string();
    std::string password = dir.Write("password", std::string(kPassword) + "\n").string();
    ::chmod(password.c_str(), 0600);
    Json mail{{"mailbox", kMailbox},  {"smtpHost", "127.0.0.1"}, {"smtpPort", port},
              {"caBundle", caBundle}, {"timeLimit", 2},          {"passwordFile", password}};
    return dir.Write("settings.json", Json{{"mail", mail}}.dump()).string();
}

std::vector<std::string> Texts(const Json& report, const std::string& kind,
                               const std::string& member) {
    std::vector<std::string> found;
    for (const Json& o : report["outputs"])
        if (o["kind"] == kind) found.push_back(o[member]);
    return found;
}

std::size_t LogCount(const Json& report, const std::string& level, const std::string& text) {
    std::size_t n = 0;
    for (const Json& line : report["log"]) n += line["level"] == level && line["text"] == text;
    return n;
}

bool Shown(const Json& report, const std::string& name) {
    for (const Json& o : report["objects"])
        if (o["name"] == name) return o["active"];
    ADD_FAILURE() << "no object " << name << " in the report";
    return false;
}

std::string PanelState(const Json& report) {
    if (!Shown(report, "RatePanel")) return "hidden";
    return Shown(report, "Stars") ? "open" : "stars hidden";
}

TEST(RateSim, ScriptedTapsOnTheRatePromptGiveTheLinksMailsAndLogLines) {
    const std::vector<RateRun> runs{
        {"three stars, submit: only close is left",
         "0.7 click Star3\n0.9 click Submit\n",
         false,
         {},
         {},
         "stars hidden",
         ""},
        {"three stars, submit, close: mailed as skipped",
         "0.7 click Star3\n0.9 click Submit\n1.1 click Close\n",
         true,
         {},
         {Review("3", Rated("3", "Skipped"))},
         "hidden",
         ""},
        {"five stars, submit: the store page, rated, mailed",
         "0.7 click Star5\n0.9 click Submit\n",
         true,
         {kStore},
         {Review("5", Rated("5", "No Issues"))},
         "hidden",
         "true"},
        {"four stars by call, submit by call",
         "0.7 call RateManager.RateCount(3)\n0.9 call RateManager.OnSubmitRate\n",
         false,
         {kStore},
         {Review("4", Rated("4", "No Issues"))},
         "hidden",
         "true"},
        {"opened and closed without a star: no mail",
         "0.9 click Close\n",
         false,
         {},
         {},
         "hidden",
         ""},
        {"four stars, close by call: mailed as skipped",
         "0.7 click Star4\n0.9 call RateManager.CloseRate\n",
         false,
         {},
         {Review("4", Rated("4", "Skipped"))},
         "hidden",
         ""},
        {"star 4 then star 2, close: the count follows the last star",
         "0.7 click Star4\n0.9 click Star2\n1.1 click Close\n",
         false,
         {},
         {Review("2", Rated("2", "Skipped"))},
         "hidden",
         ""},
        // The subject reads the count when the mail goes, a second after the submit: by then
        // star 2 of the reopened panel (its stars hidden since the submit) has changed it. A rated
        // game mails no skipped rating.
        {"rated, reopened, star 2, close: one mail, sent with the newer count",
         "0.7 click Star5\n0.9 click Submit\n1.2 call RateManager.OpenRate\n1.4 call "
         "RateManager.RateCount(1)\n"
         "1.6 click Close\n",
         true,
         {kStore},
         {Review("2", Rated("5", "No Issues"))},
         "hidden",
         "true"},
    };
    TestCertificates certs;
    SmtpTestServer server(certs, {"trusted", kMailbox, kPassword});
    std::size_t received = 0;
    for (const RateRun& run : runs) {
        SCOPED_TRACE(run.what);
        TempDir dir;
        std::string report = (dir.path() / "report.json").string();
        std::string script =
            dir.Write("rate.txt", std::string("0.5 call RateManager.OpenRate\n") + run.script)
                .string();
        std::string settings =
            SettingsFile(dir, run.mailbox ? server.port() : 0, certs.file("ca.crt").string());
        CommandResult r = RunFlickgoal("sim --scene 1 --seconds 5 --script " + script +
                                       " --settings " + settings + " --report " + report);
        ASSERT_EQ(r.exitCode, 0) << r.err;
        Json out = Json::parse(ReadFile(report));

        EXPECT_EQ(Texts(out, "link", "value"), run.links);
        EXPECT_EQ(PanelState(out), run.panel);
        EXPECT_EQ(out["prefs"].value("rated", ""), run.rated);
        std::size_t wanted = run.mails.size();
        if (run.mailbox) {
            std::vector<Mail> handed;
            for (const Json& o : out["outputs"])
                if (o["kind"] == "mail") {
                    EXPECT_EQ(o["recipient"], kMailbox);
                    handed.push_back({o["subject"], o["body"]});
                }
            EXPECT_EQ(handed, run.mails);
            std::vector<ReceivedMail> mails = server.Mails();
            ASSERT_EQ(mails.size(), received + wanted);
            for (std::size_t i = 0; i < wanted; ++i) {
                const ReceivedMail& m = mails[received + i];
                EXPECT_EQ(Header(m, "Subject"), run.mails[i].subject);
                std::string body = run.mails[i].body;
                body.replace(body.find('\n'), 1, "\r\n");
                EXPECT_EQ(Body(m), body + "\r\n");
            }
            received = mails.size();
        } else {
            EXPECT_TRUE(Texts(out, "mail", "body").empty());
        }
        EXPECT_EQ(LogCount(out, "info", "success"), run.mailbox ? wanted : 0);
        EXPECT_EQ(LogCount(out, "error", kNoMailbox), run.mailbox ? 0 : wanted);
        EXPECT_EQ(r.out.find(kPassword), std::string::npos);
        EXPECT_EQ(ReadFile(report).find(kPassword), std::string::npos);
    }
}

}  // namespace
}  // namespace fg::test
