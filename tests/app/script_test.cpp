// Scripts played frame by frame: which frame an event lands in, how a swipe is stepped, and
// what the parser keeps of a line.
#include <gtest/gtest.h>

#include "app/script_driver.h"
#include "tests/support/headless.h"

namespace fg::test {
namespace {

constexpr const char* kEmptyScene = R"({"objects": []})";

// What the game saw of pointer button 0 and touch 0, frame by frame (frames counted from 1).
struct Seen {
    std::int64_t frame;
    std::string what;  // "down", "up", or a touch phase and its x
    double gameTime;
};

std::vector<Seen> Play(const std::string& text, int fps, int frames) {
    HeadlessGame game(kEmptyScene);
    ScriptDriver driver(game.session(), Script::Parse(text, "test.txt", fps));
    std::vector<Seen> seen;
    const Input& input = game.world().input();
    for (int i = 0; i < frames; ++i) {
        driver.Frame();
        double time = game.world().clock().time;
        if (input.GetMouseButtonDown(0)) seen.push_back({driver.frame(), "down", time});
        if (input.GetMouseButtonUp(0)) seen.push_back({driver.frame(), "up", time});
        for (const Touch& t : input.touches()) {
            const char* phase = t.phase == TouchPhase::Began   ? "began "
                                : t.phase == TouchPhase::Moved ? "moved "
                                : t.phase == TouchPhase::Ended ? "ended "
                                                               : "held ";
            seen.push_back({driver.frame(), phase + std::to_string(int(t.position.x)), time});
        }
    }
    return seen;
}

std::vector<Seen> Only(const std::vector<Seen>& seen, const std::string& prefix) {
    std::vector<Seen> out;
    for (const Seen& s : seen)
        if (s.what.starts_with(prefix)) out.push_back(s);
    return out;
}

class EventOnAFrameTime : public ::testing::TestWithParam<int> {};

// 1.00 s and 1.20 s are whole numbers of frames at each of these rates: the press runs in
// frame fps and the release in frame 1.2 fps, so the press lasts 0.20 s of game time.
TEST_P(EventOnAFrameTime, RunsInThatFrame) {
    int fps = GetParam();
    std::vector<Seen> seen = Play("1.00 press 10 10\n1.20 release 10 10\n", fps, fps * 3 / 2);
    std::vector<Seen> down = Only(seen, "down"), up = Only(seen, "up");
    ASSERT_EQ(down.size(), 1u);
    ASSERT_EQ(up.size(), 1u);
    EXPECT_EQ(down[0].frame, fps);
    EXPECT_EQ(up[0].frame, fps * 6 / 5);
    EXPECT_NEAR(up[0].gameTime - down[0].gameTime, 0.2, 1e-9);
}

INSTANTIATE_TEST_SUITE_P(Rates, EventOnAFrameTime, ::testing::Values(25, 30, 50, 60, 100, 1000));

TEST(ScriptTiming, AnEventBetweenFrameTimesRunsInTheNextFrameAndOneAtZeroInTheFirst) {
    std::vector<Seen> seen = Play("0 press 1 1\n0.5 release 1 1\n1.001 press 1 1\n", 10, 12);
    std::vector<Seen> down = Only(seen, "down"), up = Only(seen, "up");
    ASSERT_EQ(down.size(), 2u);
    ASSERT_EQ(up.size(), 1u);
    EXPECT_EQ(down[0].frame, 1);
    EXPECT_EQ(up[0].frame, 5);
    EXPECT_EQ(down[1].frame, 11);
}

TEST(ScriptTiming, ASwipeMovesEveryFrameFromItsPressToItsRelease) {
    std::vector<std::string> phases;
    for (const Seen& s : Play("1.00 swipe 0 0 90 0 0.20\n", 50, 70))
        if (s.what != "down" && s.what != "up")
            phases.push_back(std::to_string(s.frame) + " " + s.what);
    EXPECT_EQ(phases,
              (std::vector<std::string>{"50 began 0", "51 moved 10", "52 moved 20", "53 moved 30",
                                        "54 moved 40", "55 moved 50", "56 moved 60", "57 moved 70",
                                        "58 moved 80", "59 moved 90", "60 ended 90"}));
}

TEST(ScriptTiming, AFingerEventDueDuringASwipeWaitsForItsRelease) {
    std::vector<Seen> seen =
        Only(Play("0.1 swipe 0 0 20 0 0.03\n0.12 press 5 5\n", 100, 20), "began");
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_EQ(seen[0].frame, 10);
    EXPECT_EQ(seen[1].frame, 14);  // the swipe's release is in frame 13
}

// Of events due in one frame, a second that takes the finger (a touch, a click, the mouse's
// button) waits for the next frame; one that does not (a key) runs beside the first.
TEST(ScriptTiming, OnlyVerbsThatTakeTheFingerWaitForIt) {
    HeadlessGame game(kEmptyScene);
    ScriptDriver driver(
        game.session(),
        Script::Parse("1 press 1 1\n1 key Space\n1 release 1 1\n1 mouse-press 2 2\n", "test.txt",
                      10));
    const Input& input = game.world().input();
    std::vector<std::string> seen;
    for (int i = 0; i < 13; ++i) {
        driver.Frame();
        std::string frame = std::to_string(driver.frame());
        if (input.GetMouseButtonDown(0)) seen.push_back(frame + " down");
        if (input.GetKeyDown(Key::Space)) seen.push_back(frame + " key");
        if (input.GetMouseButtonUp(0)) seen.push_back(frame + " up");
    }
    EXPECT_EQ(seen, (std::vector<std::string>{"10 down", "10 key", "11 up", "12 down"}));
}

TEST(ScriptParse, KeepsOneEventPerLineHoweverLongASwipe) {
    Script script = Script::Parse(
        "\xEF\xBB\xBF"
        "1.5 swipe -10000 0 10000 1 60 # the longest\n",
        "s.txt", 1000);
    ASSERT_EQ(script.events.size(), 1u);
    const ScriptEvent& swipe = script.events[0];
    EXPECT_EQ(swipe.verb, ScriptVerb::Swipe);
    EXPECT_EQ(swipe.frame, 1500);
    EXPECT_EQ(swipe.frames, 60000);
}

TEST(ScriptParse, KeepsTheNetworkFormatAndAnswerOfAdAndDialogLinesAndACallsArgument) {
    Script script = Script::Parse(
        "1 ads fill ironSource rewarded no\n2 ads latency UnityAds banner 2.5\n3 ads close\n"
        "4 ads watch AdMob\n5 dialog yes\n6 call MyToast.MyShowToastMethod two  words\n",
        "s.txt", 60);
    ASSERT_EQ(script.events.size(), 6u);
    const auto& e = script.events;
    EXPECT_EQ(e[0].verb, ScriptVerb::AdFill);
    EXPECT_EQ(e[0].network, AdNetwork::IronSource);
    EXPECT_EQ(e[0].format, AdFormat::Rewarded);
    EXPECT_FALSE(e[0].yes);
    EXPECT_EQ(e[1].verb, ScriptVerb::AdLatency);
    EXPECT_EQ(e[1].network, AdNetwork::UnityAds);
    EXPECT_EQ(e[1].format, AdFormat::Banner);
    EXPECT_EQ(e[1].value, 2.5f);
    EXPECT_EQ(e[2].verb, ScriptVerb::AdClose);
    EXPECT_EQ(e[2].network, std::nullopt);  // every network's
    EXPECT_EQ(e[3].verb, ScriptVerb::AdWatch);
    EXPECT_EQ(e[3].network, AdNetwork::AdMob);
    EXPECT_EQ(e[4].verb, ScriptVerb::Dialog);
    EXPECT_TRUE(e[4].yes);
    EXPECT_EQ(e[5].verb, ScriptVerb::Call);
    EXPECT_EQ(e[5].name, "MyToast");
    EXPECT_EQ(e[5].operation, "MyShowToastMethod");
    EXPECT_EQ(e[5].argument, "two words");
}

TEST(ScriptParse, KeepsAPushNotificationsBodyDataAndButtonAsWritten) {
    struct Case {
        std::string line;
        ScriptVerb verb;
        std::string body, button;
        std::optional<std::string> data;
    } cases[] = {
        {"1 push receive Hello  there", ScriptVerb::PushReceive, "Hello there", "", std::nullopt},
        {"1 push open button=B Get it | {\"a\": [1, 2]}", ScriptVerb::PushOpen, "Get it", "B",
         "{\"a\": [1, 2]}"},
        {"1 push open | not json {", ScriptVerb::PushOpen, "", "", "not json {"},
        {"1 push receive button=B |", ScriptVerb::PushReceive, "button=B", "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        Script script = Script::Parse(c.line + "\n", "s.txt", 60);
        ASSERT_EQ(script.events.size(), 1u);
        const ScriptEvent& e = script.events[0];
        EXPECT_EQ(e.verb, c.verb);
        EXPECT_EQ(e.body, c.body);
        EXPECT_EQ(e.button, c.button);
        EXPECT_EQ(e.data, c.data);
    }
}

}  // namespace
}  // namespace fg::test
