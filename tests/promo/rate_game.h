// The shipped rate prompt prefab in a scene of its own, headless, with taps on its controls and
// a look at what it did: the panel's state, the store links and the mails it handed over.
#pragma once

#include <sys/stat.h>

#include <string>
#include <vector>

#include "platform/pref_keys.h"
#include "platform/prefs.h"
#include "platform/ui.h"
#include "promo/RateManager.h"
#include "tests/support/command.h"
#include "tests/support/headless.h"

namespace fg::test {

constexpr const char* kFeedbackMailbox = "feedback@flickgoal.test";
constexpr const char* kFeedbackPassword = "s3cret-feedback";

// Mail settings for a server on 127.0.0.1, with an owner-only password file in `dir`.
inline MailSettings LoopbackMail(const TempDir& dir, int port, const std::string& caBundle = {},
                                 double timeLimit = 1) {
    MailSettings m;
    m.mailbox = kFeedbackMailbox;
    m.smtpHost = "127.0.0.1";
    m.smtpPort = port;
    m.caBundle = caBundle;
    m.timeLimit = timeLimit;
    m.passwordFile = dir.Write("password", std::string(kFeedbackPassword) + "\n").string();
    ::chmod(m.passwordFile.c_str(), 0600);
    return m;
}

class RateGame {
public:
    explicit RateGame(MailSettings mail = {}) : mGame(Setup(), WithMail(std::move(mail))) {
        world().prefs().SetString(pref::kRated, "false");
        mGame.Frames(1);
    }

    HeadlessGame& game() { return mGame; }
    World& world() { return mGame.world(); }
    void Open() { mGame.Get("RatePanel").SetActive(true); }
    // A finger pressed and released on the control (Star1..Star5, Submit, Close).
    void Tap(const std::string& control) {
        Vector2 at = mGame.Get<Button>(control).rect.Center();
        mGame.Frame(FingerDown(at));
        mGame.Frame(FingerUp(at));
    }
    void Seconds(double s) { mGame.Frames(int(s / HeadlessGame::kDt + 0.5)); }

    bool PanelShown() { return mGame.Get("RatePanel").activeSelf(); }
    bool StarsShown() { return mGame.Get("Stars").activeSelf(); }
    bool SubmitUsable() { return mGame.Get<Button>("Submit").interactable; }
    std::string Rated() { return world().prefs().GetString(pref::kRated); }
    // "W" for a white star, "g" for a grey one, first star first.
    std::string Tints() {
        std::string t;
        for (int i = 1; i <= 5; ++i)
            t +=
                mGame.Get<Image>("Star" + std::to_string(i)).color == Color{1, 1, 1, 1} ? 'W' : 'g';
        return t;
    }
    std::vector<std::string> Members(const std::string& kind, const std::string& member) {
        std::vector<std::string> found;
        for (const Output& o : mGame.session().outputs().all())
            if (o.kind == kind)
                for (auto& [name, value] : o.members)
                    if (name == member) found.push_back(std::get<std::string>(value));
        return found;
    }
    std::size_t LogCount(const std::string& text) {
        std::size_t n = 0;
        for (const std::string& line : mGame.LogTexts()) n += line.find(text) != std::string::npos;
        return n;
    }

private:
    static GameSetup Setup() {
        GameSetup s;
        s.scenes = {{"rate.json", R"({"objects": [{"prefab": "rate_prompt"}]})"}};
        s.files = {{"prefabs/rate_prompt.json",
                    ReadFile(std::string(FG_SOURCE_DIR) + "/scenes/prefabs/rate_prompt.json")}};
        return s;
    }
    static Settings WithMail(MailSettings mail) {
        Settings s;
        s.mail = std::move(mail);
        return s;
    }
    HeadlessGame mGame;
};

}  // namespace fg::test
