// The push debug panel: exactly its boxes and buttons at their screen rectangles, and what its
// buttons do, drawn through a recording overlay.
#include <gtest/gtest.h>

#include <cstdio>

#include "messaging/OneSignalManager.h"
#include "platform/prefs.h"
#include "tests/support/headless.h"

namespace fg::test {
namespace {

struct Drawn {
    std::string kind, text;
    GuiRect rect;
    GuiStyle style;
};

// Records every box and button, and clicks the button named `click` once.
class RecordingGui final : public ImmediateGui {
public:
    std::vector<Drawn> drawn;
    // Compared with the whole label and cleared at the first match, so a second button with the
    // same label is not clicked in the same draw.
    std::string click;

    float screenWidth() const override { return 1080; }
    float screenHeight() const override { return 1920; }
    void Box(const GuiRect& r, std::string_view text, const GuiStyle& s) override {
        drawn.push_back({"box", std::string(text), r, s});
    }
    bool Button(const GuiRect& r, std::string_view label, const GuiStyle& s) override {
        drawn.push_back({"button", std::string(label), r, s});
        bool clicked = label == click;
        if (clicked) click.clear();
        return clicked;
    }
};

std::string Describe(const Drawn& d) {
    char rect[96];
    // %g prints whole floats without decimals, so the expected strings can say 10,390 instead of
    // 10.000000,390.000000. The wrap and alignment words appear just for styles that set them.
    std::snprintf(rect, sizeof rect, " %g,%g,%g,%g font %d%s%s", d.rect.x, d.rect.y, d.rect.width,
                  d.rect.height, d.style.fontSize, d.style.wordWrap ? " wrap" : "",
                  d.style.alignment == GuiStyle::Alignment::UpperLeft ? " upper-left" : "");
    return d.kind + " " + d.text + rect;
}

struct PanelGame {
    PanelGame()
        : game(R"({"objects": [{"name": "Push", "components": [
                              {"type": "OneSignalManager"}]}]})") {
        game.Frames(2);
        game.session().sdks().AnswerDialog(true);  // the permission: allowed
        game.Frames(3);
    }
    std::vector<std::string> Draw(const std::string& click = "") {
        // A fresh recorder for each call, so the returned lines are those of one OnGUIA pass. The
        // frames run after that pass, so what a click brings about shows up in the next Draw and
        // not in this one.
        RecordingGui gui;
        gui.click = click;
        OneSignalManager::mee->OnGUIA(gui);
        game.Frames(3);  // the answers of the SDK
        std::vector<std::string> lines;
        for (const Drawn& d : gui.drawn) lines.push_back(Describe(d));
        return lines;
    }
    HeadlessGame game;
};

TEST(PushPanel, ShowsTheTestMenuAndTheStatusLineBelowIt) {
    PanelGame p;
    const std::vector<std::string> menu{
        "box Test Menu 10,10,390,340 font 30", "button SendTags 60,80,300,60 font 30",
        "button GetIds 60,170,300,60 font 30", "button TestNotification 60,260,300,60 font 30"};
    // The click on GetIds happens during this very draw, so its status box is expected from the
    // next one.
    EXPECT_EQ(p.Draw("GetIds"), menu);  // no status line yet
    Prefs& prefs = p.game.session().prefs();
    // Built from the stored preferences, so the check follows whatever id and token this run was
    // given.
    std::string status = "UserID:\n" + prefs.GetString("OneSignalUserId") + "\n\nPushToken:\n" +
                         prefs.GetString("OneSignalPushToken");
    std::vector<std::string> withStatus = menu;
    // The box keeps a margin of 10 on the recorder's 1080 by 1920 screen: 1080 - 2 * 10 = 1060
    // wide and 1920 - 390 - 10 = 1520 high.
    withStatus.push_back("box " + status + " 10,390,1060,1520 font 30 wrap upper-left");
    EXPECT_EQ(p.Draw("SendTags"), withStatus);
    using Tags = std::vector<std::pair<std::string, std::string>>;
    // The SendTags click made in the draw above is checked through the SDK's tags, since that draw
    // still shows the status of GetIds.
    EXPECT_EQ(p.game.session().sdks().oneSignal().tags(), (Tags{{"UnityTestKey", "TestValue"},
                                                                {"UnityTestKey2", "value2"},
                                                                {"UnityTestKey3", "value3"}}));
    p.Draw("TestNotification");  // no push service configured: the post fails
    EXPECT_TRUE(OneSignalManager::StatusLine().starts_with("Notification failed to post:\n"))
        << OneSignalManager::StatusLine();
}

}  // namespace
}  // namespace fg::test
