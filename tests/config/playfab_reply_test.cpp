// The cloud client's reading of replies: every reply ends in a result or an error whose report
// says what failed, whatever the server sends.
#include "sdk/playfab/playfab_reply.h"

#include <gtest/gtest.h>

namespace fg::test {
namespace {

struct ReplyCase {
    const char* what;
    const char* text;
    long status;
    const char* transportError;
    const char* report;  // empty: a login result
};

TEST(PlayFabReplies, EveryReplyIsAResultOrAnErrorWithItsReport) {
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
            ASSERT_TRUE(std::holds_alternative<LoginReply>(decoded));
            EXPECT_EQ(std::get<LoginReply>(decoded).result.playFabId, "P1");
            EXPECT_EQ(std::get<LoginReply>(decoded).sessionTicket, "T-1");
        } else {
            ASSERT_TRUE(std::holds_alternative<PlayFabError>(decoded));
            EXPECT_EQ(std::get<PlayFabError>(decoded).GenerateErrorReport(), c.report);
        }
    }
}

TEST(PlayFabReplies, DataMapsAreReadWithTheirTypesChecked) {
    auto titles =
        DecodeTitleData({R"({"code":200,"data":{"Data":{"a":"1","b_c":"x_y"}}})", 200, ""});
    ASSERT_TRUE(std::holds_alternative<GetTitleDataResult>(titles));
    EXPECT_EQ(*std::get<GetTitleDataResult>(titles).data,
              (std::map<std::string, std::string>{{"a", "1"}, {"b_c", "x_y"}}));
    auto none = DecodeTitleData({R"({"code":200,"data":{}})", 200, ""});
    EXPECT_FALSE(std::get<GetTitleDataResult>(none).data.has_value());
    auto number = DecodeTitleData({R"({"code":200,"data":{"Data":{"a":1}}})", 200, ""});
    EXPECT_EQ(std::get<PlayFabError>(number).error, "UnreadableReply");

    auto user = DecodeUserData(
        {R"({"code":200,"data":{"Data":{"Ancestor":{"Value":"Arthur","Permission":"Public"}}}})",
         200, ""});
    const auto& record = std::get<GetUserDataResult>(user).data->at("Ancestor");
    EXPECT_EQ(record.value, "Arthur");
    EXPECT_EQ(record.permission, UserDataPermission::Public);
    auto noValue = DecodeUserData({R"({"code":200,"data":{"Data":{"Ancestor":{}}}})", 200, ""});
    EXPECT_EQ(std::get<PlayFabError>(noValue).error, "UnreadableReply");

    auto account = DecodeAccountInfo(
        {R"({"code":200,"data":{"AccountInfo":{"PlayFabId":"P9","Username":"u"}}})", 200, ""});
    EXPECT_EQ(std::get<GetAccountInfoResult>(account).playFabId, "P9");
    auto flat = DecodeAccountInfo({R"({"code":200,"data":{"AccountInfo":"P9"}})", 200, ""});
    EXPECT_EQ(std::get<PlayFabError>(flat).error, "UnreadableReply");
}

}  // namespace
}  // namespace fg::test
