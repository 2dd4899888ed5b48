// The feedback mail in `flickgoal sim` against a real submission server on 127.0.0.1: a "mail"
// output only for a mail the server accepted, the error line for one it never received, and a
// run that ends with a mail in flight, or still in its second before the send, waiting for it
// before it quits.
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
constexpr const char* kPassword = "s3cret-quit-feedback";
// Five stars submitted at 0.9 s: the mail goes a second later, its result is due 2 s after that.
constexpr const char* kScript =
    "0.5 call RateManager.OpenRate\n0.7 click Star5\n0.9 click Submit\n";
constexpr const char* kQuitWait = "quitting with 1 mail in flight: waiting up to 2 s for it";

std::string SettingsFile(const TempDir& dir, int port, const std::string& caBundle,
                         mode_t passwordMode) {
    std::string password = dir.Write("password", std::string(kPassword) + "\n").string();
    ::chmod(password.c_str(), passwordMode);
    Json mail{{"mailbox", kMailbox},  {"smtpHost", "127.0.0.1"}, {"smtpPort", port},
              {"caBundle", caBundle}, {"timeLimit", 2},          {"passwordFile", password}};
    return dir.Write("settings.json", Json{{"mail", mail}}.dump()).string();
}

struct Sim {
    Json report;
    std::string out;
};

Sim RunRating(const TempDir& dir, const std::string& settings, double seconds) {
    std::string report = (dir.path() / "report.json").string();
    std::string script = dir.Write("rate.txt", kScript).string();
    CommandResult r =
        RunFlickgoal("sim --scene 1 --seconds " + std::to_string(seconds) + " --script " + script +
                     " --settings " + settings + " --report " + report);
    EXPECT_EQ(r.exitCode, 0) << r.err;
    return {Json::parse(ReadFile(report)), r.out};
}

std::vector<Json> MailOutputs(const Json& report) {
    std::vector<Json> found;
    for (const Json& o : report["outputs"])
        if (o["kind"] == "mail") found.push_back(o);
    return found;
}

// The log's texts at `level` that contain `part`.
std::vector<std::string> Lines(const Json& report, const std::string& level,
                               const std::string& part) {
    std::vector<std::string> found;
    for (const Json& line : report["log"])
        if (line["level"] == level &&
            line["text"].get<std::string>().find(part) != std::string::npos)
            found.push_back(line["text"]);
    return found;
}

TEST(MailSim, AMailOutputOnlyForAMailTheServerAcceptedAndAQuitWaitsForOneInFlight) {
    struct Case {
        const char* what;
        const char* certificate;  // the server's; empty: it offers no STARTTLS
        mode_t passwordMode;
        double seconds;       // 5: the result arrives in a frame; 3: the run quits before it
        bool received;        // the server has the mail
        const char* error;    // part of the one error line; empty: none
        const char* quitEnd;  // the wait's last line; empty: no wait at quit
    };
    const std::vector<Case> cases{
        {"accepted", "trusted", 0600, 5, true, "", ""},
        {"untrusted certificate", "stranger", 0600, 5, false, "SSL", ""},
        {"no STARTTLS", "", 0600, 5, false, "SSL", ""},
        {"refused password file", "trusted", 0640, 5, false, "chmod 600", ""},
        {"accepted after the quit began", "trusted", 0600, 3, true, "",
         "done waiting at quit: 1 mail sent"},
        {"untrusted, found after the quit began", "stranger", 0600, 3, false, "SSL",
         "done waiting at quit: 0 mails sent, 1 failed"},
        // Quitting in the second between the rating and its send sends it at once.
        {"quit before the send's second was over", "trusted", 0600, 1.5, true, "",
         "done waiting at quit: 1 mail sent"},
        {"refused password file, quit before the second was over", "trusted", 0640, 1.5, false,
         "chmod 600", ""},
    };
    TestCertificates certs;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SmtpTestServer server(certs, {c.certificate, kMailbox, kPassword});
        TempDir dir;
        std::string settings =
            SettingsFile(dir, server.port(), certs.file("ca.crt").string(), c.passwordMode);
        Sim sim = RunRating(dir, settings, c.seconds);
        const Json& report = sim.report;

        EXPECT_EQ(server.Mails().size(), c.received ? 1u : 0u);
        std::vector<Json> mails = MailOutputs(report);
        ASSERT_EQ(mails.size(), c.received ? 1u : 0u);
        bool quit = *c.quitEnd != '\0';
        if (c.received) {
            EXPECT_EQ(mails[0]["subject"], "Flick Goal Review : 5");
            EXPECT_EQ(mails[0]["recipient"], kMailbox);
            // Handed over when its result is due (the send's second plus the limit), or at the
            // quit that waited for it.
            double at = mails[0]["time"];
            EXPECT_NEAR(at, quit ? c.seconds : 4.0, 0.1);
        }
        std::vector<std::string> errors = Lines(report, "error", "");
        ASSERT_EQ(errors.size(), *c.error ? 1u : 0u);
        if (*c.error) {
            EXPECT_NE(errors[0].find(c.error), std::string::npos) << errors[0];
        }
        // "success" comes from the mail's own sequence, which a quit does not resume.
        EXPECT_EQ(Lines(report, "info", "success").size(), c.received && !quit ? 1u : 0u);
        EXPECT_EQ(Lines(report, "info", "quitting with").size(), quit ? 1u : 0u);
        if (quit) {
            EXPECT_EQ(Lines(report, "info", kQuitWait).size(), 1u);
            EXPECT_EQ(Lines(report, "info", c.quitEnd).size(), 1u);
            EXPECT_EQ(report["log"].back()["text"], c.quitEnd);
        }
        EXPECT_EQ(sim.out.find(kPassword), std::string::npos);
    }
}

// A run that quits with a mail in flight gives the same report however fast the server is.
TEST(MailSim, ARunThatQuitsWithAMailInFlightRepeatsByteForByte) {
    TestCertificates certs;
    SmtpTestServer server(certs, {"trusted", kMailbox, kPassword});
    TempDir dir;
    std::string settings = SettingsFile(dir, server.port(), certs.file("ca.crt").string(), 0600);
    Sim first = RunRating(dir, settings, 3);
    Sim second = RunRating(dir, settings, 3);
    EXPECT_EQ(first.out, second.out);
    EXPECT_EQ(first.report.dump(), second.report.dump());
    EXPECT_EQ(server.Mails().size(), 2u);
}

}  // namespace
}  // namespace fg::test
