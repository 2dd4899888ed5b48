// The stadium as the drawing builds it: its geometry beside (never on) the pitch, the crowd's
// seats and density, the boards and their texture, the cheer and its timing, the look read
// from the scene, and the light of the time of day.
#include "engine/render/stadium.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <set>

#include "engine/render/boards.h"
#include "engine/render/crowd.h"
#include "engine/render/draw_list.h"
#include "engine/render/floodlights.h"
#include "engine/render/stadium_mesh.h"
#include "platform/physics.h"
#include "tests/support/command.h"
#include "tests/support/headless.h"

namespace fg::test {
namespace {

StadiumLook DefaultLook() {
    Stadium s;
    return StadiumWatch::LookOf(s, {0, 0, -4}, "Flick Goal", "Penalty King");
}

// Where the field of play and its run-off lie for a look centred at z = -4: the goal line at
// z = 20, the turf 19 m across and 5 m beyond each end line.
bool OnTheTurf(Vector3 p) {
    return std::abs(p.x) < 19 && p.z > -4 - 29 && p.z < -4 + 29;
}

TEST(Stadium, NothingOfItStandsOnThePitchOrItsRunOff) {
    StadiumGeometry g = BuildStadium(DefaultLook());
    ASSERT_FALSE(g.triangles.empty());
    for (const StadiumVertex& v : g.triangles)
        ASSERT_FALSE(OnTheTurf(v.position) && v.position.y > 0.01f)
            << "a stand's vertex at " << v.position.x << " " << v.position.y << " " << v.position.z;
    for (const Seat& s : g.seats) ASSERT_FALSE(OnTheTurf(s.position));
    for (const Board& b : g.boards) {
        // Boards stand at the turf's edge, beyond the lines of the field of play.
        EXPECT_TRUE(std::abs(b.centre.x) > 15 || b.centre.z > 20 || b.centre.z < -28);
        EXPECT_NEAR(b.right.Length(), 1, 1e-5f);
    }
    for (const StadiumVertex& v : g.triangles) ASSERT_NEAR(v.normal.Length(), 1, 1e-4f);
}

TEST(Stadium, FourStandsOfSeatsAndAFewThousandSpectators) {
    StadiumLook look = DefaultLook();
    StadiumGeometry g = BuildStadium(look);
    ASSERT_EQ(g.groups.size(), 4u) << "a stand on each side";
    std::size_t seated = 0, first = 0;
    for (const SeatGroup& group : g.groups) {
        EXPECT_EQ(group.first, first) << "the groups follow one another";
        first += group.count;
        ASSERT_GT(group.count, 1000u);
        for (std::size_t i = group.first + 1; i < group.first + group.count; ++i)
            ASSERT_LE(g.seats[i - 1].take, g.seats[i].take) << "a prefix is the crowd";
        for (std::size_t i = group.first; i < group.first + group.count; ++i) {
            Vector3 p = g.seats[i].position;
            ASSERT_TRUE(p.x >= group.low.x && p.y >= group.low.y && p.z >= group.low.z &&
                        p.x <= group.high.x && p.y <= group.high.y && p.z <= group.high.z);
        }
        seated += TakenSeats(g.seats, group, look.crowdDensity);
    }
    EXPECT_EQ(first, g.seats.size());
    EXPECT_GT(seated, 3000u);
    EXPECT_LT(seated, 9000u);
    // The share of seats taken follows the density, and none is taken at 0.
    for (float density : {0.0f, 0.25f, 0.5f, 1.0f}) {
        std::size_t taken = 0;
        for (const SeatGroup& group : g.groups) taken += TakenSeats(g.seats, group, density);
        EXPECT_NEAR(double(taken) / double(g.seats.size()), density, 0.03) << density;
    }
    std::set<std::tuple<float, float, float>> shirts;
    for (const Seat& s : g.seats) shirts.insert({s.shirt.r, s.shirt.g, s.shirt.b});
    EXPECT_GE(shirts.size(), 6u) << "varied shirts";
}

TEST(Stadium, TheSameLookGivesTheSameStadiumAndTheSeedAnotherCrowd) {
    StadiumLook look = DefaultLook();
    StadiumGeometry a = BuildStadium(look), b = BuildStadium(look);
    ASSERT_EQ(a.seats.size(), b.seats.size());
    for (std::size_t i = 0; i < a.seats.size(); ++i) {
        ASSERT_EQ(a.seats[i].position, b.seats[i].position);
        ASSERT_EQ(a.seats[i].phase, b.seats[i].phase);
    }
    look.seed = 2;
    StadiumGeometry c = BuildStadium(look);
    int moved = 0;
    for (std::size_t i = 0; i < 200; ++i) moved += !(a.seats[i].position == c.seats[i].position);
    EXPECT_GT(moved, 150) << "another seed fills other seats first";
}

TEST(Stadium, TheCheerRisesHoldsAndSettles) {
    struct Case {
        float since, amount;
    } cases[] = {{-1, 0}, {0, 0},        {0.165f, 0.5f}, {0.33f, 1}, {3, 1},
                 {5, 1},  {5.75f, 0.5f}, {6.5f, 0},      {60, 0}};
    for (const Case& c : cases) EXPECT_NEAR(CheerAmount(c.since), c.amount, 1e-3f) << c.since;
}

const char* kScene = R"({"objects": [
  {"name": "Celebration", "active": false},
  {"name": "Ground", "position": [0, 0, -4],
   "components": [{"type": "Stadium", "crowdDensity": 0.4, "timeOfDay": "Night",
                   "cheerOn": "Celebration", "seed": 5}]}
]})";

TEST(Stadium, TheWatchReadsTheSceneAndCountsTheCheerFromEachShowing) {
    HeadlessGame game(kScene);
    StadiumWatch watch;
    std::optional<StadiumDraw> d = watch.Build(game.world(), 0.02f);
    ASSERT_TRUE(d);
    EXPECT_EQ(d->look.timeOfDay, Stadium::TimeOfDay::Night);
    EXPECT_FLOAT_EQ(d->look.crowdDensity, 0.4f);
    EXPECT_EQ(d->look.seed, 5);
    EXPECT_EQ(d->look.centre, (Vector3{0, 0, -4}));
    EXPECT_EQ(d->look.boardTexts, (std::vector<std::string>{game.world().app().productName(),
                                                            game.world().app().promotedTitle()}))
        << "no texts named: the product and the promoted title";
    EXPECT_LT(d->sinceCheer, 0) << "no cheer before the celebration shows";

    d = watch.Build(game.world(), 0.5f);
    EXPECT_FLOAT_EQ(d->time, 0.5f);
    game.Get("Celebration").SetActive(true);
    d = watch.Build(game.world(), 0.1f);
    EXPECT_FLOAT_EQ(d->sinceCheer, 0) << "the moment it shows";
    d = watch.Build(game.world(), 1.0f);
    EXPECT_FLOAT_EQ(d->sinceCheer, 1.0f) << "while it stays shown the cheer goes on";
    game.Get("Celebration").SetActive(false);
    watch.Build(game.world(), 1.0f);
    game.Get("Celebration").SetActive(true);
    d = watch.Build(game.world(), 0.1f);
    EXPECT_FLOAT_EQ(d->sinceCheer, 0) << "shown again: a new cheer";

    game.Get("Ground").SetActive(false);
    EXPECT_FALSE(watch.Build(game.world(), 0.1f)) << "a hidden stadium is not drawn";
}

TEST(Stadium, BoardTextsTheSceneNamesBlankOnesLeftOut) {
    struct Case {
        std::vector<std::string> named;
        std::string product, promoted;
        std::vector<std::string> shown;
    } cases[] = {
        {{"FLICK", " ", "GOAL"}, "P", "Q", {"FLICK", "GOAL"}},
        {{}, "Flick Goal", " ", {"Flick Goal"}},
        {{" "}, "", "", {" "}},  // something to draw on the boards, never nothing
    };
    for (const Case& c : cases) {
        Stadium s;
        s.boardTexts = c.named;
        EXPECT_EQ(StadiumWatch::LookOf(s, {}, c.product, c.promoted).boardTexts, c.shown);
    }
}

TEST(Stadium, EveryBoardShowsOneOfTheTexts) {
    StadiumLook look = DefaultLook();
    look.boardTexts = {"A", "B", "C"};
    StadiumGeometry g = BuildStadium(look);
    ASSERT_GT(g.boards.size(), 8u);
    std::set<int> shown;
    for (const Board& b : g.boards) {
        ASSERT_GE(b.text, 0);
        ASSERT_LT(b.text, 3);
        shown.insert(b.text);
    }
    EXPECT_EQ(shown.size(), 3u);
}

// The share of a row's pixels that differ from its ground colour, in columns [x0, x1).
double Lettered(const RgbaImage& image, int row, int x0, int x1, Color ground) {
    int inked = 0, all = 0;
    for (int y = row * kBoardRowHeight + 8; y < (row + 1) * kBoardRowHeight - 8; ++y)
        for (int x = x0; x < x1; ++x, ++all) {
            const std::uint8_t* p = image.at(x, y);
            inked += std::abs(p[0] - int(ground.r * 255 + 0.5f)) > 8 ||
                     std::abs(p[2] - int(ground.b * 255 + 0.5f)) > 8;
        }
    return double(inked) / double(all);
}

TEST(Stadium, TheBoardTextureHasARowATextShrunkToFit) {
    Color ground{0, 0, 0.5f, 1}, letters{1, 1, 1, 1};
    std::vector<std::string> texts = {"GOAL", "A TEXT MUCH LONGER THAN ANY BOARD COULD EVER HOLD",
                                      "bad \xff\xfe bytes"};
    RgbaImage image = BoardTexture(texts, ground, letters);
    ASSERT_EQ(image.width, kBoardTextureWidth);
    ASSERT_EQ(image.height, 3 * kBoardRowHeight);
    for (int row = 0; row < 3; ++row)
        EXPECT_GT(Lettered(image, row, 0, kBoardTextureWidth, ground), 0.02) << row;
    // The short text sits in the middle; the long one is shrunk inside the margins.
    EXPECT_EQ(Lettered(image, 0, 8, 200, ground), 0);
    EXPECT_EQ(Lettered(image, 1, 8, 14, ground), 0);
    EXPECT_EQ(Lettered(image, 1, kBoardTextureWidth - 14, kBoardTextureWidth - 8, ground), 0);
    EXPECT_GT(Lettered(image, 1, 40, 200, ground), 0.02);

    RgbaImage many = BoardTexture(std::vector<std::string>(20, "X"), ground, letters);
    EXPECT_EQ(many.height, kMaxBoardTexts * kBoardRowHeight);
}

float Brightness(Color c) {
    return 0.3f * c.r + 0.6f * c.g + 0.1f * c.b;
}

TEST(Stadium, NightIsDarkWithStarsAndFloodlitFromHighDuskIsLowAndWarm) {
    SceneLight day;
    SceneLight same = LightAt(Stadium::TimeOfDay::Day, day);
    EXPECT_EQ(same.sunDirection, day.sunDirection);
    EXPECT_EQ(same.stars, 0);

    SceneLight night = LightAt(Stadium::TimeOfDay::Night, day);
    EXPECT_LT(Brightness(night.zenith), 0.2f * Brightness(day.zenith));
    EXPECT_LT(Brightness(night.skyAmbient), 0.5f * Brightness(day.skyAmbient));
    EXPECT_GT(Brightness(night.sun), 0.9f) << "the floodlights keep the pitch bright";
    EXPECT_LT(night.sunDirection.y, -0.8f) << "from high over the pitch";
    EXPECT_GT(night.stars, 0);
    EXPECT_EQ(night.sunDisc, 0) << "no sun in the night sky";
    EXPECT_GT(LampGlow(Stadium::TimeOfDay::Night), LampGlow(Stadium::TimeOfDay::Dusk));
    EXPECT_EQ(LampGlow(Stadium::TimeOfDay::Day), 0);

    SceneLight dusk = LightAt(Stadium::TimeOfDay::Dusk, day);
    EXPECT_GT(dusk.sunDirection.y, day.sunDirection.y) << "a lower sun";
    EXPECT_GT(dusk.sun.r - dusk.sun.b, day.sun.r - day.sun.b) << "warmer";
}

TEST(Stadium, ABoxIsInViewUnlessWhollyBeyondOneSideOfIt) {
    Mat4 viewProj = Mat4::Perspective(60, 0.5625f, 0.1f, 400) *
                    Mat4::LookAt({0, 3, -6}, Vector3{0, 3, -6} + Vector3{0, -0.26f, 0.97f});
    struct Case {
        Vector3 low, high;
        bool seen;
    } cases[] = {
        {{-20, 0, 31}, {20, 15, 43}, true},     // the stand behind the goal
        {{-20, 0, -43}, {20, 15, -31}, false},  // the one behind the camera
        {{60, 0, 0}, {70, 5, 10}, false},       // far off to the side
        {{-30, -1, -10}, {30, 1, 10}, true},    // a box around the camera
    };
    for (const Case& c : cases) EXPECT_EQ(BoxInView(viewProj, c.low, c.high), c.seen);
}

TEST(Stadium, EveryShippedLevelStandsInOneThatCheersAtTheGoalSomeAtDuskOrNight) {
    namespace fs = std::filesystem;
    fs::path scenes = fs::path(FG_SOURCE_DIR) / "scenes";
    GameSetup setup;
    for (auto& entry : fs::directory_iterator(scenes / "prefabs"))
        setup.files["prefabs/" + entry.path().filename().string()] = ReadFile(entry.path());
    auto build = nlohmann::json::parse(ReadFile((scenes / "build.json").string()));
    int darker = 0;
    for (std::size_t index = 1; index < build["scenes"].size(); ++index) {
        std::string file = build["scenes"][index];
        setup.scenes = {{file, ReadFile((scenes / file).string())}};
        HeadlessGame game(setup);
        std::vector<Stadium*> stadiums = game.world().FindObjectsOfType<Stadium>();
        ASSERT_EQ(stadiums.size(), 1u) << file;
        const GameObject& o = stadiums[0]->gameObject();
        EXPECT_EQ(o.GetComponentInChildren<Collider>(), nullptr) << file << ": nothing collides";
        GameObject* cheer = stadiums[0]->cheerOn.Get();
        ASSERT_NE(cheer, nullptr) << file;
        EXPECT_EQ(cheer->name(), "GoalParticle") << file;
        darker += stadiums[0]->timeOfDay != Stadium::TimeOfDay::Day;

        DrawListBuilder builder;
        ASSERT_TRUE(builder.Build(game.world()).stadium) << file;
        EXPECT_LT(builder.Build(game.world()).stadium->sinceCheer, 0) << file;
        cheer->SetActive(true);
        EXPECT_EQ(builder.Build(game.world()).stadium->sinceCheer, 0) << file << ": the goal";
    }
    EXPECT_GE(darker, 2) << "levels at dusk or night";
}

}  // namespace
}  // namespace fg::test
