// The cloud client's reading of replies: every reply ends in a result or an error whose report
// says what failed, whatever the server sends.
#include "sdk/playfab/playfab_reply.h"

#include <gtest/gtest.h>

#include <functional>

namespace fg::test {
namespace {

struct ReplyCase {
    const char* what;
    const char* text;
    long status;
    // Set only where no reply arrived, together with status 0; the report then repeats it,
    // followed by "(ConnectionError)".
    const char* transportError;
    const char* report;  // empty: a login result
};

// A report reads message, then error name, code and HTTP status in brackets, then the details by
// field. Parts that are missing or of the wrong type drop out: an error object of wrong types
// under status 500 gives "ServiceError (ServiceError, HTTP 500)".
TEST(PlayFabReplies, EveryReplyIsAResultOrAnErrorWithItsReport) {
    // In the raw strings \n and \r are JSON escapes, which become real control characters once
    // parsed. In a message the line break turns into a space, "no ticket", while in a session
    // ticket it makes the whole reply unreadable. An error object counts even under HTTP 200, and
    // the report then shows the code from the body, 401.
    const ReplyCase cases[] = {
        {"a login", R"({"code":200,"status":"OK","data":{"PlayFabId":"P1","SessionTicket":"T-1"}})",
         200, "", ""},
        {"the service's error object",
         R"({"code":400,"status":"BadRequest","error":"InvalidParams","errorCode":1000,
             "errorMessage":"Invalid input parameters",
             "errorDetails":{"CustomId":["too short","wrong"],"TitleId":["missing"]}})",
         400, "",
         "Invalid input parameters (InvalidParams 1000, HTTP 400 BadRequest); CustomId: too "
         "short, wrong; TitleId: missing"},
        {"an error object under status 200",
         R"({"code":401,"status":"Unauthorized","error":"NotAuthenticated","errorCode":1074,
             "errorMessage":"no\nticket"})",
         200, "", "no ticket (NotAuthenticated 1074, HTTP 401 Unauthorized)"},
        {"an error object of wrong types", R"({"error":7,"errorCode":"x","errorDetails":[1]})", 500,
         "", "ServiceError (ServiceError, HTTP 500)"},
        {"no reply", "", 0, "POST https://127.0.0.1:1/Client/X failed: Timeout was reached",
         "POST https://127.0.0.1:1/Client/X failed: Timeout was reached (ConnectionError)"},
        {"not JSON", "<html>\x01oops</html>", 200, "",
         "the reply:1:1: not valid JSON: syntax error while parsing value - invalid literal; last "
         "read: '<' (UnreadableReply, HTTP 200)"},
        {"not an object", "[1]", 200, "",
         "the reply is not a JSON object (UnreadableReply, HTTP 200)"},
        {"an error page", "<html>bad gateway</html>", 502, "",
         "the reply:1:1: not valid JSON: syntax error while parsing value - invalid literal; last "
         "read: '<' (UnreadableReply, HTTP 502)"},
        {"success without data", R"({"code":200,"status":"OK"})", 200, "",
         "the reply has no \"data\" (UnreadableReply, HTTP 200)"},
        {"a ticket of the wrong type", R"({"code":200,"data":{"PlayFabId":"P","SessionTicket":5}})",
         200, "", "\"SessionTicket\" is not a text (UnreadableReply, HTTP 200)"},
        {"a ticket that would add a header line",
         R"({"code":200,"data":{"PlayFabId":"P","SessionTicket":"T\r\nX-Evil: 1"}})", 200, "",
         "the session ticket is not one line of printable characters (UnreadableReply, HTTP 200)"},
    };
    for (const ReplyCase& c : cases) {
        SCOPED_TRACE(c.what);
        auto decoded = DecodeLogin({c.text, c.status, c.transportError});
        if (*c.report == '\0') {
            // Must be an ASSERT, since std::get on the other alternative throws. It also ends the
            // whole test, so later cases don't run after a mismatch here.
            ASSERT_TRUE(std::holds_alternative<LoginReply>(decoded));
            EXPECT_EQ(std::get<LoginReply>(decoded).result.playFabId, "P1");
            EXPECT_EQ(std::get<LoginReply>(decoded).sessionTicket, "T-1");
        } else {
            ASSERT_TRUE(std::holds_alternative<PlayFabError>(decoded));
            EXPECT_EQ(std::get<PlayFabError>(decoded).GenerateErrorReport(), c.report);
        }
    }
}

// Each decoder reads its own members under "data". A missing map is a valid result, but a value of
// the wrong type turns the whole reply into an error.
TEST(PlayFabReplies, DataMapsAreReadWithTheirTypesChecked) {
    auto titles =
        DecodeTitleData({R"({"code":200,"data":{"Data":{"a":"1","b_c":"x_y"}}})", 200, ""});
    ASSERT_TRUE(std::holds_alternative<GetTitleDataResult>(titles));
    EXPECT_EQ(*std::get<GetTitleDataResult>(titles).data,
              (std::map<std::string, std::string>{{"a", "1"}, {"b_c", "x_y"}}));
    // No "Data" member leaves the optional empty, which callers can tell apart from a map without
    // entries.
    auto none = DecodeTitleData({R"({"code":200,"data":{}})", 200, ""});
    EXPECT_FALSE(std::get<GetTitleDataResult>(none).data.has_value());
    auto number = DecodeTitleData({R"({"code":200,"data":{"Data":{"a":1}}})", 200, ""});
    // If the decoder had accepted the number, std::get would throw and the test would fail there.
    EXPECT_EQ(std::get<PlayFabError>(number).error, "UnreadableReply");

    auto user = DecodeUserData(
        {R"({"code":200,"data":{"Data":{"Ancestor":{"Value":"Arthur","Permission":"Public"}}}})",
         200, ""});
    // The reference points into `user`, which has to stay alive and unchanged while the record is
    // read.
    const auto& record = std::get<GetUserDataResult>(user).data->at("Ancestor");
    EXPECT_EQ(record.value, "Arthur");
    EXPECT_EQ(record.permission, UserDataPermission::Public);
    // The same rule one level deeper: the record is an object as expected, but its Value is a
    // number.
    auto numberValue =
        DecodeUserData({R"({"code":200,"data":{"Data":{"Ancestor":{"Value":7}}}})", 200, ""});
    EXPECT_EQ(std::get<PlayFabError>(numberValue).error, "UnreadableReply");

    // The id sits inside "AccountInfo" in the reply and directly on the result; the flat form
    // below, with a text in place of the object, is refused.
    auto account = DecodeAccountInfo(
        {R"({"code":200,"data":{"AccountInfo":{"PlayFabId":"P9","Username":"u"}}})", 200, ""});
    EXPECT_EQ(std::get<GetAccountInfoResult>(account).playFabId, "P9");
    auto flat = DecodeAccountInfo({R"({"code":200,"data":{"AccountInfo":"P9"}})", 200, ""});
    EXPECT_EQ(std::get<PlayFabError>(flat).error, "UnreadableReply");
}

// Members the result models make optional may be missing, and members they do not name are
// ignored: such replies are results, read with the missing members' defaults.
TEST(PlayFabReplies, OptionalMembersMayBeMissingAndUnknownOnesAreIgnored) {
    struct Case {
        const char* what;
        const char* data;  // the reply's "data"
        // Turns a decoded reply of any kind into one line of text, so that logins, user data and
        // accounts can share a table and a single comparison.
        std::function<std::string(std::string_view)> read;
        std::string expected;
    };
    // " new" is added only when NewlyCreated was read as true, so a reply that leaves it out looks
    // the same as one that says false.
    auto login = [](std::string_view text) {
        auto d = DecodeLogin({text, 200, ""});
        if (auto* e = std::get_if<PlayFabError>(&d)) return "error " + e->error;
        const auto& r = std::get<LoginReply>(d);
        return "id '" + r.result.playFabId + "' ticket '" + r.sessionTicket + "'" +
               (r.result.newlyCreated ? " new" : "");
    };
    auto user = [](std::string_view text) {
        auto d = DecodeUserData({text, 200, ""});
        if (auto* e = std::get_if<PlayFabError>(&d)) return "error " + e->error;
        const auto& r = std::get<GetUserDataResult>(d);
        // Wrapped in std::string because all returns of the lambda must deduce the same type. The
        // text keeps a missing map apart from an empty one, which would give "".
        if (!r.data) return std::string("no map");
        std::string out;
        // Each record ends in a space, hence the trailing space in the expected texts, as in
        // "Ancestor='' Successor='Fred' ".
        for (const auto& [key, record] : *r.data) out += key + "='" + record.value + "' ";
        return out;
    };
    auto account = [](std::string_view text) {
        auto d = DecodeAccountInfo({text, 200, ""});
        if (auto* e = std::get_if<PlayFabError>(&d)) return "error " + e->error;
        return "id '" + std::get<GetAccountInfoResult>(d).playFabId + "'";
    };
    // Missing and wrong are kept apart: a login without PlayFabId reads as an empty id, one with
    // the number 7 there is an error. A null Value counts as missing and reads as empty text.
    const Case cases[] = {
        {"a login without PlayFabId", R"({"SessionTicket":"T-1","NewlyCreated":true})", login,
         "id '' ticket 'T-1' new"},
        {"a login without a ticket", R"({"PlayFabId":"P1","NewlyCreated":false})", login,
         "id 'P1' ticket ''"},
        {"a login with members of its own",
         R"({"PlayFabId":"P1","SessionTicket":"T-1","NewlyCreated":false,
             "LastLoginTime":"2026-01-01T00:00:00Z","EntityToken":{"EntityToken":"e"},
             "SettingsForUser":{"NeedsAttribution":false},"Later":[1]})",
         login, "id 'P1' ticket 'T-1'"},
        {"a login whose PlayFabId is a number", R"({"PlayFabId":7,"SessionTicket":"T"})", login,
         "error UnreadableReply"},
        {"a record without Value",
         R"({"Data":{"Ancestor":{"LastUpdated":"2026-01-01T00:00:00Z"},
                     "Successor":{"Value":"Fred","LastUpdated":"2026-01-01T00:00:00Z"}},
             "DataVersion":2})",
         user, "Ancestor='' Successor='Fred' "},
        {"a record with a null Value", R"({"Data":{"Ancestor":{"Value":null}},"DataVersion":1})",
         user, "Ancestor='' "},
        {"user data without a map", R"({"DataVersion":0})", user, "no map"},
        {"an account without AccountInfo", R"({})", account, "id ''"},
        {"an account without PlayFabId",
         R"({"AccountInfo":{"Created":"2026-01-01T00:00:00Z","CustomIdInfo":{"CustomId":"a1"}}})",
         account, "id ''"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Puts the case's data into a successful reply: {} becomes
        // {"code":200,"status":"OK","data":{}}. The string is a named variable because the readers
        // only get a view of it.
        std::string reply = std::string(R"({"code":200,"status":"OK","data":)") + c.data + "}";
        EXPECT_EQ(c.read(reply), c.expected);
    }
}

}  // namespace
}  // namespace fg::test
