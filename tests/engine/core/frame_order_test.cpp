// The frame runs its parts in a fixed order, and each moment reaches only live components.
#include <gtest/gtest.h>

#include "tests/support/headless.h"
#include "tests/support/recorder.h"

namespace fg::test {
namespace {

// Reads the order of a frame from a journal to which recorder components add a line for each
// moment that reaches them. The scene holds one active and one inactive recorder, so a test can
// check both what arrives and what must not. Since all recorders share the journal, it is emptied
// before each test, and once more where the load's own lines would get in the way.
class FrameOrder : public ::testing::Test {
protected:
    void SetUp() override { Recorder::journal().clear(); }
};

const char* kTwoRecorders = R"({"objects": [
    {"name": "A", "components": [{"type": "Recorder", "label": "a"}]},
    {"name": "B", "active": false, "components": [{"type": "Recorder", "label": "b"}]}
]})";

Routine EndOfFrameNote(Recorder& r) {
    co_await EndOfFrame{};
    r.Note("EndOfFrame");
}
Routine NextFrameNote(Recorder& r) {
    co_await NextFrame{};
    r.Note("Resumed");
}

TEST_F(FrameOrder, OneFrameRunsStartStepUpdateCallsSequencesAndEndOfFrameInOrder) {
    HeadlessGame game(kTwoRecorders, &TestTypes());
    auto& a = game.Get<Recorder>("A");
    EXPECT_EQ(Recorder::journal(), (std::vector<std::string>{"a:Awake", "a:OnEnable"}));
    Recorder::journal().clear();

    // Due after 0.01 s, which falls inside the first frame of 0.02, so the ping lands there,
    // behind Update.
    a.Schedule(Recorder::kPing, 0.01f);
    // Started before any frame has run, so the next frame is the first one, and the sequence
    // resumes there after the scheduled call.
    a.Run(NextFrameNote(a));
    game.Frame();  // the first frame: one physics step at 0.02
    a.Run(EndOfFrameNote(a));
    game.Frame();
    EXPECT_EQ(Recorder::journal(),
              (std::vector<std::string>{"a:Start", "a:FixedUpdate", "a:Update", "a:ping",
                                        "a:Resumed", "a:FixedUpdate", "a:Update", "a:EndOfFrame"}));
}

TEST_F(FrameOrder, InactiveObjectsGetNoMomentsUntilShownAndStartOnce) {
    HeadlessGame game(kTwoRecorders, &TestTypes());
    game.Frame();
    EXPECT_TRUE(JournalWith("b:").empty());
    game.Get("B").SetActive(true);
    game.Frame();
    game.Get("B").SetActive(false);
    game.Frame();
    game.Get("B").SetActive(true);
    game.Frame();
    EXPECT_EQ(JournalWith("b:Start").size(), 1u);
    // B is active in the second and fourth frames only, hence two updates, while Start is not
    // repeated when it is shown again.
    EXPECT_EQ(JournalWith("b:Update").size(), 2u);
    EXPECT_EQ(JournalWith("b:OnDisable").size(), 1u);
}

TEST_F(FrameOrder, PhysicsStepsFollowGameTimeAndTheTimeScale) {
    HeadlessGame game(kTwoRecorders, &TestTypes());
    auto steps = [] { return JournalWith("a:FixedUpdate").size(); };
    game.Frame({}, 0.01);  // half a step: none
    EXPECT_EQ(steps(), 0u);
    game.Frame({}, 0.01);  // the step is complete
    EXPECT_EQ(steps(), 1u);
    game.Frame({}, 0.06);  // three steps in one frame
    EXPECT_EQ(steps(), 4u);
    game.world().SetTimeScale(0.5f);
    // The game time now adds up to 0.01 + 0.01 + 0.06 + 0.02 = 0.1 s, which is exactly five steps.
    game.Frame({}, 0.04);  // 0.02 s of game time
    EXPECT_EQ(steps(), 5u);
    EXPECT_NEAR(game.world().time(), 0.1f, 1e-6);
    game.world().SetTimeScale(0);
    // At scale zero no game time gathers, so even ten frames complete no step.
    game.Frames(10);
    EXPECT_EQ(steps(), 5u);
}

TEST_F(FrameOrder, PauseAndResumeReachLiveComponents) {
    HeadlessGame game(kTwoRecorders, &TestTypes());
    game.Frame();
    game.engine().Pause(true);
    game.engine().Pause(false);
    // The search is not limited to A, so a line from the inactive B would show up here and fail
    // the comparison.
    EXPECT_EQ(JournalWith("Pause"), (std::vector<std::string>{"a:Pause"}));
    EXPECT_EQ(JournalWith("Resume"), (std::vector<std::string>{"a:Resume"}));
}

}  // namespace
}  // namespace fg::test
