// The install gift: the invitation at each creation, the install offers a notification carries
// (checked at 0.5 s and again at 1.5 s), and the install query on a desktop.
#include <gtest/gtest.h>

#include <cstdlib>

#include "engine/host/desktop_packages.h"
#include "promo/AppChecker.h"
#include "tests/support/headless.h"

namespace fg::test {
namespace {

constexpr const char* kScene = R"({"objects": [
    {"name": "Gift", "components": [{"type": "AppChecker"}]}]})";

struct GiftGame {
    explicit GiftGame(std::vector<std::string> installed = {}) {
        Settings s;
        s.installedApps = std::move(installed);
        s.game.giftGameName = "Keeper Hero";
        GameSetup setup;
        setup.scenes = {{"gift.json", kScene}};
        game = std::make_unique<HeadlessGame>(setup, s);
        game->Frames(1);
    }
    std::vector<std::string> DialogMessages() {
        std::vector<std::string> messages;
        for (const Output& o : game->session().outputs().all())
            if (o.kind == "dialog")
                for (const auto& [key, value] : o.members)
                    if (key == "message") messages.push_back(std::get<std::string>(value));
        return messages;
    }
    std::string Pref(const std::string& key) { return game->session().prefs().GetString(key); }
    std::unique_ptr<HeadlessGame> game;
};

TEST(AppChecker, TheGiftInvitationShowsAtCreationAndItsAnswerIsOnlyLogged) {
    GiftGame g;
    EXPECT_EQ(g.DialogMessages(),
              std::vector<std::string>{"Install the app Keeper Hero and get reward 1000 Gems"});
    g.game->session().sdks().AnswerDialog(true);
    g.game->Frames(3);
    auto log = g.game->LogTexts();
    EXPECT_NE(std::find(log.begin(), log.end(), "Yes button pressed"), log.end());
    EXPECT_EQ(g.Pref("GiftInstall"), "");  // "GiftGame_ex" unset: not touched
}

// Both operations at 0 s, as a notification hands over an offer; states at 0.5 s and 1.5 s.
TEST(AppChecker, AnOfferIsCheckedTwiceAndRecorded) {
    struct Case {
        std::string offer;
        bool installed;
        std::string atHalf, atEnd;  // "GiftInstallExternal"
        int dialogs;
    } cases[] = {
        {"com.p.game_500_Penalty", false, "nottried", "notdone", 1},
        {"com.p.game_500_Penalty", true, "done", "done", 0},
        {"com.p.game_0_Penalty", false, "nottried", "nottried", 2},
        {"com.p.game_many_Penalty", false, "nottried", "nottried", 1},
        {"com.p.game", false, "nottried", "nottried", 0},
        {"../../bin/sh_5_X", false, "nottried", "notdone", 1},  // never looked up
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.offer);
        GiftGame g(c.installed ? std::vector<std::string>{"com.p.game"}
                               : std::vector<std::string>{});
        AppChecker& checker = g.game->Get<AppChecker>("Gift");
        checker.crossCheckExternal(c.offer);
        checker.CheckAppinstalledExternal(c.offer);
        g.game->Frames(26);  // 0.52 s
        EXPECT_EQ(g.Pref("GiftInstallExternal"), c.atHalf);
        EXPECT_EQ(g.Pref("GiftpackageExternal"), "");
        g.game->Frames(50);  // 1.52 s
        EXPECT_EQ(g.Pref("GiftInstallExternal"), c.atEnd);
        EXPECT_EQ(g.Pref("GiftpackageExternal"), c.offer);
        EXPECT_EQ(g.Pref("Giftpackage"), c.offer.substr(0, c.offer.find('_')));
        auto messages = g.DialogMessages();
        ASSERT_EQ(int(messages.size()), 1 + c.dialogs);  // the gift invitation first
        if (c.dialogs > 0) {
            std::string gems = c.offer.substr(c.offer.find('_') + 1);
            gems = gems.substr(0, gems.find('_'));
            EXPECT_EQ(messages[1], "Install the app " + c.offer.substr(c.offer.rfind('_') + 1) +
                                       " and get reward " + gems + " Gems");
        }
    }
}

TEST(AppChecker, DesktopEntriesWithAnExecLineCountAsInstalled) {
    TempDir data;
    data.Write("applications/com.a.shown.desktop", "[Desktop Entry]\nName=A\nExec=a\n");
    data.Write("applications/com.a.hidden.desktop", "[Desktop Entry]\nExec=a\nHidden=true\n");
    data.Write("applications/com.a.noexec.desktop", "[Desktop Entry]\nName=A\n");
    data.Write("applications/com.a.other.desktop", "[Desktop Entry]\n[Other]\nExec=a\n");
    data.Write("secret.desktop", "[Desktop Entry]\nExec=a\n");
    DesktopPackages packages({"com.listed"}, {data.path() / "missing", data.path()});
    struct Case {
        std::string id;
        bool installed;
    } cases[] = {
        {"com.a.shown", true},
        {"com.listed", true},
        {"com.a.hidden", false},
        {"com.a.noexec", false},
        {"com.a.other", false},
        {"com.absent", false},
        {"../secret", false},
        {"applications/../secret", false},
        {"", false},
        {"com.a.shown ", false},
        {"com/a", false},
    };
    for (const Case& c : cases) EXPECT_EQ(packages.HasLaunchIntent(c.id), c.installed) << c.id;
}

TEST(AppChecker, TheXdgFoldersComeFromTheEnvironment) {
    ::setenv("XDG_DATA_HOME", "/x/home", 1);
    ::setenv("XDG_DATA_DIRS", "/x/a::/x/b", 1);
    EXPECT_EQ(DesktopPackages::XdgDataFolders(),
              (std::vector<std::filesystem::path>{"/x/home", "/x/a", "/x/b"}));
    ::unsetenv("XDG_DATA_HOME");
    ::unsetenv("XDG_DATA_DIRS");
}

}  // namespace
}  // namespace fg::test
