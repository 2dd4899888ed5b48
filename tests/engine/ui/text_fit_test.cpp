// Text fitted to a box: kept whole when it fits, wrapped before it is made smaller, and made
// smaller only as far as needed. Letters here are half as wide as they are high.
#include "engine/ui/text_fit.h"

#include <gtest/gtest.h>

namespace fg {
namespace {

float HalfWidthLetters(std::string_view text, float size) {
    return 0.5f * size * float(text.size());
}

struct FitCase {
    const char* what;
    const char* text;
    float size, width, height;
    std::vector<std::string> lines;
    bool shrunk, fits;
};

TEST(TextFit, WrapsBeforeItShrinksAndShrinksOnlyAsFarAsNeeded) {
    const FitCase table[] = {
        {"fits as it is", "PLAY", 60, 400, 100, {"PLAY"}, false, true},
        {"two lines fit the height",
         "CLOSE BANNER",
         40,
         200,
         100,
         {"CLOSE", "BANNER"},
         false,
         true},
        {"one word too wide: smaller", "SUBSCRIBE", 60, 200, 100, {"SUBSCRIBE"}, true, true},
        {"too low for two lines: one smaller line",
         "SET USER DATA",
         60,
         300,
         80,
         {"SET USER DATA"},
         true,
         true},
        {"no room even at the smallest",
         "WATCH AD FOR COINS",
         60,
         20,
         10,
         {"WATCH", "AD", "FOR", "COINS"},
         true,
         false},
        {"empty", "", 60, 100, 100, {""}, false, true},
    };
    for (const FitCase& c : table) {
        FittedText fitted = FitText(c.text, c.size, c.width, c.height, HalfWidthLetters);
        EXPECT_EQ(fitted.lines, c.lines) << c.what;
        EXPECT_EQ(fitted.size < c.size, c.shrunk) << c.what;
        EXPECT_EQ(fitted.fits, c.fits) << c.what;
        if (!c.fits) continue;
        EXPECT_LE(WidestLine(fitted.lines, fitted.size, HalfWidthLetters), c.width) << c.what;
        EXPECT_LE(float(fitted.lines.size()) * fitted.size * kLineSpacing, c.height) << c.what;
        // Only as small as needed: a step larger would not have fitted on the same lines.
        if (c.shrunk) {
            EXPECT_GT(WidestLine(fitted.lines, fitted.size / 0.95f, HalfWidthLetters), c.width)
                << c.what;
        }
    }
}

TEST(TextFit, AWordWiderThanTheLineGetsALineOfItsOwn) {
    EXPECT_EQ(WrapText("a verylongword b", 10, 30, HalfWidthLetters),
              (std::vector<std::string>{"a", "verylongword", "b"}));
    EXPECT_EQ(WrapText("one two", 10, 1000, HalfWidthLetters),
              (std::vector<std::string>{"one two"}));
}

}  // namespace
}  // namespace fg
