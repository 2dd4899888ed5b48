// Deployment settings: every value is checked where it enters, with the file and the key named.
#include "engine/host/settings.h"

#include <gtest/gtest.h>

#include <string>

#include "config/RecordTable.h"
#include "config/ZuData.h"
#include "tests/support/command.h"

namespace fg::test {
namespace {

// The tests hand JSON text to Settings::Parse under the name s.json, then compare either the
// members it filled or the full text of the SettingsError it threw. Keys absent from the text
// leave their members at the defaults. The optional last argument is a check for the keys under
// "record", whose values are only collected in game.record; they reach the game's static fields in
// a separate step, ApplyLaunchValues. Settings::Load does the same work from a path and reports an
// unreadable file with the same exception type.
TEST(Settings, ReadsEveryKeyAndSkipsComments) {
    Settings s = Settings::Parse(R"({"_": "note", "productName": "P", "screenWidth": 720,
        "mouseSensitivity": 2.5, "startTime": 0, "installedApps": ["a.b"]})",
                                 "s.json");
    EXPECT_EQ(s.productName, "P");
    EXPECT_EQ(s.screenWidth, 720);
    // Not in the text above, so this is the default: a file may give just some of the keys.
    EXPECT_EQ(s.screenHeight, 1920);
    EXPECT_FLOAT_EQ(s.mouseSensitivity, 2.5f);
    // Zero is the lowest start time accepted (-1 is refused in the table below), so it has to be
    // read as a value and not as "not given".
    EXPECT_EQ(s.startTime, 0);
    EXPECT_EQ(s.installedApps, (std::vector<std::string>{"a.b"}));
    // The default file is loaded with the record check on, so a misspelt or mistyped launch value
    // in it fails here too.
    EXPECT_NO_THROW(
        Settings::Load(std::string(FG_SOURCE_DIR) + "/settings/default.json", LaunchValueFault));
}

// One text that has to be refused. The message is compared whole, so rewording an error in the
// parser means changing its rows here.
struct BadSettings {
    const char* text;
    const char* message;
};

class SettingsErrors : public ::testing::TestWithParam<BadSettings> {};

TEST_P(SettingsErrors, NameTheFileAndTheKey) {
    try {
        // The check is passed for the sake of the record rows: without it a value such as a true
        // for showads would be kept and nothing thrown.
        Settings::Parse(GetParam().text, "s.json", LaunchValueFault);
        // Reached only when Parse threw nothing. FAIL() returns from the test, so the handler
        // below does not see it; an exception of another type is not caught here and fails the
        // test as well.
        FAIL() << "accepted";
    } catch (const SettingsError& e) {
        EXPECT_EQ(std::string(e.what()), GetParam().message);
    }
}

// The type is judged before the range: 2.5 is refused for screenWidth as a wrong type although it
// lies between 1 and 16384. Values are shown as parsed, not as typed, so 1e5 reads 100000.0.
// Faults of the JSON itself carry line and column instead of a key: 1:26 is the last digit of
// 1e999, and 1:28 is the closing quote of the second "platform". Keys that would hold the push or
// mail secret get a refusal of their own, which says where the secret is read from and does not
// repeat the value.
INSTANTIATE_TEST_SUITE_P(
    Cases, SettingsErrors,
    ::testing::Values(
        BadSettings{R"({"mouseSensitivity": 1e5})",
                    "s.json: setting 'mouseSensitivity' must be from 0 to 100, got 100000.0"},
        BadSettings{R"({"mouseSensitivity": -0.1})",
                    "s.json: setting 'mouseSensitivity' must be from 0 to 100, got -0.1"},
        BadSettings{R"({"screenWidth": 0})",
                    "s.json: setting 'screenWidth' must be from 1 to 16384, got 0"},
        BadSettings{R"({"screenHeight": 99999999999})",
                    "s.json: setting 'screenHeight' must be from 1 to 16384, got 99999999999"},
        BadSettings{R"({"screenWidth": 2.5})",
                    "s.json: setting 'screenWidth' has the wrong type (2.5)"},
        BadSettings{R"({"startTime": -1})",
                    "s.json: setting 'startTime' must be from 0 to 253402300799, got -1"},
        BadSettings{R"({"installedApps": [1]})",
                    "s.json: setting 'installedApps' has the wrong type ([1])"},
        BadSettings{R"({"colour": 1})", "s.json: unknown setting 'colour'"},
        BadSettings{"{\"mouseSensitivity\": 1e999}",
                    "s.json:1:26: not valid JSON: number overflow parsing '1e999'"},
        BadSettings{R"({"platform": "a", "platform": "b"})",
                    "s.json:1:28: not valid JSON: key 'platform' is given twice in one object"},
        BadSettings{"[]", "s.json: settings are a JSON object"},
        BadSettings{R"({"mail": {"smtpPort": 0}})",
                    "s.json: setting 'mail.smtpPort' must be from 1 to 65535, got 0"},
        BadSettings{R"({"mail": {"timeLimit": 0}})",
                    "s.json: setting 'mail.timeLimit' must be from 0.1 to 600, got 0"},
        BadSettings{R"({"mail": {"host": "x"}})", "s.json: unknown setting 'mail.host'"},
        BadSettings{R"({"startLegacyAdManager": "yes"})",
                    "s.json: setting 'startLegacyAdManager' has the wrong type (\"yes\")"},
        BadSettings{R"({"record": {"showads": true}})",
                    "s.json: setting 'record.showads' has the wrong type (true)"},
        BadSettings{R"({"record": {"RateAtNum": 1.5}})",
                    "s.json: setting 'record.RateAtNum' has the wrong type (1.5)"},
        BadSettings{R"({"record": {"MAddDelay": 1e7}})",
                    "s.json: setting 'record.MAddDelay' must be from -1000000 to 1000000, got "
                    "10000000.0"},
        BadSettings{R"({"record": {"MenuAdUrl": "x"}})",
                    "s.json: unknown setting 'record.MenuAdUrl'"},
        BadSettings{R"({"record": []})", "s.json: setting 'record' is an object"},
        BadSettings{R"({"record": {"RateAtNum": 3000000000}})",
                    "s.json: setting 'record.RateAtNum' must be from -2147483648 to 2147483647, "
                    "got 3000000000"},
        BadSettings{R"({"record": {"isinSale": 1}})",
                    "s.json: setting 'record.isinSale' has the wrong type (1)"},
        BadSettings{R"({"record": {"RequestRaised": false}})",
                    "s.json: unknown setting 'record.RequestRaised'"},
        // The record is judged where its key comes in the file, before the keys after it.
        BadSettings{R"({"screenWidth": 0, "record": {"showads": 2}})",
                    "s.json: setting 'record.showads' has the wrong type (2)"},
        BadSettings{R"({"http": {"maxRedirects": 21}})",
                    "s.json: setting 'http.maxRedirects' must be from 0 to 20, got 21"},
        BadSettings{R"({"http": {"proxy": "x"}})", "s.json: unknown setting 'http.proxy'"},
        BadSettings{R"({"playfab": {"apiUrl": "http://127.0.0.1:9"}})",
                    "s.json: setting 'playfab.apiUrl' must start with https://, got "
                    "\"http://127.0.0.1:9\""},
        BadSettings{R"({"playfab": {"secretKey": "x"}})",
                    "s.json: unknown setting 'playfab.secretKey'"},
        BadSettings{R"({"push": "x"})", "s.json: setting 'push' is an object"},
        BadSettings{R"({"push": {"appId": 5}})",
                    "s.json: setting 'push.appId' has the wrong type (5)"},
        BadSettings{R"({"push": {"restKey": "x"}})",
                    "s.json: setting 'push.restKey' is refused: the REST key is a secret, read "
                    "from FLICKGOAL_PUSH_REST_KEY or push.restKeyFile"},
        BadSettings{R"({"push": {"targeting": "aliases"}})",
                    "s.json: setting 'push.targeting' is \"playerIds\" or \"subscriptionIds\", "
                    "got \"aliases\""},
        BadSettings{R"({"mail": {"password": "hunter2"}})",
                    "s.json: setting 'mail.password' is refused: the password is a secret, read "
                    "from FLICKGOAL_SMTP_PASSWORD or mail.passwordFile"},
        BadSettings{R"({"mail": {"relayUrl": "http://relay.b.c/send"}})",
                    "s.json: setting 'mail.relayUrl' must start with https://, got "
                    "\"http://relay.b.c/send\""}));

// Launch values of the record replace only the fields they name, in their fields' types.
TEST(Settings, RecordValuesAndTheLegacyAdManagerSwitch) {
    // A default-built Settings has the switch off, so the true read below can only come from the
    // text.
    EXPECT_FALSE(Settings{}.startLegacyAdManager);
    Settings s = Settings::Parse(R"({"startLegacyAdManager": true, "record": {"isinSale": "yes",
        "AddDelay": -0.5, "RateAtNum": 3, "MAddDelay": 7}, "ads": {"adMobShortTestDevice": "0123456789ABCDEF"}})",
                                 "s.json", LaunchValueFault);
    EXPECT_TRUE(s.startLegacyAdManager);
    // The record's fields are static and shared by all tests in the process. Resetting first gives
    // the fields not named in the text a known value; the reset at the end keeps these launch
    // values out of later tests.
    ZuData::ResetRecord();
    // Parse leaves the static fields alone; this call writes them. It has to follow the reset,
    // which would otherwise wipe out the values just applied.
    ApplyLaunchValues(s.game.record);
    EXPECT_EQ(ZuData::isinSale, "yes");
    // Exact comparison is fine here, because -0.5 has an exact binary form and loses nothing on
    // its way to a float.
    EXPECT_EQ(ZuData::AddDelay, -0.5f);
    EXPECT_EQ(ZuData::RateAtNum, 3);
    EXPECT_EQ(ZuData::MAddDelay, 7.0f);  // a whole number for a number field
    // showads and AddDelay_lf are not named in the text, so both still hold what the reset gave
    // them.
    EXPECT_EQ(ZuData::showads, "false");
    EXPECT_EQ(ZuData::AddDelay_lf, 1.0f);
    EXPECT_EQ(s.ads.adMobShortTestDevice, "0123456789ABCDEF");
    ZuData::ResetRecord();
}

// The host reads launch values without knowing the game's fields; with no check it keeps each.
TEST(Settings, RecordValuesWithoutACheckAreKeptAsWritten) {
    // No check is passed, so names that are no field of the record and a value of an unsuitable
    // type are accepted.
    Settings s =
        Settings::Parse(R"({"record": {"anyName": [1, 2], "n": 2.5, "t": "x"}})", "s.json");
    ASSERT_EQ(s.game.record.size(), 3u);
    // Entries are found by position. These three names stand in the same order in the text and in
    // the alphabet, so the test does not settle which of the two orders the list follows.
    EXPECT_EQ(s.game.record[0].name, "anyName");
    // An array is neither a number nor a text, so only its printed form is kept, as compact JSON:
    // the space in "[1, 2]" is gone.
    EXPECT_EQ(s.game.record[0].kind, LaunchValue::Kind::Other);
    EXPECT_EQ(s.game.record[0].shown, "[1,2]");
    EXPECT_EQ(s.game.record[1].kind, LaunchValue::Kind::Number);
    EXPECT_EQ(s.game.record[1].number, 2.5);
    // The text itself, without its JSON quotes.
    EXPECT_EQ(s.game.record[2].text, "x");
}

// The defaults are read from a Settings built without any text. The port and time limit parsed
// afterwards (2525 and 5) differ from those defaults (587 and 30), so a key that was accepted but
// not stored would show.
TEST(Settings, TheMailboxAndItsServerAreReadAndSendNoMailByDefault) {
    EXPECT_EQ(Settings{}.mail.mailbox, "");
    EXPECT_EQ(Settings{}.mail.smtpPort, 587);
    EXPECT_EQ(Settings{}.mail.timeLimit, 30);
    EXPECT_EQ(Settings{}.mail.relayUrl, "");
    MailSettings m = Settings::Parse(R"({"mail": {"mailbox": "a@b.c", "smtpHost": "smtp.b.c",
        "smtpPort": 2525, "caBundle": "ca.pem", "timeLimit": 5, "passwordFile": "pw",
        "relayUrl": "https://relay.b.c/send"}})",
                                     "s.json")
                         .mail;
    EXPECT_EQ(m.mailbox, "a@b.c");
    EXPECT_EQ(m.smtpHost, "smtp.b.c");
    EXPECT_EQ(m.smtpPort, 2525);
    EXPECT_EQ(m.caBundle, "ca.pem");
    EXPECT_EQ(m.timeLimit, 5);
    // The member holds the path as written, not the password; caBundle likewise keeps its file
    // name.
    EXPECT_EQ(m.passwordFile, "pw");
    EXPECT_EQ(m.relayUrl, "https://relay.b.c/send");
}

TEST(Settings, TheWebClientsLimitsAreRead) {
    EXPECT_EQ(Settings{}.http.totalTimeout, 30);
    // One mebibyte, 1048576 bytes; the 10 read below replaces it.
    EXPECT_EQ(Settings{}.http.documentCap, 1 << 20);
    HttpSettings h = Settings::Parse(R"({"http": {"caBundle": "ca.pem", "connectTimeout": 2,
        "totalTimeout": 3, "maxRedirects": 0, "documentCap": 10, "pictureCap": 20,
        "repeatableLatency": 0}})",
                                     "s.json")
                         .http;
    EXPECT_EQ(h.caBundle, "ca.pem");
    EXPECT_EQ(h.connectTimeout, 2);
    EXPECT_EQ(h.totalTimeout, 3);
    // Zero is the low end of the range 0 to 20, and it must arrive as 0 and not fall back to a
    // default.
    EXPECT_EQ(h.maxRedirects, 0);
    EXPECT_EQ(h.documentCap, 10);
    EXPECT_EQ(h.pictureCap, 20);
    EXPECT_EQ(h.repeatableLatency, 0);
}

TEST(Settings, AMissingFileIsNamed) {
    try {
        // A missing file is an error, not a reason to go on with the defaults. As no key is
        // involved, the message holds just the path as given and the reason.
        Settings::Load("/nonexistent/settings.json");
        FAIL() << "accepted";
    } catch (const SettingsError& e) {
        EXPECT_EQ(std::string(e.what()), "/nonexistent/settings.json: cannot be read");
    }
}

}  // namespace
}  // namespace fg::test
