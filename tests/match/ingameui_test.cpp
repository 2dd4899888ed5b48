// The match screen: Play, Next, Retry, More games and the first result.
#include <gtest/gtest.h>

#include "engine/host/outputs.h"
#include "match/Enemy.h"
#include "tests/match/match_fixture.h"

namespace fg::test {
namespace {

// Reads the state with all parents taken into account, so an active panel under a hidden parent
// counts as not shown.
bool Shown(Match& m, const char* name) {
    return m.Get(name).activeInHierarchy();
}

// Press and release go in separate frames, like a real tap. The centre is taken before the press,
// so both events hit the same point even if the click changes the layout.
void Click(Match& m, const char* button) {
    Vector2 c = m.Get<Button>(button).rect.Center();
    m.Frame(FingerDown(c));
    m.Frame(FingerUp(c));
}

TEST(MatchScreen, StartsWithTheMenuAndPlayReleasesTheDefenders) {
    Match m(MatchScene(R"({"name": "D", "components": [{"type": "Enemy"}]})"));
    EXPECT_TRUE(Shown(m, "Menu"));
    EXPECT_FALSE(Shown(m, "LevelComplete"));
    EXPECT_FALSE(Shown(m, "LevelFailed"));
    EXPECT_FALSE(m.Get<Enemy>("D").startmove);
    Click(m, "Play");
    EXPECT_FALSE(Shown(m, "Menu"));
    EXPECT_TRUE(m.Get<Enemy>("D").startmove);
    EXPECT_EQ(m.ui().enemies.size(), 1u);
    EXPECT_TRUE(m.Forces("Impulse").empty());  // the click kicked nothing
}

// The score is 5 plus 5 for a defender, so an empty level gives 5 (three defenders give 20).
TEST(MatchScreen, ALevelWithoutDefendersScoresFiveAndASecondGoalChangesNothing) {
    Match m;
    m.ui().levelcomplete();
    EXPECT_EQ(m.Get<Text>("Score").text, "SCORE 5");
    EXPECT_TRUE(Shown(m, "GoalParticle"));
    // A value unlike the shown one: if the second call wrote the text again, the label would no
    // longer read 5.
    m.ui().Score = 50;
    m.ui().levelcomplete();
    EXPECT_EQ(m.Get<Text>("Score").text, "SCORE 5");
}

// Scene 0 is the loading scene and the levels follow it, so with five levels, build index 5 is the
// last one.
TEST(MatchScreen, NextLoadsTheFollowingLevelAndStoresIt) {
    Match m(MatchScene(), 5);
    m.world().LoadScene(4);
    // The load needs frames to take effect. `ui()` looks the screen up anew at the next call, so
    // it finds the one in the loaded level and not the destroyed one.
    m.Frames(2);
    m.ui().onNextButtonPress();
    m.Frame();
    EXPECT_EQ(m.world().activeScene().buildIndex, 5);
    EXPECT_EQ(m.session().prefs().GetInt("gamenum"), 5);
}

// With two levels the last index is 2. Going on from there must give 1, since 0 is the loading
// scene.
TEST(MatchScreen, NextOnTheLastLevelGoesBackToTheFirst) {
    Match m(MatchScene(), 2);
    m.world().LoadScene(2);
    m.Frames(2);
    m.ui().onNextButtonPress();
    m.Frame();
    EXPECT_EQ(m.world().activeScene().buildIndex, 1);
    EXPECT_EQ(m.session().prefs().GetInt("gamenum"), 1);
}

TEST(MatchScreen, RetrySchedulesTheRetryAdInTheReloadedLevelOnly) {
    Match m(MatchScene(), 2);
    m.ui().onretrybuttonpress();
    // The flag is static, so it outlives the scene that set it. The reloaded level's screen uses
    // it and clears it, which the check after the two frames shows.
    EXPECT_TRUE(InGameUi::M_retry);
    m.Frames(2);
    EXPECT_FALSE(InGameUi::M_retry);
    std::vector<std::string> scheduled;
    for (auto& t : m.traces())
        if (t.find("InGameUi.failad") != std::string::npos) scheduled.push_back(t);
    ASSERT_EQ(scheduled.size(), 1u);
    EXPECT_EQ(scheduled[0],
              "call scheduled MatchScreen InGameUi.failad due 1.060");  // AddDelay_lf after
    // A second load, this time without a retry. Traces pile up over the whole session, so the
    // total must stay at the one call counted above.
    m.ui().onNextButtonPress();
    m.Frames(2);
    int failads = 0;
    for (auto& t : m.traces())
        failads += t.find("scheduled MatchScreen InGameUi.failad") != std::string::npos;
    EXPECT_EQ(failads, 1);
}

TEST(MatchScreen, MoreGamesOpensTheStorePageOfThePromotedTitle) {
    Match m;
    Click(m, "Play");
    m.ui().levelcomplete();
    m.Frame();
    Click(m, "MoreGames");
    auto outputs = m.session().outputs().all();
    // The clicks and the goal leave sounds among the outputs; without them the link must be the
    // single one left.
    std::erase_if(outputs, [](const Output& o) { return o.kind == "sound"; });
    ASSERT_EQ(outputs.size(), 1u);
    EXPECT_EQ(outputs[0].kind, "link");
    EXPECT_EQ(std::get<std::string>(outputs[0].members[0].second), "market://details?id=false");
}

}  // namespace
}  // namespace fg::test
