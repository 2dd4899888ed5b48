// Outside JSON ends in a value or in one message naming the file, line and column: never a crash,
// a stack overflow, or work beyond linear in the text.
#include "engine/json/json_reader.h"

#include <gtest/gtest.h>

#include <string>

namespace fg::test {
namespace {

// One refused text with the whole message it must raise. The message is compared in full, so a
// changed position, wording or quoted excerpt fails the case.
struct BadText {
    std::string text;
    std::string message;
};

class JsonReaderErrors : public ::testing::TestWithParam<BadText> {};

TEST_P(JsonReaderErrors, NameTheFileLineAndColumn) {
    try {
        ParseJson(GetParam().text, "doc.json", {.maxBytes = 1 << 20, .maxDepth = 8});
        FAIL() << "accepted";
    } catch (const JsonError& e) {
        EXPECT_EQ(std::string(e.what()), GetParam().message);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, JsonReaderErrors,
    ::testing::Values(
        BadText{"{\n  \"a\": 1e999}",
                "doc.json:2:12: not valid JSON: number overflow parsing '1e999'"},
        BadText{"{\"a\": 1,\n \"a\": 2}",
                "doc.json:2:4: not valid JSON: key 'a' is given twice in one object"},
        BadText{std::string(20000, '['),
                "doc.json:1:9: not valid JSON: arrays and objects nested more than 8 deep"},
        BadText{"{\"objects\": [",
                "doc.json:1:14: not valid JSON: syntax error while parsing value - unexpected end "
                "of input; expected '[', '{', or a literal"},
        BadText{"{} x",
                "doc.json:1:4: not valid JSON: syntax error while parsing value - invalid literal; "
                "last read: '{} x'; expected end of input"},
        BadText{"",
                "doc.json:1:1: not valid JSON: syntax error while parsing value - unexpected "
                "end of input; expected '[', '{', or a literal"}));

TEST(JsonReader, ABrokenLongTokenIsCutShortInTheMessage) {
    try {
        // The opening quote is column 1 and the letters fill 2 to 5001, so the control character
        // stands in column 5002.
        ParseJson("\"" + std::string(5000, 'a') + "\x01\"", "doc.json");
        FAIL() << "accepted";
    } catch (const JsonError& e) {
        std::string message = e.what();
        EXPECT_TRUE(
            message.starts_with("doc.json:1:5002: not valid JSON: syntax error while "
                                "parsing value - invalid string: control character"))
            << message;
        EXPECT_LT(message.size(), 300u);
    }
}

TEST(JsonReader, KeepsTheDepthItAllowsAndRefusesTooLargeTexts) {
    // Four levels are exactly the limit of 4; the same text with one more level must throw.
    EXPECT_EQ(ParseJson("[[[[1]]]]", "doc.json", {.maxBytes = 64, .maxDepth = 4}),
              (nlohmann::json{{{{1}}}}));
    EXPECT_THROW(ParseJson("[[[[[1]]]]]", "doc.json", {.maxBytes = 64, .maxDepth = 4}), JsonError);
    try {
        // The text is 9 bytes against a limit of 8. Size is judged for the text as a whole, so
        // this message carries no line or column.
        ParseJson("[1, 2, 3]", "doc.json", {.maxBytes = 8});
        FAIL() << "accepted";
    } catch (const JsonError& e) {
        EXPECT_EQ(std::string(e.what()), "doc.json: larger than 8 bytes (9)");
    }
}

TEST(JsonReader, ReadsAnObjectOfManyKeysWithEveryValue) {
    std::string text = "{";
    // The comma goes before each key but the first, since JSON allows none after the last. The
    // keys all differ, so the check for repeated keys has to pass 40000 of them.
    for (int i = 0; i < 40000; ++i)
        text += (i ? ",\"k" : "\"k") + std::to_string(i) + "\": " + std::to_string(i);
    nlohmann::json doc = ParseJson(text + "}", "keys.json");
    ASSERT_EQ(doc.size(), 40000u);
    EXPECT_EQ(doc["k0"], 0);
    EXPECT_EQ(doc["k39999"], 39999);
}

// Every cut of a real document is either JSON or a located error.
TEST(JsonReader, EveryPrefixOfADocumentEndsInAValueOrALocatedError) {
    const std::string doc = R"({"objects": [{"name": "Ball", "position": [0, 0.11, -1e2],
        "components": [{"type": "Text", "text": "G\u00f6al \"x\"", "enabled": false}, null]}]})";
    // Runs from the empty text to the complete one. Only JsonError is caught, so another exception
    // type fails the test.
    for (std::size_t n = 0; n <= doc.size(); ++n) {
        try {
            ParseJson(doc.substr(0, n), "cut.json");
        } catch (const JsonError& e) {
            EXPECT_TRUE(std::string(e.what()).starts_with("cut.json:1:") ||
                        std::string(e.what()).starts_with("cut.json:2:"))
                << e.what();
        }
    }
}

}  // namespace
}  // namespace fg::test
