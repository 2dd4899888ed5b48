// Press and release edges reach exactly one physics step and one frame, whatever the number of
// steps in the frame.
#include <gtest/gtest.h>

#include "tests/support/headless.h"
#include "tests/support/recorder.h"

namespace fg::test {
namespace {

// Counts what Update and FixedUpdate see of button 0 and touch phases.
class EdgeCounter : public Component {
public:
    static const TypeInfo& Type() {
        static const TypeInfo type = TypeBuilder<EdgeCounter>("EdgeCounter", "test").Build();
        return type;
    }
    int stepDowns = 0, stepUps = 0, frameDowns = 0, frameUps = 0, stepsOverUi = 0;
    std::vector<TouchPhase> stepPhases;
    std::vector<PointerEdge> stepPresses;
    std::vector<Vector2> pointerAtStepPresses;
    std::vector<std::pair<int, int>> order;  // (step, +1 down / -1 up)
    int step = 0;
    void FixedUpdate() override {
        ++step;
        Input& in = world().input();
        if (in.GetMouseButtonDown(0)) ++stepDowns, order.push_back({step, +1});
        if (auto press = in.GetMouseButtonDownEdge(0)) {
            stepPresses.push_back(*press);
            pointerAtStepPresses.push_back(in.mousePosition());
        }
        if (in.GetMouseButtonUp(0)) ++stepUps, order.push_back({step, -1});
        if (in.IsPointerOverUi()) ++stepsOverUi;
        for (const Touch& t : in.touches())
            if (t.phase != TouchPhase::Stationary) stepPhases.push_back(t.phase);
    }
    void Update() override {
        frameDowns += world().input().GetMouseButtonDown(0);
        frameUps += world().input().GetMouseButtonUp(0);
    }
};

const TypeRegistry& Types() {
    static const TypeRegistry types = [] {
        TypeRegistry t;
        for (auto* type : TestTypes().all()) t.Add(*type);
        t.Add(EdgeCounter::Type());
        return t;
    }();
    return types;
}

const char* kScene = R"({"objects": [
    {"name": "C", "components": [{"type": "EdgeCounter"}]},
    {"name": "Button", "components": [{"type": "Button", "rect": [0, 0, 100, 100]}]}
]})";

TEST(InputLatch, APressInAFrameWithoutAStepReachesTheNextStepOnce) {
    HeadlessGame game(kScene, &Types());
    auto& c = game.Get<EdgeCounter>("C");
    game.Frame(FingerDown({500, 500}), 0.01);  // no step
    EXPECT_EQ(c.stepDowns, 0);
    EXPECT_EQ(c.frameDowns, 1);
    game.Frame(FingerHeld({500, 500}), 0.06);  // three steps
    EXPECT_EQ(c.stepDowns, 1);
    EXPECT_EQ(c.frameDowns, 1);
    game.Frame(FingerUp({500, 500}), 0.06);
    EXPECT_EQ(c.stepUps, 1);
    EXPECT_EQ(c.frameUps, 1);
    EXPECT_EQ(c.stepPhases, (std::vector<TouchPhase>{TouchPhase::Began, TouchPhase::Ended}));
}

TEST(InputLatch, PressAndReleaseWithoutAStepArriveTogetherAndAReleaseBeforeAPressWaits) {
    HeadlessGame game(kScene, &Types());
    auto& c = game.Get<EdgeCounter>("C");
    game.Frame(MouseDown({500, 500}), 0.005);
    game.Frame(MouseUp({500, 500}), 0.005);
    game.Frame({}, 0.01);  // the first step: press and release together
    EXPECT_EQ(c.order, (std::vector<std::pair<int, int>>{{1, +1}, {1, -1}}));

    game.Frame(MouseDown({500, 500}), 0.02);  // step 2: press
    game.Frame(MouseUp({500, 500}), 0.005);
    game.Frame(MouseDown({500, 500}), 0.005);
    game.Frame({}, 0.03);  // steps 3 and 4: the release, then the new press
    EXPECT_EQ(c.order,
              (std::vector<std::pair<int, int>>{{1, +1}, {1, -1}, {2, +1}, {3, -1}, {4, +1}}));
}

TEST(InputLatch, TheUiVerdictIsTheOneOfTheFrameTheEdgeHappenedIn) {
    HeadlessGame game(kScene, &Types());
    auto& c = game.Get<EdgeCounter>("C");
    game.Frame(FingerDown({50, 50}), 0.01);  // over the button, no step
    game.Get("Button").SetActive(false);     // as a click action would
    game.Frame(FingerHeld({50, 50}), 0.01);
    EXPECT_EQ(c.stepDowns, 1);
    EXPECT_EQ(c.stepsOverUi, 1);
    game.Frame(FingerHeld({50, 50}), 0.02);
    EXPECT_EQ(c.stepsOverUi, 1);
}

TEST(InputLatch, ALatchedEdgeKeepsThePositionVerdictAndTimeOfItsFrame) {
    HeadlessGame game(kScene, &Types());
    auto& c = game.Get<EdgeCounter>("C");
    game.Frame(FingerDown({500, 500}), 0.01);  // beside the button, no step
    game.Frame(FingerMove({50, 50}), 0.01);    // onto it; the step delivers the press
    ASSERT_EQ(c.stepPresses.size(), 1u);
    EXPECT_EQ(c.stepPresses[0].position, (Vector2{500, 500}));
    EXPECT_FALSE(c.stepPresses[0].overUi);
    EXPECT_FLOAT_EQ(c.stepPresses[0].time, 0.01f);
    EXPECT_EQ(c.pointerAtStepPresses[0], (Vector2{50, 50}));
    EXPECT_EQ(c.stepsOverUi, 0);
    game.Frame(FingerHeld({50, 50}), 0.02);  // a step without edges judges the pointer now
    EXPECT_EQ(c.stepsOverUi, 1);
}

}  // namespace
}  // namespace fg::test
