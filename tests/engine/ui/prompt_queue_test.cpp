// Prompts one at a time: modal panels and the device's dialogs are presented in the order they
// were asked, a later one waiting (neither listed for drawing nor hit) until the earlier ones are
// answered, while the game's own state (the panels' active flags) stays as the game set it.
#include "engine/ui/prompt_queue.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "platform/popups.h"
#include "sdk/sdk_stand_ins.h"
#include "tests/support/headless.h"

namespace fg::test {
namespace {

// Two modal panels A and B, each with a button, and a plain panel C with one.
const char* kScene = R"({"objects": [
  {"name": "C", "components": [{"type": "Panel", "rect": [0, 0, 1080, 300]}],
   "children": [{"name": "CButton", "components": [
     {"type": "Button", "rect": [100, 100, 200, 100]}]}]},
  {"name": "A", "active": false,
   "components": [{"type": "Panel", "rect": [90, 600, 900, 800], "modal": true}],
   "children": [{"name": "AButton", "components": [
     {"type": "Button", "rect": [240, 700, 600, 130]}]}]},
  {"name": "B", "active": false,
   "components": [{"type": "Panel", "rect": [0, 0, 1080, 1920], "modal": true}],
   "children": [{"name": "BButton", "components": [
     {"type": "Button", "rect": [340, 1200, 400, 130]}]}]}
]})";

class Prompts {
public:
    Prompts() : mGame(kScene) { mGame.Frame(); }

    // One step of a timeline, then a frame, and what is seen after it: "A" / "B" shown, "-A" / "-B"
    // hidden, "xA" its object destroyed, "dialog" one asked of the device, "answer" the device's
    // dialog answered.
    std::string Do(const std::string& step) {
        if (step == "dialog")
            mGame.world().sdks().popups->CreateDialog({"Title", "Message"});
        else if (step == "answer")
            mGame.session().sdks().AnswerDialog(true);
        else if (step[0] == '-')
            mGame.Get(step.substr(1)).SetActive(false);
        else if (step[0] == 'x')
            mGame.world().Destroy(mGame.Get(step.substr(1)));
        else
            mGame.Get(step).SetActive(true);
        mGame.Frame();
        return Seen();
    }

    // What the player sees: the prompt presented ("A", "B", "dialog" or "-"), then the prompts
    // that wait, in line.
    std::string Seen() {
        std::string presented = "-", waiting;
        const UiSystem& ui = mGame.engine().ui();
        bool dialog = mGame.session().sdks().VisibleDialog().has_value();
        if (dialog && ui.prompts().DeviceDialogPresented()) presented = "dialog";
        if (dialog && !ui.prompts().DeviceDialogPresented()) waiting += " dialog";
        for (const char* name : {"A", "B"}) {
            if (!mGame.Exists(name) || !mGame.Get(name).activeInHierarchy()) continue;
            auto& button = mGame.Get<Button>(std::string(name) + "Button");
            bool listed = std::ranges::count(ui.shown(), &button) == 1;
            bool hit = ui.WidgetAt(button.rect.Center()) == &button;
            EXPECT_EQ(listed, hit) << name << ": drawn and hit go together";
            if (hit)
                presented = name;
            else
                waiting += std::string(" ") + name;
        }
        return presented + (waiting.empty() ? "" : " |" + waiting);
    }

    HeadlessGame& game() { return mGame; }

private:
    HeadlessGame mGame;
};

struct Timeline {
    const char* what;
    std::vector<std::pair<std::string, std::string>> steps;  // the step, then what is seen
};

class PromptLine : public ::testing::TestWithParam<Timeline> {};

TEST_P(PromptLine, PresentsOnePromptAtATimeInTheOrderAsked) {
    Prompts p;
    for (const auto& [step, seen] : GetParam().steps) EXPECT_EQ(p.Do(step), seen) << step;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, PromptLine,
    ::testing::Values(
        Timeline{"DialogsAndPanelsInterleaved",
                 {{"dialog", "dialog"},
                  {"A", "dialog | A"},
                  {"dialog", "dialog | A"},
                  {"answer", "A | dialog"},
                  {"-A", "dialog"},
                  {"answer", "-"}}},
        Timeline{"APanelFirstHoldsTheDialog",
                 {{"B", "B"}, {"dialog", "B | dialog"}, {"-B", "dialog"}, {"answer", "-"}}},
        Timeline{"PanelsInTheOrderShown",
                 {{"B", "B"}, {"A", "B | A"}, {"-B", "A"}, {"B", "A | B"}, {"-A", "B"}}},
        Timeline{"ShownAgainGoesToTheBack",
                 {{"A", "A"}, {"B", "A | B"}, {"-A", "B"}, {"A", "B | A"}}},
        Timeline{"HiddenWhileWaitingLeavesTheLine",
                 {{"A", "A"}, {"B", "A | B"}, {"-B", "A"}, {"-A", "-"}, {"B", "B"}}},
        Timeline{"ADestroyedPanelIsAnswered",
                 {{"A", "A"}, {"dialog", "A | dialog"}, {"xA", "dialog"}, {"answer", "-"}}}),
    [](const ::testing::TestParamInfo<Timeline>& p) { return std::string(p.param.what); });

// The queue decides what is seen, not what the game set: a waiting panel stays active, and a
// panel that is no prompt is never held.
TEST(PromptLine, AWaitingPanelStaysActiveAndOtherWidgetsStayLive) {
    Prompts p;
    p.Do("dialog");
    p.Do("A");
    EXPECT_TRUE(p.game().Get("A").activeInHierarchy());
    auto& plain = p.game().Get<Button>("CButton");
    EXPECT_EQ(p.game().engine().ui().WidgetAt(plain.rect.Center()), &plain);
}

}  // namespace
}  // namespace fg::test
