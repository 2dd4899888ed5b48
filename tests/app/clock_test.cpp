// The movable wall clock: `--clock` times in either form, the script's steps forward, and the
// App::UnixTime the game reads.
#include <gtest/gtest.h>

#include "app/script.h"
#include "app/utc_time.h"
#include "tests/support/headless.h"

namespace fg::test {
namespace {

TEST(UtcTime, ReadsBothFormsAndWritesIsoBack) {
    struct Case {
        const char* text;
        std::optional<std::int64_t> seconds;
    };
    // The cases sit on the edges: 253402300800 is one second past the latest time, 2028 is a leap
    // year and 2027 is not, and hour 24 is refused. An empty optional means the text must not
    // parse.
    for (const Case& c :
         {Case{"2026-12-23T14:45:00Z", 1798037100}, Case{"1798037100", 1798037100},
          Case{"1970-01-01T00:00:00Z", 0}, Case{"2028-02-29T23:59:59Z", 1835481599},
          Case{"9999-12-31T23:59:59Z", kLatestUtc}, Case{"2027-02-29T00:00:00Z", {}},
          Case{"2026-12-23T24:00:00Z", {}}, Case{"2026-12-23 14:45:00Z", {}},
          Case{"253402300800", {}}, Case{"-5", {}}, Case{"", {}}, Case{"12x", {}}}) {
        EXPECT_EQ(ParseUtc(c.text), c.seconds) << c.text;
        // Only the ISO cases, picked out by their 'T', can be compared with the written form;
        // plain digits would come back as a date.
        if (c.seconds && std::string(c.text).find('T') != std::string::npos) {
            EXPECT_EQ(FormatUtc(*c.seconds), c.text);
        }
    }
}

TEST(WallClock, ScriptStepsMoveUnixTimeForwardByTheirDuration) {
    Script script = Script::Parse("1 clock +90\n2 clock +2m\n3 clock +3h\n4 clock +30d\n", "s", 60);
    std::vector<std::int64_t> steps;
    for (const ScriptEvent& e : script.events) steps.push_back(e.seconds);
    EXPECT_EQ(steps, (std::vector<std::int64_t>{90, 120, 3 * 3600, 30 * 86400}));

    HeadlessGame game(R"({"objects": []})");
    // The starting time is not fixed, so the test compares the difference. No frame runs between
    // the reads: the step must show at once.
    std::int64_t before = game.session().app().UnixTime();
    game.session().AdvanceClock(30 * 86400);
    EXPECT_EQ(game.session().app().UnixTime(), before + 30 * 86400);
}

}  // namespace
}  // namespace fg::test
