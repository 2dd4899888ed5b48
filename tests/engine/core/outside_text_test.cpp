// Outside text made safe where it leaves: ill-formed UTF-8 replaced part by part as Unicode
// recommends, cuts that never split a character, and printed lines that stay one line.
#include "engine/core/outside_text.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

namespace fg::test {
namespace {

// Runs tables of byte strings through the text helpers and compares the exact bytes that come
// back. ValidUtf8 repairs, WholeCharacters cuts, BoundedText repairs and then cuts with dots, and
// PrintableLine also escapes control characters. This constant is U+FFFD in UTF-8, three bytes
// long, so repairing can make a text longer, which matters wherever a byte limit follows.
const std::string kFffd = "\xEF\xBF\xBD";

// A part is the longest start of a well-formed character. E2 82 begins one, so the two bytes share
// a replacement. After ED only 80 to 9F may follow, so in ED A0 80 no byte joins another and there
// are three replacements; E0 80 80 and F4 90 80 80 break up the same way.
TEST(OutsideText, IllFormedPartsBecomeOneReplacementEach) {
    struct Case {
        const char* what;
        // Text with a NUL inside needs its length given, or it would end there. A literal is split
        // where a letter after a hex escape would be read as another hex digit.
        std::string text, valid;
    } cases[] = {
        {"valid text stays", "caf\xC3\xA9 \xD2\xA5 \xE2\x82\xAC \xF0\x9F\x98\x80 a\tb\n",
         "caf\xC3\xA9 \xD2\xA5 \xE2\x82\xAC \xF0\x9F\x98\x80 a\tb\n"},
        {"a lone 0xFF", "\xFF", kFffd},
        {"Latin-1", "caf\xE9 au lait", "caf" + kFffd + " au lait"},
        {"a character cut at the end", "Hi \xD2", "Hi " + kFffd},
        {"a lead byte before ASCII",
         "\xD2"
         "ar",
         kFffd + "ar"},
        {"a three-byte character cut short, as one part", "\xE2\x82x", kFffd + "x"},
        {"a stray continuation byte", "a\x80z", "a" + kFffd + "z"},
        {"an overlong slash", "\xC0\xAF", kFffd + kFffd},
        {"an overlong three-byte form", "\xE0\x80\x80", kFffd + kFffd + kFffd},
        {"a surrogate", "\xED\xA0\x80", kFffd + kFffd + kFffd},
        {"above U+10FFFF", "\xF4\x90\x80\x80", kFffd + kFffd + kFffd + kFffd},
        {"a NUL is a character", std::string("a\0b", 3), std::string("a\0b", 3)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(ValidUtf8(c.text), c.valid);
        // The same parts as nlohmann's serializer replaces, so the log and the report agree.
        EXPECT_EQ(
            nlohmann::json(ValidUtf8(c.text)).dump(),
            nlohmann::json(c.text).dump(-1, ' ', false, nlohmann::json::error_handler_t::replace));
    }
}

TEST(OutsideText, CutsFallBetweenCharacters) {
    struct Case {
        std::string text;
        std::size_t maxBytes;
        std::string prefix;
    } cases[] = {
        {"abc", 2, "ab"},
        {"abc", 5, "abc"},
        {"a\xC3\xA9", 2, "a"},
        {"a\xC3\xA9", 3, "a\xC3\xA9"},
        {"\xF0\x9F\x98\x80!", 3, ""},
        {"\xF0\x9F\x98\x80!", 4, "\xF0\x9F\x98\x80"},
        {"\x80\x80\x80\x80\x80", 4, "\x80\x80\x80\x80"},  // no character to keep whole
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.text) + " at " + std::to_string(c.maxBytes));
        // A cut inside a character moves back to its start: C3 A9 begins at byte 1, so a limit of
        // 2 keeps only the "a". With nothing but continuation bytes there is no start to find, and
        // the limit itself is used.
        EXPECT_EQ(WholeCharacters(c.text, c.maxBytes), c.prefix);
    }
    EXPECT_EQ(BoundedText("\xC3\xA9\xC3\xA9\xC3\xA9", 6), "\xC3\xA9\xC3\xA9\xC3\xA9");
    // The dots count towards the limit: 5 less 3 leaves room for one two-byte character. Six bytes
    // at a limit of 6 need no cut.
    EXPECT_EQ(BoundedText("\xC3\xA9\xC3\xA9\xC3\xA9", 5), "\xC3\xA9...");
    EXPECT_EQ(BoundedText("\xFF\xFF\xFF", 8), kFffd + "...");  // bounded after the replacing
}

TEST(OutsideText, APrintedLineIsOneLineOfText) {
    struct Case {
        std::string text, printed;
    } cases[] = {
        {"plain \\ text, caf\xC3\xA9", "plain \\ text, caf\xC3\xA9"},
        {"one\n0.000 error forged", "one\\n0.000 error forged"},
        {"\r\t", "\\r\\t"},
        {"\x1B[31mred", "\\u001b[31mred"},
        {std::string("\0\x7F", 2), "\\u0000\\u007f"},
        {"next line \xC2\x85 and no-break space \xC2\xA0",
         "next line \\u0085 and no-break space \xC2\xA0"},
        {"\xFF\n", kFffd + "\\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.text));
        // A backslash already in the text is left alone. C2 85 is a control character although it
        // takes two bytes, so it is escaped, while C2 A0 is not one and stays.
        EXPECT_EQ(PrintableLine(c.text), c.printed);
    }
    // The limit applies before escaping: 8 less 3 for the dots leaves five newlines, which then
    // print as ten characters.
    EXPECT_EQ(PrintableLine(std::string(20, '\n'), 8), "\\n\\n\\n\\n\\n...");
}

}  // namespace
}  // namespace fg::test
