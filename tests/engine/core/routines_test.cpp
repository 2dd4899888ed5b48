// Step sequences wait for frames, seconds, the end of the frame or a request, and end with
// their component.
#include <gtest/gtest.h>

#include "tests/support/headless.h"
#include "tests/support/recorder.h"

namespace fg::test {
namespace {

// Starts a coroutine on a component and follows it through the notes it leaves in the shared
// journal, one after each kind of wait. The tests look mostly at the journal's last line, so
// recordSteps is off to keep the per-frame moments from covering the sequence's own notes. Frames
// last 0.02 s, which fixes the times expected.
const char* kScene = R"({"objects": [
    {"name": "A", "components": [{"type": "Recorder", "label": "a", "recordSteps": false}]}
]})";

struct Flag : Request {
    bool done = false;
    bool IsDone() const override { return done; }
};

// Lives inside the coroutine, so its destructor reports the end of the sequence whether it ran to
// its last line or was dropped while waiting.
struct Guard {
    bool* destroyed;
    ~Guard() { *destroyed = true; }
};

// The flag is taken by reference, so the test can set it while the sequence is already waiting on
// it.
Routine Sequence(Recorder& r, const Flag& flag, bool* destroyed) {
    Guard guard{destroyed};
    r.Note("begin " + std::to_string(r.world().time()));
    co_await NextFrame{};
    r.Note("next frame");
    co_await WaitSeconds{0.1f};
    r.Note("seconds " + std::to_string(r.world().time()));
    co_await WaitFor{flag};
    r.Note("request");
    co_await EndOfFrame{};
    r.Note("end of frame");
}

class Routines : public ::testing::Test {
protected:
    void SetUp() override { Recorder::journal().clear(); }
};

TEST_F(Routines, WaitsResumeInTheirFrames) {
    HeadlessGame game(kScene, &TestTypes());
    auto& a = game.Get<Recorder>("A");
    Flag flag;
    bool destroyed = false;
    game.Frame();
    a.Run(Sequence(a, flag, &destroyed));
    EXPECT_EQ(Recorder::journal().back(), "a:begin 0.020000");  // runs at once to its first wait
    game.Frame();
    EXPECT_EQ(Recorder::journal().back(), "a:next frame");
    // These four frames reach 0.12, only 0.08 s into the wait.
    game.Frames(4);
    EXPECT_EQ(Recorder::journal().back(), "a:next frame");
    game.Frame();  // 0.14: 0.1 s after the wait began at 0.04
    EXPECT_EQ(Recorder::journal().back(), "a:seconds 0.140000");
    game.Frames(3);
    flag.done = true;
    // The request wait ends and the end-of-frame wait begins and ends within this one frame, so
    // both notes are there after it.
    game.Frame();
    EXPECT_EQ(Recorder::journal().back(), "a:end of frame");
    EXPECT_EQ(JournalWith("request").size(), 1u);
    EXPECT_TRUE(destroyed);
}

TEST_F(Routines, ASequenceEndsWithItsComponentAndIsNeverResumedAgain) {
    HeadlessGame game(kScene, &TestTypes());
    auto& a = game.Get<Recorder>("A");
    Flag flag;
    bool destroyed = false;
    a.Run(Sequence(a, flag, &destroyed));
    game.world().Destroy(game.Get("A"));
    game.Frames(10);  // destroyed at the end of the first
    EXPECT_TRUE(destroyed);
    // Ten frames are 0.2 s, long enough for the 0.1 s wait to have ended had the sequence lived
    // on.
    EXPECT_TRUE(JournalWith("seconds").empty());
    EXPECT_EQ(game.engine().routines().running(), 0u);
}

}  // namespace
}  // namespace fg::test
