// Timed calls fire in due order, then scheduling order; nothing is merged; they end with their
// component.
#include <gtest/gtest.h>

#include "tests/support/headless.h"
#include "tests/support/recorder.h"

namespace fg::test {
namespace {

// The timing tests build a headless game from this two-recorder scene, schedule calls or
// destructions on it, step it by whole frames of 0.02 s, and compare what happened with an exact
// expected list. Evidence comes from the recorders' shared journal or from the game's traces when
// those are switched on. The order of the steps matters: a call's due time counts from the frame
// at which it was scheduled.
const char* kScene = R"({"objects": [
    {"name": "A", "components": [{"type": "Recorder", "label": "a", "recordSteps": false}]},
    {"name": "B", "components": [{"type": "Recorder", "label": "b", "recordSteps": false}]}
]})";

class TimedCalls : public ::testing::Test {
protected:
    // The journal is static and outlives a game, so entries of an earlier test would otherwise
    // spoil the exact comparisons.
    void SetUp() override { Recorder::journal().clear(); }
};

TEST_F(TimedCalls, FireInDueOrderThenInSchedulingOrderWithoutMerging) {
    HeadlessGame game(kScene, &TestTypes());
    auto& a = game.Get<Recorder>("A");
    auto& b = game.Get<Recorder>("B");
    a.Schedule(Recorder::kPing, 0.10f);
    b.Schedule(Recorder::kPing, 0.05f);
    // Due together with b's first call but scheduled after it, so the order is b:ping, a:pong,
    // b:ping; a:ping was scheduled first of all and still comes last, being due at 0.10.
    a.Schedule(Recorder::kPong, 0.05f);
    b.Schedule(Recorder::kPing, 0.05f);  // the same call again: both fire
    game.Frames(2);                      // 0.04
    EXPECT_EQ(JournalWith("p"), (std::vector<std::string>{}));
    game.Frames(4);  // 0.12
    EXPECT_EQ(JournalWith("p"), (std::vector<std::string>{"b:ping", "a:pong", "b:ping", "a:ping"}));
}

TEST_F(TimedCalls, ADestroyedComponentsPendingCallsNeverFire) {
    HeadlessGame game(kScene, &TestTypes());
    game.Get<Recorder>("A").Schedule(Recorder::kPing, 0.1f);
    game.Get<Recorder>("B").Schedule(Recorder::kPing, 0.1f);
    // B's equal call is the control: it shows that ten frames, 0.2 s, are enough for a call due at
    // 0.1 to fire.
    game.world().Destroy(game.Get("A"));
    game.Frames(10);
    EXPECT_EQ(JournalWith("ping"), (std::vector<std::string>{"b:ping"}));
}

TEST_F(TimedCalls, CallsAndTheirFiringAreTraced) {
    GameSetup setup{{{"t.json", kScene}}, {}, &TestTypes(), 0, "calls"};
    HeadlessGame game(setup);
    game.Get<Recorder>("A").Schedule(Recorder::kPing, 0.04f);
    // Two frames reach 0.04; a call that fired twice would show as an extra trace in the third.
    game.Frames(3);
    EXPECT_EQ(game.traces(), (std::vector<std::string>{"call scheduled A Recorder.Ping due 0.040",
                                                       "call fired A Recorder.Ping due 0.040"}));
}

TEST_F(TimedCalls, AnOperationNameIsCheckedWhenTheTableIsBuilt) {
    EXPECT_THROW(
        TypeBuilder<Recorder>("Twice", "").Operation(Recorder::kPing).Operation(Recorder::kPing),
        std::logic_error);
    EXPECT_EQ(Recorder::Type().FindOperation("Ping"), &Recorder::kPing);
    // Names are matched by case, and an unknown one gives null instead of throwing.
    EXPECT_EQ(Recorder::Type().FindOperation("ping"), nullptr);
}

TEST_F(TimedCalls, DelayedDestructionRemovesTheObjectOnceItsTimeHasCome) {
    HeadlessGame game(kScene, &TestTypes());
    Handle<GameObject> a = &game.Get("A");
    // 0.1 s is five frames: after four (0.08) the handle still holds, and the fifth empties it.
    game.world().Destroy(*a, 0.1f);
    game.world().Destroy(*a, 0.2f);  // harmless second request
    game.Frames(4);
    EXPECT_TRUE(a);
    game.Frames(1);
    EXPECT_FALSE(a);
    EXPECT_EQ(JournalWith("a:OnDestroy").size(), 1u);
    // Runs on to 0.3 s, past the second request's time, when its object is already gone; any
    // exception here would fail the test.
    game.Frames(10);
}

}  // namespace
}  // namespace fg::test
