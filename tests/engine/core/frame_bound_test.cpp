// One frame advances game time by at most the maximum frame time, whatever its real length or
// the time scale, so a frame never runs an unbounded number of physics steps.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "tests/support/headless.h"
#include "tests/support/recorder.h"

namespace fg::test {
namespace {

// Measures a frame by its effect: how far the world's clock moved, what delta time it reports, and
// how many physics steps a recording component noted. The parameterised cases pair a time scale
// with a real frame length under the default bound of a third of a second, and the later tests
// take the bound from a settings file or feed the time scale odd values. The journal is shared by
// all recorders, so it is cleared before steps are counted.
const char* kStepCounter = R"({"objects": [
    {"name": "A", "components": [{"type": "Recorder", "label": "a"}]}
]})";

std::size_t Steps() {
    return JournalWith("a:FixedUpdate").size();
}

struct BoundCase {
    const char* what;
    float timeScale;
    double frame;    // real seconds
    double advance;  // game seconds the frame runs
    // googletest finds this by name and prints the case's description instead of its raw bytes.
    friend void PrintTo(const BoundCase& c, std::ostream* os) { *os << c.what; }
};

class FrameBound : public ::testing::TestWithParam<BoundCase> {
protected:
    void SetUp() override { Recorder::journal().clear(); }
};

TEST_P(FrameBound, AdvancesGameTimeByTheScaledFrameAtMostTheMaximumFrameTime) {
    const BoundCase& c = GetParam();
    HeadlessGame game(kStepCounter, &TestTypes());
    game.world().SetTimeScale(c.timeScale);
    game.Frame({}, c.frame);
    EXPECT_NEAR(game.world().clock().time, c.advance, 1e-9) << c.what;
    EXPECT_FLOAT_EQ(game.world().deltaTime(), float(c.advance)) << c.what;
    // A step is 0.02 s of game time, so 0.1 gives 5 steps and 1/3 gives 16, the rest of 16.67
    // being left over. The small addition keeps a quotient that rounds to just under a whole
    // number from losing a step in the cast.
    EXPECT_EQ(Steps(), std::size_t(c.advance / 0.02 + 1e-6)) << c.what;
}

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

// The scale applies before the bound: 0.05 s at double speed runs 0.1, while 1/60 s at a million
// would be over 16,000 s and is cut to 1/3. NaN compares false with everything, so it has a case
// of its own and must advance nothing, like a negative frame.
INSTANTIATE_TEST_SUITE_P(
    Cases, FrameBound,
    ::testing::Values(BoundCase{"an ordinary frame at double speed", 2, 0.05, 0.1},
                      BoundCase{"a time scale of 1e30", 1e30f, 1.0 / 60, 1.0 / 3},
                      BoundCase{"a time scale of a million", 1e6f, 1.0 / 60, 1.0 / 3},
                      BoundCase{"the largest float time scale", 3.4e38f, 1.0 / 60, 1.0 / 3},
                      BoundCase{"a stall of 5 s", 1, 5, 1.0 / 3},
                      BoundCase{"a frame of infinite length", 1, INFINITY, 1.0 / 3},
                      BoundCase{"a frame of no number", 1, kNaN, 0},
                      BoundCase{"a negative frame", 1, -1, 0}));

TEST(FrameBoundSetting, TheMaximumFrameTimeComesFromTheSettingsFile) {
    TempDir dir;
    dir.Write("build.json", R"({"scenes": ["test.json"]})");
    dir.Write("test.json", kStepCounter);
    SessionOptions options;
    options.scenesDir = dir.path();
    options.types = &TestTypes();
    options.settings = Settings::Load(dir.Write("settings.json", R"({"maxFrameTime": 0.1})"));
    Session session(options);
    session.Launch(0);
    Recorder::journal().clear();
    // The engine takes the real seconds first and the input second, the reverse of HeadlessGame.
    // One second is cut to the file's 0.1, which makes 5 steps.
    session.engine().Frame(1, {});
    EXPECT_NEAR(session.world().clock().time, 0.1, 1e-9);
    EXPECT_EQ(Steps(), 5u);
}

TEST(FrameBoundSetting, AMaximumFrameTimeThatIsNotAPositiveNumberIsRefused) {
    TempDir dir;
    // Each value is pasted into the JSON as it stands, so the last one, with its own quotes,
    // becomes a string: a wrong type and not a wrong number.
    for (const char* value : {"0", "-1", "\"long\""}) {
        auto file = dir.Write("settings.json", std::string(R"({"maxFrameTime": )") + value + "}");
        try {
            Settings::Load(file);
            // Reached only when Load returns normally, which would otherwise let the test pass
            // without checking anything.
            ADD_FAILURE() << value << " accepted";
        } catch (const SettingsError& e) {
            std::string expected = file.string() + ": setting 'maxFrameTime'";
            EXPECT_TRUE(std::string(e.what()).starts_with(expected)) << e.what();
        }
    }
}

TEST(TimeScale, ANonFiniteScaleIsRefusedWithAWarningAndANegativeOneCountsAsZero) {
    HeadlessGame game(kStepCounter, &TestTypes());
    game.world().SetTimeScale(2);
    game.world().SetTimeScale(INFINITY);
    game.world().SetTimeScale(std::nanf(""));
    // A refused scale leaves the last good one in force.
    EXPECT_EQ(game.world().timeScale(), 2);
    EXPECT_EQ(game.LogTexts(),
              (std::vector<std::string>{"time scale inf refused: not a finite number",
                                        "time scale nan refused: not a finite number"}));
    game.world().SetTimeScale(-3);
    EXPECT_EQ(game.world().timeScale(), 0);
}

}  // namespace
}  // namespace fg::test
