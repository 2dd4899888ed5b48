#include "match/InGameUi.h"

#include <string>

#include "ads/ZuData.h"
#include "match/Enemy.h"
#include "match/MatchSounds.h"
#include "platform/app.h"
#include "platform/pref_keys.h"
#include "platform/prefs.h"
#include "platform/world.h"

namespace fg {

bool InGameUi::M_retry = false;

namespace {
const Operation<InGameUi> kPlay{"PlaybuttonPress", &InGameUi::PlaybuttonPress};
const Operation<InGameUi> kNext{"onNextButtonPress", &InGameUi::onNextButtonPress};
const Operation<InGameUi> kRetry{"onretrybuttonpress", &InGameUi::onretrybuttonpress};
const Operation<InGameUi> kMoreGames{"moregames", &InGameUi::moregames};
const Operation<InGameUi> kLevelComplete{"levelcomplete", &InGameUi::levelcomplete};
const Operation<InGameUi> kLevelFail{"levelfail", &InGameUi::levelfail};

constexpr int kFirstLevel = 1;  // build index 0 is the loading scene

bool Shown(const Handle<GameObject>& o) {
    return o && o->activeInHierarchy();
}
void Show(const Handle<GameObject>& o, bool shown) {
    if (o) o->SetActive(shown);
}
}  // namespace

const Operation<InGameUi> InGameUi::kFailAd{"failad", &InGameUi::failad};

const TypeInfo& InGameUi::Type() {
    static const TypeInfo type =
        TypeBuilder<InGameUi>("InGameUi",
                              "The match screen: pre-match, complete and failed panels.")
            .Field("levelCompletepanel", &InGameUi::levelCompletepanel, "the level-complete panel")
            .Field("levelfailpanel", &InGameUi::levelfailpanel, "the level-failed panel")
            .Field("menu", &InGameUi::menu, "the pre-match panel with the Play button")
            .Field("scoreText", &InGameUi::scoreText, "the score line of the complete panel")
            .Field("Score", &InGameUi::Score, "the match score, from 5", "", AtLeast(0))
            .Field("GoalParticle", &InGameUi::GoalParticle, "the goal celebration")
            .Field("enemies", &InGameUi::enemies, "the defenders released by Play")
            .Operation(kPlay)
            .Operation(kNext)
            .Operation(kRetry)
            .Operation(kMoreGames)
            .Operation(kLevelComplete)
            .Operation(kLevelFail)
            .Operation(kFailAd)
            .ResetStatics([] { InGameUi::M_retry = false; })
            .Build();
    return type;
}

void InGameUi::Start() {
    if (ZuData::mee) ZuData::mee->ShowBanner();
    if (M_retry) {
        Invoke(kFailAd, ZuData::AddDelay_lf);
        M_retry = false;
    }
}

void InGameUi::failad() {
    if (ZuData::mee) ZuData::mee->showads_unity();
}

void InGameUi::PlaybuttonPress() {
    std::vector<Enemy*> found = world().FindObjectsOfType<Enemy>();
    if (!found.empty()) {
        enemies.assign(found.begin(), found.end());
        for (Enemy* e : found) e->startmove = true;
    }
    Show(menu, false);
    match_sounds::MatchStarted(world());
    mInPlay = true;
}

// The last level is followed by the first one again.
void InGameUi::onNextButtonPress() {
    int next = world().activeScene().buildIndex + 1;
    if (next >= world().sceneCount()) next = kFirstLevel;
    world().LoadScene(next);
    world().prefs().SetInt(pref::kGamesPlayed, next);
}

void InGameUi::onretrybuttonpress() {
    M_retry = true;
    world().LoadScene(world().activeScene().buildIndex);
}

void InGameUi::moregames() {
    world().app().OpenURL("market://details?id=" + ZuData::MenuAdUrl);
}

bool InGameUi::ResultShown() const {
    return Shown(levelCompletepanel) || Shown(levelfailpanel);
}

void InGameUi::levelcomplete() {
    if (ResultShown()) return;
    if (scoreText) scoreText->text = "SCORE " + std::to_string(Score);
    Show(levelCompletepanel, true);
    Show(GoalParticle, true);
    match_sounds::GoalScored(world());
    mInPlay = false;
    if (ZuData::mee) ZuData::mee->Show_Ad(ZuData::AddDelay, "LC");
}

void InGameUi::levelfail() {
    if (ResultShown()) return;
    Show(levelfailpanel, true);
    match_sounds::LevelFailed(world());
    mInPlay = false;
}

void InGameUi::OnDestroy() {
    if (mInPlay) match_sounds::MatchLeft(world());
}

}  // namespace fg
