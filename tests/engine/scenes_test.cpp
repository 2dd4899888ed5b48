// Scenes load at the end of the frame, destroy what does not survive, and are read from checked
// scene files with prefabs.
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "engine/core/scene_library.h"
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
    EXPECT_EQ(JournalWith("Start"),
              (std::vector<std::string>{"keeper:Start", "gone:Start", "new:Start"}));
}

// Objects destroyed in one frame leave the world's list one by one, each once its destruction
// is over: an OnDestroy finds neither the objects destroyed before it (its children among them)
// nor, after the frame, any of them.
TEST_F(Scenes, ADestroyedObjectLeavesTheObjectListWhenItsDestructionIsOver) {
    auto recorder = [](const char* label) {
        return std::string(R"({"type": "Recorder", "label": ")") + label +
               R"(", "recordSteps": false, "recordObjects": true})";
    };
    GameSetup s;
    s.types = &TestTypes();
    s.scenes = {{"batch.json", R"({"objects": [{"name": "Keeper"},
                    {"name": "Parent", "components": [)" +
                                   recorder("parent") + R"(],
                     "children": [{"name": "Child", "components": [)" +
                                   recorder("child") + R"(]}]},
                    {"name": "Other", "components": [)" +
                                   recorder("other") + "]}]}"}};
    HeadlessGame game(s);
    game.world().Destroy(game.Get("Other"));
    game.world().Destroy(game.Get("Parent"));
    game.Frame();
    EXPECT_EQ(JournalWith("sees"), (std::vector<std::string>{
                                       "other:sees Keeper Parent Child Other",
                                       "child:sees Keeper Parent Child",
                                       "parent:sees Keeper Parent",
                                   }));
    std::vector<std::string> left;
    for (const GameObject* o : game.world().objects()) left.push_back(o->name());
    EXPECT_EQ(left, std::vector<std::string>{"Keeper"});
}

TEST_F(Scenes, AnUnknownSceneIsLoggedAndIgnored) {
    HeadlessGame game(TwoScenes());
    game.world().LoadScene(7);
    game.world().LoadScene("third");
    game.Frame();
    EXPECT_EQ(game.world().activeScene().name, "first");
    EXPECT_EQ(game.LogTexts(),
              (std::vector<std::string>{"no scene with build index 7 (the build order has 2)",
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
        BadScene{
            R"({"objects": [{"name": "A", "components": [{"type": "Player", "throughforceinz": "x"}]}]})",
            "bad.json: object 'A': component 'Player': field 'throughforceinz': expected number, "
            "got \"x\""},
        BadScene{
            R"({"objects": [{"name": "A", "components": [{"type": "InGameUi", "menu": "Nowhere"}]}]})",
            "bad.json: object 'A': component 'InGameUi': field 'menu': no object named 'Nowhere'"},
        BadScene{
            R"({"objects": [{"name": "A", "components": [{"type": "InGameUi", "scoreText": "A"}]}]})",
            "bad.json: object 'A': component 'InGameUi': field 'scoreText': object 'A' has no "
            "Text"},
        BadScene{
            R"({"objects": [{"name": "A", "components": [{"type": "ManageNotifications", "AllnotificaionMessage": "Hi"}]}]})",
            "bad.json: object 'A': component 'ManageNotifications': field 'AllnotificaionMessage': "
            "expected list of texts, got \"Hi\""},
        BadScene{
            R"({"objects": [{"name": "A", "components": [{"type": "ManageNotifications", "AllnotificaionMessage": ["Hi", 5]}]}]})",
            "bad.json: object 'A': component 'ManageNotifications': field 'AllnotificaionMessage': "
            "index 1: expected text, got 5"},
        BadScene{
            R"({"objects": [{"name": "A", "components": [{"type": "Player", "input": "up"}]}]})",
            "bad.json: object 'A': component 'Player': field 'input': 'up' is not one of right, "
            "left, forward, backward, none"},
        BadScene{
            R"({"objects": [{"name": "B", "components": [{"type": "Button", "onClick": "InGameUi.jump"}]}]})",
            "bad.json: object 'B': component 'Button': field 'onClick': InGameUi has no operation "
            "'jump'"},
        BadScene{
            R"({"objects": [{"name": "B", "components": [{"type": "Button", "onClick": "InGameUi.levelfail"}]}]})",
            "bad.json: object 'B': component 'Button': field 'onClick': the scene has no InGameUi "
            "for 'InGameUi.levelfail'"},
        BadScene{
            R"({"objects": [{"name": "B", "components": [{"type": "Button", "onClick": {"call": "TestMyAds.CallAd_reward"}}]}]})",
            "bad.json: object 'B': component 'Button': field 'onClick': TestMyAds.CallAd_reward "
            "needs an \"argument\": a reward kind (Coins_reward, Health_reward)"},
        BadScene{
            R"({"objects": [{"name": "B", "components": [{"type": "Button", "onClick": {"call": "TestMyAds.CallAd_reward", "argument": "Gold"}}]}]})",
            "bad.json: object 'B': component 'Button': field 'onClick': TestMyAds.CallAd_reward: "
            "'Gold' is not a reward kind (Coins_reward, Health_reward)"},
        BadScene{
            R"({"objects": [{"name": "B", "components": [{"type": "Button", "onClick": {"call": "InGameUi.levelfail", "argument": "x"}}]}]})",
            "bad.json: object 'B': component 'Button': field 'onClick': InGameUi.levelfail takes "
            "no argument, not 'x'"},
        BadScene{
            R"({"objects": [{"name": "N", "components": [{"type": "ManageNotifications"}]}, {"name": "B", "components": [{"type": "Button", "onClick": {"call": "ManageNotifications.ScheduleCustom", "argument": "-1"}}]}]})",
            "bad.json: object 'B': component 'Button': field 'onClick': "
            "ManageNotifications.ScheduleCustom: '-1' is not a whole number of hours from now, 0 "
            "to 87600"},
        BadScene{
            R"({"objects": [{"name": "B", "components": [{"type": "Button", "onClick": {"call": "InGameUi.levelfail", "args": 1}}]}]})",
            "bad.json: object 'B': component 'Button': field 'onClick': unknown key 'args' (call, "
            "target, argument)"},
        BadScene{
            R"({"objects": [{"name": "A"}, {"name": "A"}, {"name": "U", "components": [{"type": "InGameUi", "menu": "A"}]}]})",
            "bad.json: object 'U': component 'InGameUi': field 'menu': 'A' names 2 objects; use a "
            "path such as Parent/A"},
        BadScene{R"({"objects": [{"name": "A", "position": [1, 2]}]})",
                 "bad.json: object 'A': \"position\" must be [x, y, z], got [1,2]"},
        BadScene{R"({"objects": [{"name": "A", "colour": 1}]})",
                 "bad.json: object 'A': unknown key 'colour'"},
        BadScene{R"({"objects": [{"prefab": "q"}]})",
                 "bad.json: unknown prefab 'q' (no prefabs/q.json)"},
        BadScene{R"({"objects": [{"prefab": "p", "overrides": {"D": {"Text": {}}}}]})",
                 "bad.json: prefab 'p': overrides name 'D', which the prefab lacks"},
        BadScene{
            R"({"objects": [{"name": "A", "components": [{"type": "Rigidbody", "mass": 0}]}]})",
            "bad.json: object 'A': component 'Rigidbody': field 'mass': must be above 0 and at "
            "most 1e+06, got 0"},
        BadScene{
            R"({"objects": [{"name": "A", "components": [{"type": "Rigidbody", "mass": 1e7}]}]})",
            "bad.json: object 'A': component 'Rigidbody': field 'mass': must be above 0 and at "
            "most 1e+06, got 10000000.0"},
        BadScene{
            R"({"objects": [{"name": "A", "components": [{"type": "BoxCollider", "size": [1, -1, 1]}]}]})",
            "bad.json: object 'A': component 'BoxCollider': field 'size': must be in each "
            "coordinate 0 to 10000, got [1,-1,1]"},
        BadScene{
            R"({"objects": [{"name": "A", "components": [{"type": "SphereCollider", "radius": 1e300}]}]})",
            "bad.json: object 'A': component 'SphereCollider': field 'radius': must fit a 32-bit "
            "float, got 1e+300"},
        BadScene{
            R"({"objects": [{"name": "A", "components": [{"type": "InGameUi", "Score": 10000000000}]}]})",
            "bad.json: object 'A': component 'InGameUi': field 'Score': must fit a 32-bit integer, "
            "got 10000000000"},
        BadScene{
            R"({"objects": [{"name": "A", "components": [{"type": "Panel", "color": [2, 0, 0]}]}]})",
            "bad.json: object 'A': component 'Panel': field 'color': must be in each coordinate 0 "
            "to 1, got [2,0,0]"},
        BadScene{
            R"({"objects": [{"name": "A", "components": [{"type": "Panel", "rect": [0, 0, -5, 10]}]}]})",
            "bad.json: object 'A': component 'Panel': field 'rect': width and height must be at "
            "least 0, got [0,0,-5,10]"},
        BadScene{R"({"objects": [{"name": "A", "position": [0, 1e6, 0]}]})",
                 "bad.json: object 'A': \"position\": must be in each coordinate -100000 to "
                 "100000, got [0,1000000.0,0]"},
        BadScene{R"({"objects": [{"name": "A", "scale": [1, 0, 1]}]})",
                 "bad.json: object 'A': \"scale\": must be in each coordinate above 0 and at most "
                 "10000, got [1,0,1]"},
        BadScene{R"({"objects": [{"name": "A", "rotation": [0, 1e39, 0]}]})",
                 "bad.json: object 'A': \"rotation\": must fit a 32-bit float, got [0,1e+39,0]"},
        BadScene{
            R"({"objects": [{"name": "A", "components": [{"type": "Rigidbody", "mass": 1e999}]}]})",
            "bad.json:1:77: not valid JSON: number overflow parsing '1e999'"},
        BadScene{"{\"objects\": [{\"name\": \"A\",\n \"name\": \"B\"}]}",
                 "bad.json:2:7: not valid JSON: key 'name' is given twice in one object"}));

TEST(SceneErrorsJson, BrokenJsonNamesTheFile) {
    GameSetup s;
    s.scenes = {{"bad.json", "{\"objects\": ["}};
    try {
        HeadlessGame game(s);
        FAIL() << "accepted";
    } catch (const SceneError& e) {
        EXPECT_TRUE(std::string(e.what()).starts_with("bad.json:1:14: not valid JSON: "))
            << e.what();
    }
}

// Scenes made to exhaust the loader: each ends in one message, with no recursion as deep as the
// text and no work beyond the scene's bounds.
struct HugeScene {
    std::string name;
    std::string scene;
    std::string message;  // a part of it
    std::map<std::string, std::string> prefabs = {};
};

std::string NestedChildren(int levels) {
    std::string open, close;
    for (int i = 0; i < levels; ++i) {
        open += R"({"name": "N", "children": [)";
        close += "]}";
    }
    return R"({"objects": [)" + open + close + "]}";
}

std::string List(int count, const std::string& item) {
    std::string list;
    for (int i = 0; i < count; ++i) list += (i ? ", " : "") + item;
    return list;
}

std::string ObjectList(int count, const std::string& object) {
    return R"({"objects": [)" + List(count, object) + "]}";
}

std::string ManyFields(int count) {
    std::string fields;
    for (int i = 0; i < count; ++i) fields += ", \"k" + std::to_string(i) + "\": 0";
    return R"({"objects": [{"name": "A", "components": [{"type": "Text")" + fields + "}]}]}";
}

const std::string kLongTag = R"({"name": "P", "tag": ")" + std::string(100000, 't') + "\"}";

class HugeScenes : public ::testing::TestWithParam<HugeScene> {};

TEST_P(HugeScenes, AreRejectedWithOneMessage) {
    std::map<std::string, std::string> files = GetParam().prefabs;
    files["build.json"] = R"({"scenes": ["s.json"]})";
    files["s.json"] = GetParam().scene;
    try {
        SceneLibrary::FromTexts(files, TestTypes());
        FAIL() << "accepted";
    } catch (const SceneError& e) {
        EXPECT_NE(std::string(e.what()).find(GetParam().message), std::string::npos) << e.what();
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, HugeScenes,
    ::testing::Values(
        HugeScene{"ChildrenNested2000Deep", NestedChildren(2000),
                  "s.json:1:3443: not valid JSON: arrays and objects nested more than 256 deep"},
        HugeScene{"ChildrenNested65Deep", NestedChildren(65), "objects nested more than 64 deep"},
        HugeScene{"AFieldNested20000Deep",
                  R"({"objects": [{"name": "A", "components": [{"type": "Text", "text": )" +
                      std::string(20000, '[') + std::string(20000, ']') + "}]}]}",
                  "not valid JSON: arrays and objects nested more than 256 deep"},
        HugeScene{"AComponentOf40000Keys", ManyFields(40000),
                  "s.json: object 'A': component 'Text': unknown field 'k0'"},
        HugeScene{"TenThousandAndOneObjects", ObjectList(10001, R"({"name": "A"})"),
                  "a scene holds at most 10000 objects"},
        HugeScene{"SixtyFiveComponents",
                  R"({"objects": [{"name": "A", "components": [)" +
                      List(65, R"({"type": "Text"})") + "]}]}",
                  "s.json: object 'A': more than 64 components"},
        HugeScene{"PrefabCopiesBeyondTheBound",
                  ObjectList(200, R"({"prefab": "p"})"),
                  "the scene expands to more than 16 MiB of prefab text",
                  {{"prefabs/p.json", kLongTag}}},
        HugeScene{"APrefabInsideItself",
                  ObjectList(1, R"({"prefab": "p"})"),
                  "prefabs nested more than 8 deep",
                  {{"prefabs/p.json", R"({"name": "P", "children": [{"prefab": "p"}]})"}}},
        HugeScene{
            "SixtyFiveReminderLines",
            R"({"objects": [{"name": "A", "components": [{"type": "ManageNotifications", "AllnotificaionMessage": [)" +
                List(65, R"("line")") + "]}]}]}",
            "s.json: object 'A': component 'ManageNotifications': field "
            "'AllnotificaionMessage': at most 64 entries, got 65"},
        HugeScene{"ALongName", ObjectList(1, R"({"name": ")" + std::string(300, 'n') + "\"}"),
                  "an object name is at most 256 characters"}),
    [](const ::testing::TestParamInfo<HugeScene>& c) { return c.param.name; });

TEST(SceneTexts, ABuildOrderNamesOnlyFilesInsideTheFolder) {
    for (const char* entry : {"../s.json", "/etc/s.json", "a/./s.json", "s.txt"}) {
        std::map<std::string, std::string> files = {
            {"build.json", std::string(R"({"scenes": [")") + entry + "\"]}"}};
        try {
            SceneLibrary::FromTexts(files, TestTypes());
            FAIL() << entry << " accepted";
        } catch (const SceneError& e) {
            EXPECT_NE(std::string(e.what()).find("is not a .json file inside the scenes folder"),
                      std::string::npos)
                << e.what();
        }
    }
}

// Pages follow the levels in the build order: reached by name or index, not counted as levels.
TEST(SceneTexts, PagesFollowTheLevels) {
    SceneLibrary lib = SceneLibrary::FromTexts({{"build.json", R"({"scenes": ["a.json", "b.json"],
                                                                  "pages": ["page.json"]})"},
                                                {"a.json", R"({"objects": []})"},
                                                {"b.json", R"({"objects": []})"},
                                                {"page.json", R"({"objects": []})"}},
                                               TestTypes());
    EXPECT_EQ(lib.count(), 3);
    EXPECT_EQ(lib.levelOrderCount(), 2);
    EXPECT_EQ(lib.IndexOf("page"), 2);
    for (auto [build, message] : std::initializer_list<std::pair<const char*, const char*>>{
             {R"({"scenes": ["a.json"], "pages": "page.json"})",
              "build.json: \"pages\" is a list of file names, got \"page.json\""},
             {R"({"scenes": ["a.json"], "pages": ["a.json"]})",
              "build.json: scene 'a' is listed twice"},
             {R"({"scenes": ["a.json"], "pages": ["../page.json"]})",
              "build.json: '../page.json' is not a .json file inside the scenes folder"},
             {R"({"pages": ["a.json"]})", "build.json: needs a non-empty \"scenes\" list"}}) {
        try {
            SceneLibrary::FromTexts({{"build.json", build}, {"a.json", R"({"objects": []})"}},
                                    TestTypes());
            FAIL() << build << " accepted";
        } catch (const SceneError& e) {
            EXPECT_EQ(std::string(e.what()), message);
        }
    }
}

TEST(SceneTexts, LoadFromMemoryWithPrefabs) {
    SceneLibrary lib = SceneLibrary::FromTexts(
        {{"build.json", R"({"scenes": ["a.json", "sub/b.json"]})"},
         {"a.json", R"({"objects": [{"prefab": "p", "name": "Q"}]})"},
         {"sub/b.json", R"({"objects": []})"},
         {"prefabs/p.json", R"({"name": "P", "components": [{"type": "Text", "text": "hi"}]})"}},
        TestTypes());
    EXPECT_EQ(lib.count(), 2);
    EXPECT_EQ(lib.IndexOf("b"), 1);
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
