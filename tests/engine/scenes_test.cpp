// Scenes load at the end of the frame, destroy what does not survive, and are read from checked
// scene files with prefabs.
#include <gtest/gtest.h>

#include "match/InGameUi.h"
#include "platform/ui.h"
#include "tests/support/headless.h"
#include "tests/support/recorder.h"

namespace fg::test {
namespace {

GameSetup TwoScenes() {
    GameSetup s;
    s.types = &TestTypes();
    s.scenes = {{"first.json", R"({"objects": [
                    {"name": "Keeper", "components": [{"type": "Recorder", "label": "keeper", "recordSteps": false}]},
                    {"name": "Gone", "components": [{"type": "Recorder", "label": "gone", "recordSteps": false}],
                     "children": [{"name": "GoneChild"}]}]})"},
                {"second.json", R"({"objects": [
                    {"name": "New", "components": [{"type": "Recorder", "label": "new", "recordSteps": false}]}]})"}};
    return s;
}

class Scenes : public ::testing::Test {
protected:
    void SetUp() override { Recorder::journal().clear(); }
};

TEST_F(Scenes, ALoadTakesEffectAtTheEndOfTheFrameAndKeepsSurvivors) {
    HeadlessGame game(TwoScenes());
    Handle<GameObject> gone = &game.Get("Gone");
    Handle<GameObject> child = &game.Get("GoneChild");
    game.world().DontDestroyOnLoad(game.Get("Keeper"));
    game.world().LoadScene("second");
    EXPECT_EQ(game.world().activeScene().name, "first");
    EXPECT_TRUE(gone);
    game.Frame();
    EXPECT_EQ(game.world().activeScene().buildIndex, 1);
    EXPECT_FALSE(gone);
    EXPECT_FALSE(child);
    EXPECT_TRUE(game.Exists("Keeper"));
    EXPECT_TRUE(game.Exists("New"));
    EXPECT_EQ(JournalWith("OnDestroy"), (std::vector<std::string>{"gone:OnDestroy"}));
    game.Frame();
    EXPECT_EQ(JournalWith("Start"), (std::vector<std::string>{"keeper:Start", "gone:Start", "new:Start"}));
}

TEST_F(Scenes, AnUnknownSceneIsLoggedAndIgnored) {
    HeadlessGame game(TwoScenes());
    game.world().LoadScene(7);
    game.world().LoadScene("third");
    game.Frame();
    EXPECT_EQ(game.world().activeScene().name, "first");
    EXPECT_EQ(game.LogTexts(), (std::vector<std::string>{
                                   "no scene with build index 7 (the build order has 2)",
                                   "no scene named 'third' in the build order"}));
}

TEST_F(Scenes, FindsComponentsByTypeOnShownObjectsOnly) {
    HeadlessGame game(TwoScenes());
    EXPECT_EQ(game.world().FindObjectsOfType<Recorder>().size(), 2u);
    game.Get("Gone").SetActive(false);
    EXPECT_EQ(game.world().FindObjectsOfType<Recorder>().size(), 1u);
    EXPECT_EQ(game.world().FindObjectOfType<Recorder>()->label, "keeper");
    EXPECT_EQ(game.world().Find("Gone"), nullptr);
}

TEST_F(Scenes, PrefabsArePlacedWithOverridesAndResolveTheirOwnNamesFirst) {
    GameSetup s;
    s.types = &TestTypes();
    s.files["prefabs/screen.json"] = R"({"name": "Screen",
        "components": [{"type": "InGameUi", "menu": "Menu", "scoreText": "Menu/Label"}],
        "children": [{"name": "Menu", "children": [
            {"name": "Label", "components": [{"type": "Text", "text": "hi"}]},
            {"name": "Go", "components": [{"type": "Button", "onClick": "InGameUi.PlaybuttonPress"}]}]}]})";
    s.scenes = {{"level.json", R"({"objects": [
        {"name": "Menu"},
        {"prefab": "screen", "name": "Left", "position": [1, 2, 3],
         "overrides": {"": {"InGameUi": {"Score": 7}}, "Menu/Label": {"Text": {"text": "LEFT"}}}},
        {"prefab": "screen", "name": "Right"}]})"}};
    HeadlessGame game(s);
    auto uis = game.world().FindObjectsOfType<InGameUi>();
    ASSERT_EQ(uis.size(), 2u);
    EXPECT_EQ(uis[0]->gameObject().name(), "Left");
    EXPECT_EQ(uis[0]->gameObject().transform().position(), (Vector3{1, 2, 3}));
    EXPECT_EQ(uis[0]->Score, 7);
    EXPECT_EQ(uis[1]->Score, 5);
    EXPECT_EQ(uis[0]->scoreText->text, "LEFT");
    EXPECT_EQ(uis[1]->scoreText->text, "hi");
    EXPECT_EQ(uis[0]->menu->parent(), &uis[0]->gameObject());  // its own Menu, not the scene's
    EXPECT_EQ(uis[1]->menu->parent(), &uis[1]->gameObject());
}

struct BadScene {
    const char* scene;
    const char* message;
};

class SceneErrors : public ::testing::TestWithParam<BadScene> {};

TEST_P(SceneErrors, AreRejectedNamingFileObjectAndField) {
    GameSetup s;
    s.types = &TestTypes();
    s.files["prefabs/p.json"] = R"({"name": "P", "children": [{"name": "C"}]})";
    s.scenes = {{"bad.json", GetParam().scene}};
    try {
        HeadlessGame game(s);
        FAIL() << "accepted";
    } catch (const SceneError& e) {
        EXPECT_EQ(std::string(e.what()), GetParam().message);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, SceneErrors,
    ::testing::Values(
        BadScene{R"({"objects": [{"name": "A", "components": [{"type": "Rocket"}]}]})",
                 "bad.json: object 'A': unknown component type 'Rocket'"},
        BadScene{R"({"objects": [{"name": "A", "components": [{"type": "Player", "speed": 3}]}]})",
                 "bad.json: object 'A': component 'Player': unknown field 'speed'"},
        BadScene{R"({"objects": [{"name": "A", "components": [{"type": "Player", "throughforceinz": "x"}]}]})",
                 "bad.json: object 'A': component 'Player': field 'throughforceinz': expected number, got \"x\""},
        BadScene{R"({"objects": [{"name": "A", "components": [{"type": "InGameUi", "menu": "Nowhere"}]}]})",
                 "bad.json: object 'A': component 'InGameUi': field 'menu': no object named 'Nowhere'"},
        BadScene{R"({"objects": [{"name": "A", "components": [{"type": "InGameUi", "scoreText": "A"}]}]})",
                 "bad.json: object 'A': component 'InGameUi': field 'scoreText': object 'A' has no Text"},
        BadScene{R"({"objects": [{"name": "A", "components": [{"type": "Player", "input": "up"}]}]})",
                 "bad.json: object 'A': component 'Player': field 'input': 'up' is not one of right, left, forward, backward, none"},
        BadScene{R"({"objects": [{"name": "B", "components": [{"type": "Button", "onClick": "InGameUi.jump"}]}]})",
                 "bad.json: object 'B': component 'Button': field 'onClick': InGameUi has no operation 'jump'"},
        BadScene{R"({"objects": [{"name": "B", "components": [{"type": "Button", "onClick": "InGameUi.levelfail"}]}]})",
                 "bad.json: object 'B': component 'Button': field 'onClick': the scene has no InGameUi for 'InGameUi.levelfail'"},
        BadScene{R"({"objects": [{"name": "A"}, {"name": "A"}, {"name": "U", "components": [{"type": "InGameUi", "menu": "A"}]}]})",
                 "bad.json: object 'U': component 'InGameUi': field 'menu': 'A' names 2 objects; use a path such as Parent/A"},
        BadScene{R"({"objects": [{"name": "A", "position": [1, 2]}]})",
                 "bad.json: object 'A': \"position\" must be [x, y, z], got [1,2]"},
        BadScene{R"({"objects": [{"name": "A", "colour": 1}]})", "bad.json: object 'A': unknown key 'colour'"},
        BadScene{R"({"objects": [{"prefab": "q"}]})", "bad.json: unknown prefab 'q' (no prefabs/q.json)"},
        BadScene{R"({"objects": [{"prefab": "p", "overrides": {"D": {"Text": {}}}}]})",
                 "bad.json: prefab 'p': overrides name 'D', which the prefab lacks"}));

TEST(SceneErrorsJson, BrokenJsonNamesTheFile) {
    GameSetup s;
    s.scenes = {{"bad.json", "{\"objects\": ["}};
    try {
        HeadlessGame game(s);
        FAIL() << "accepted";
    } catch (const SceneError& e) {
        EXPECT_TRUE(std::string(e.what()).starts_with("bad.json: not valid JSON")) << e.what();
    }
}

// A process-wide field as the game's singletons keep one: each launch configures it, and a
// component's destructor reads it and clears it, as an instance that owned it would.
class LaunchOwned : public Component {
public:
    static const TypeInfo& Type() {
        static const TypeInfo type = TypeBuilder<LaunchOwned>("LaunchOwned", "test")
                                         .ResetStatics([] { sValue = "reset"; })
                                         .Build();
        return type;
    }
    static inline std::string sValue;
    static inline std::vector<std::string> sSeenAtDestruction;
    ~LaunchOwned() override {
        sSeenAtDestruction.push_back(sValue);
        sValue.clear();
    }
};

TEST(Launch, TheOldObjectsEndBeforeTheResetAndTheConfigurationOfTheNextLaunch) {
    static const TypeRegistry types = [] {
        TypeRegistry t;
        for (auto* type : TestTypes().all()) t.Add(*type);
        t.Add(LaunchOwned::Type());
        return t;
    }();
    HeadlessGame game(R"({"objects": [{"name": "O", "components": [{"type": "LaunchOwned"}]}]})",
                      &types);
    LaunchOwned::sSeenAtDestruction.clear();  // the scene check's own instances
    game.engine().Launch(0, [] { LaunchOwned::sValue = "first"; });
    game.engine().Launch(0, [] { LaunchOwned::sValue = "second"; });
    EXPECT_EQ(LaunchOwned::sSeenAtDestruction, (std::vector<std::string>{"reset", "first"}));
    EXPECT_EQ(LaunchOwned::sValue, "second");
}

}  // namespace
}  // namespace fg::test
