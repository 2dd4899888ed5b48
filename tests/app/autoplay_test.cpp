// The autoplay bot: its attempts and search on small pitches made here, and `flickgoal autoplay`
// on the shipped levels and on bad options.
#include <gtest/gtest.h>

#include <filesystem>
#include <nlohmann/json.hpp>
#include <regex>
#include <sstream>

#include "app/autoplay_command.h"
#include "tests/support/command.h"
#include "tests/support/headless.h"

namespace fg::test {
namespace {

using Json = nlohmann::ordered_json;

// A pitch with a ball of `ballMass` kg at the origin (none for 0), a goal trigger, a border
// trigger out on the left and a match screen with its Play button.
std::string Pitch(Vector3 goal, Vector3 goalSize, double ballMass = 60) {
    // The lines after this literal patch it by position: objects[1] must stay the ball with its
    // Rigidbody first, and objects[2] the goal with its collider first. A new object belongs after
    // them, or the indices have to move along.
    Json scene = Json::parse(R"({"objects": [
        {"name": "Ground", "components": [{"type": "PlaneCollider"}]},
        {"name": "Ball", "position": [0, 0.25, 0], "components": [
            {"type": "Rigidbody", "mass": 60, "drag": 0.2, "continuous": true},
            {"type": "SphereCollider", "radius": 0.25}, {"type": "Player"}]},
        {"name": "Goal", "tag": "Goal", "components": [{"type": "BoxCollider", "isTrigger": true}]},
        {"name": "LeftOut", "tag": "Borders", "position": [-10, 10, 10],
         "components": [{"type": "BoxCollider", "isTrigger": true, "size": [2, 20, 40]}]},
        {"name": "MatchScreen",
         "components": [{"type": "InGameUi", "levelCompletepanel": "Won", "levelfailpanel": "Lost",
                         "menu": "Menu"}],
         "children": [
            {"name": "Menu", "children": [{"name": "Play", "components": [
                {"type": "Button", "rect": [340, 1350, 400, 160], "onClick": "InGameUi.PlaybuttonPress"}]}]},
            {"name": "Won", "active": false},
            {"name": "Lost", "active": false}]}]})");
    Json& objects = scene["objects"];
    objects[2]["position"] = {goal.x, goal.y, goal.z};
    objects[2]["components"][0]["size"] = {goalSize.x, goalSize.y, goalSize.z};
    // The ball is erased only after the goal has been filled in, because the erase shifts the goal
    // from index 2 to 1.
    if (ballMass > 0)
        objects[1]["components"][0]["mass"] = ballMass;
    else
        objects.erase(1);
    return scene.dump();
}

// Build index 1: a wide goal dead ahead; 2: a goal off to the right, 5 m across and 12 m out;
// 3: a goal behind the ball, out of reach of upward flicks; 4: no ball; 5: the wide goal and a ball
// too heavy for a flick to move much.
class Pitches {
public:
    Pitches() {
        // A scene's place in this list is its build index. The empty start.json takes index 0, so
        // the pitches begin at 1 and the constants below must follow the same order.
        mDir.Write(
            "build.json",
            R"({"scenes": ["start.json", "ahead.json", "side.json", "behind.json", "empty.json", )"
            R"("heavy.json"]})");
        mDir.Write("start.json", R"({"objects": []})");
        mDir.Write("ahead.json", Pitch({0, 2, 10}, {20, 6, 1}));
        // The goal spans x from 3.75 to 6.25, so a ball flicked straight up the pitch along x = 0
        // passes well to its left.
        mDir.Write("side.json", Pitch({5, 2, 12}, {2.5f, 4, 1}));
        // The near face lies at z = -12 + 0.5 = -11.5, straight behind the ball, which gives the
        // 11.50 m miss that several tests expect.
        mDir.Write("behind.json", Pitch({0, 2, -12}, {6, 4, 1}));
        mDir.Write("empty.json", Pitch({0, 2, 10}, {20, 6, 1}, 0));
        mDir.Write("heavy.json", Pitch({0, 2, 10}, {20, 6, 1}, 1e6));
    }
    static constexpr int kAhead = 1, kSide = 2, kBehind = 3, kEmpty = 4, kHeavy = 5;

    // Only the scene folder is set; every other session option keeps its default.
    SessionOptions Options() const {
        SessionOptions o;
        o.scenesDir = mDir.path();
        return o;
    }
    FlickSearch Search(int level) const { return FlickSearch(Options(), level); }
    std::string dir() const { return mDir.path().string(); }

private:
    // Options() and dir() hand out only this folder's path, so each test keeps its Pitches object
    // in scope while a search or a command reads the scenes.
    TempDir mDir;
};

// The points are screen pixels with y growing upwards, so a larger y2 flicks the ball away from
// the player; `seconds` is how long the press lasts.
Flick Swipe(float x1, float y1, float x2, float y2, double seconds) {
    return {{x1, y1}, {x2, y2}, seconds};
}

// --- One attempt ------------------------------------------------------------------------------

TEST(AutoplayAttempt, AFlickAtTheGoalScoresAndEndsTheAttemptThere) {
    Pitches pitches;
    Attempt a = pitches.Search(Pitches::kAhead).Play(Swipe(540, 300, 540, 800, 0.25));
    EXPECT_TRUE(a.won);
    EXPECT_FALSE(a.failed);
    // A win counts as a miss of 0, so it compares as closer than any flick that stayed outside the
    // goal.
    EXPECT_EQ(a.miss, 0);
    // With the swipe starting at 1.5 s, as in the replay script of the last test, a 0.25 s press
    // is released at 1.75 s, and the goal can only come after that.
    EXPECT_GT(a.endTime, 1.75);
    EXPECT_LT(a.endTime, 4) << "stops once the level-complete panel shows";
}

TEST(AutoplayAttempt, AMissIsTheBallsClosestApproachToTheGoalBox) {
    Pitches pitches;
    // The kick barely moves the heavy ball (and the press is too short to steer it): it rests
    // 9.5 m short of the box's near face, and the attempt ends half a second after the release.
    Attempt a = pitches.Search(Pitches::kHeavy).Play(Swipe(540, 300, 540, 800, 0.15));
    EXPECT_FALSE(a.won);
    EXPECT_FALSE(a.failed);
    // The box's near face is at z = 10 - 0.5 = 9.5. The distance counts from the ball's centre, as
    // its 0.25 m radius is not taken off, and the tolerance leaves room for the tiny push of the
    // kick.
    EXPECT_NEAR(a.miss, 9.5, 0.02);
    EXPECT_LT(a.endTime, 3);
}

TEST(AutoplayAttempt, ABallOffThePitchFailsTheAttemptAtOnce) {
    Pitches pitches;
    // Going 700 px left and only 150 px up sends the ball towards the LeftOut trigger, which spans
    // x from -11 to -9 and z from -10 to 30.
    Attempt a = pitches.Search(Pitches::kSide).Play(Swipe(900, 300, 200, 450, 0.25));
    EXPECT_TRUE(a.failed);
    EXPECT_FALSE(a.won);
    EXPECT_LT(a.endTime, 5);
}

TEST(AutoplayAttempt, ALevelWithoutABallCannotBePlayed) {
    Pitches pitches;
    // The search is built inside the macro too, so the test holds whether the constructor or Play
    // throws.
    EXPECT_THROW(pitches.Search(Pitches::kEmpty).Play(Swipe(540, 300, 540, 800, 0.25)),
                 std::runtime_error);
}

TEST(AutoplayAttempt, TheSwipeLineHoldsWholePixelsAndHundredths) {
    EXPECT_EQ(Swipe(540, 300, 560, 800, 0.25).SwipeLine(), "swipe 540 300 560 800 0.25");
    // 0.1 comes out as 0.10, since seconds get two decimals and pixels none. A flick with finer
    // values would come back changed when its line is replayed.
    EXPECT_EQ(Swipe(5, 60, 1075, 1919, 0.1).SwipeLine(), "swipe 5 60 1075 1919 0.10");
}

// --- The search -------------------------------------------------------------------------------

TEST(AutoplaySearch, StartsWithAnUpwardFlickFromTheBottomThird) {
    Pitches pitches;
    // The arguments are the attempt limit and the random seed. The goal is 20 m wide, from x = -10
    // to 10, so the very first flick is expected to score.
    LevelOutcome o = pitches.Search(Pitches::kAhead).Solve(10, 1);
    ASSERT_TRUE(o.won);
    // This counts the attempts played, not the limit of 10: the search stops at the first win.
    EXPECT_EQ(o.attempts, 1);
    EXPECT_EQ(o.name, "ahead");
    const Flick& f = o.best.flick;
    // The bottom third of the 1920 px high screen ends at y = 640.
    EXPECT_LE(f.from.y, 1920 / 3);
    EXPECT_GT(f.to.y, f.from.y);
    // A flick is between 200 and 900 px long and, further down, lasts from 0.12 to 0.5 s.
    EXPECT_GE((f.to - f.from).Length(), 200);
    EXPECT_LE((f.to - f.from).Length(), 900);
    EXPECT_GE(f.seconds, 0.12);
    EXPECT_LE(f.seconds, 0.5);
}

TEST(AutoplaySearch, FindsTheFlickOfAGoalOffToTheSideAndItReplays) {
    Pitches pitches;
    FlickSearch search = pitches.Search(Pitches::kSide);
    LevelOutcome o = search.Solve(150, 1);
    ASSERT_TRUE(o.won) << "closest " << o.best.flick.SwipeLine() << " missed by " << o.best.miss;
    EXPECT_GT(o.attempts, 1) << "a straight flick misses this goal";
    EXPECT_GT(o.best.flick.to.x, o.best.flick.from.x) << "to the right";
    // The winner is played again on the search that has already run many attempts, so a result
    // that depended on state left by earlier ones would show here.
    EXPECT_TRUE(search.Play(o.best.flick).won);
}

TEST(AutoplaySearch, TheSameSeedPlaysTheSameAttempts) {
    Pitches pitches;
    FlickSearch search = pitches.Search(Pitches::kSide);
    // Runs a search of up to 25 attempts and turns each callback into text: the attempt's number,
    // then the best flick so far with its miss. Comparing two such lists compares the whole course
    // of the search, not just its outcome.
    auto record = [&](std::uint64_t seed) {
        std::vector<std::string> seen;
        search.Solve(25, seed, [&](int played, const Attempt& best) {
            seen.push_back(std::to_string(played) + " " + best.flick.SwipeLine() + " " +
                           std::to_string(best.miss));
        });
        return seen;
    };
    std::vector<std::string> first = record(7);
    // Without this check, two empty recordings would be equal and the comparison below would prove
    // nothing.
    EXPECT_FALSE(first.empty());
    EXPECT_EQ(record(7), first);
}

TEST(AutoplaySearch, GivesUpAfterTheLastAttemptWithTheClosestMiss) {
    Pitches pitches;
    std::vector<int> played;
    LevelOutcome o = pitches.Search(Pitches::kBehind).Solve(12, 1, [&](int n, const Attempt&) {
        played.push_back(n);
    });
    EXPECT_FALSE(o.won);
    EXPECT_EQ(o.attempts, 12);
    // The callback comes once per attempt, in order and counted from 1, including attempts that do
    // not improve on the best.
    EXPECT_EQ(played, (std::vector<int>{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12}));
    // The ball starts 11.5 m from the goal's near face and upward flicks only send it further off,
    // so the closest approach is the starting position itself.
    EXPECT_NEAR(o.best.miss, 11.5, 0.01) << "the ball never gets nearer than where it lies";
}

// --- The command ------------------------------------------------------------------------------

struct AutoplayRun {
    int code;
    std::string out, err;
};

// Calls RunAutoplay in this process and collects both streams as strings. Parsing of the command
// line is left out here; the tests that use RunFlickgoal go through it.
AutoplayRun Autoplay(const Pitches& pitches, const std::string& levels, int attempts,
                     AutoplayOptions::Progress progress = AutoplayOptions::Progress::None) {
    AutoplayOptions o;
    o.levels = levels;
    o.attempts = attempts;
    o.scenes = pitches.dir();
    o.progress = progress;
    std::ostringstream out, err;
    int code = RunAutoplay(o, out, err);
    return {code, out.str(), err.str()};
}

TEST(AutoplayCommand, OneLinePerLevelAndExitCodeOneWhenALevelIsNotWon) {
    Pitches pitches;
    AutoplayRun r = Autoplay(pitches, "1-3", 30);
    EXPECT_EQ(r.code, 1);
    // regex_match has to cover the whole output, so an extra or missing line fails. It also pins
    // the singular "1 attempt" against "attempts", and distances with two decimals. Level 3 cannot
    // be won, which is what makes the exit code 1.
    EXPECT_TRUE(std::regex_match(
        r.out, std::regex("level 1 ahead: won after 1 attempt with swipe \\d+ \\d+ \\d+ \\d+ "
                          "0\\.\\d\\d\n"
                          "level 2 side: won after \\d+ attempts with swipe [ 0-9.]+\n"
                          "level 3 behind: not won in 30 attempts; closest swipe "
                          "[ 0-9.]+ missed by 11\\.50 m\n")))
        << r.out;
    EXPECT_EQ(r.err, "");
}

TEST(AutoplayCommand, ALevelAloneGivesTheSameLineAsInTheWholeRun) {
    Pitches pitches;
    AutoplayRun all = Autoplay(pitches, "1-2", 150);
    AutoplayRun alone = Autoplay(pitches, "2", 150);
    EXPECT_EQ(all.code, 0);
    EXPECT_EQ(alone.code, 0);
    EXPECT_NE(alone.out.find("level 2 side: won"), std::string::npos) << alone.out;
    // Cutting after the first newline drops level 1's line. The rest must equal the run of level 2
    // alone, down to the attempt count and the swipe, so a level's search must not depend on which
    // levels were played before it.
    EXPECT_EQ(all.out.substr(all.out.find('\n') + 1), alone.out);
}

TEST(AutoplayCommand, ALevelWithoutABallIsNamedAndNotWon) {
    Pitches pitches;
    AutoplayRun r = Autoplay(pitches, "4", 5);
    // An unplayable level counts as not won, giving 1 and a line in the normal output, whereas bad
    // options give 2 and a message on the error stream.
    EXPECT_EQ(r.code, 1);
    EXPECT_EQ(r.out,
              "level 4 empty: cannot be played: no ball (an object with a Player component)\n");
}

TEST(AutoplayCommand, ProgressIsADotPerTenAttemptsOrACounterLine) {
    Pitches pitches;
    AutoplayRun dots = Autoplay(pitches, "3", 25, AutoplayOptions::Progress::Dots);
    // 25 attempts give a dot at the 10th and the 20th; the last five add none, and a newline
    // closes the row.
    EXPECT_EQ(dots.err, "..\n");
    AutoplayRun counter = Autoplay(pitches, "3", 3, AutoplayOptions::Progress::Counter);
    // "\r\033[K" returns to the start of the line and erases it, so each count overwrites the one
    // before, and the final one leaves the line empty for the result.
    EXPECT_EQ(counter.err,
              "\r\033[Klevel 3 behind: attempt 1/3, closest 11.50 m"
              "\r\033[Klevel 3 behind: attempt 2/3, closest 11.50 m"
              "\r\033[Klevel 3 behind: attempt 3/3, closest 11.50 m\r\033[K");
}

TEST(AutoplayCommand, LevelsPlayedAtOnceGiveTheOutputOfOneAfterAnother) {
    Pitches pitches;
    std::string levels = "autoplay --scenes " + pitches.dir() + " --levels 1-4 --attempts 30";
    // One job sets the reference. Levels 1-4 mix wins, a level that cannot be won and one that
    // cannot be played, so each kind of line is compared when several levels run at once.
    CommandResult alone = RunFlickgoal(levels + " --jobs 1");
    EXPECT_EQ(alone.exitCode, 1) << alone.err;
    EXPECT_NE(alone.out.find("level 4 empty: cannot be played"), std::string::npos) << alone.out;
    for (const char* jobs : {" --jobs 2", " --jobs 4"}) {
        CommandResult together = RunFlickgoal(levels + jobs);
        EXPECT_EQ(together.exitCode, alone.exitCode) << jobs;
        EXPECT_EQ(together.out, alone.out) << jobs;
        EXPECT_EQ(together.err, alone.err) << jobs;
    }
}

// Each pair holds the command's arguments and a piece of the message they must produce.
class AutoplayErrors : public ::testing::TestWithParam<std::pair<const char*, const char*>> {};

TEST_P(AutoplayErrors, GiveOneMessageAndExitCodeTwo) {
    CommandResult r = RunFlickgoal(std::string("autoplay ") + GetParam().first);
    EXPECT_EQ(r.exitCode, 2) << r.err;
    EXPECT_NE(r.err.find(GetParam().second), std::string::npos) << r.err;
    // A single newline means a single message, with no usage text or second error after it.
    EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << r.err;
    EXPECT_EQ(r.out, "");
}

// A range that reads well but lies outside the levels gets "is not A-B", while text that is no
// range gets "expected A-B or A". The first message is matched only up to "B <=", so the upper
// limit can change with the number of shipped levels.
INSTANTIATE_TEST_SUITE_P(
    Cases, AutoplayErrors,
    ::testing::Values(std::pair{"--levels 0", "--levels: '0' is not A-B with 1 <= A <= B <="},
                      std::pair{"--levels 3-2", "--levels: '3-2' is not A-B"},
                      std::pair{"--levels 99", "--levels: '99' is not A-B"},
                      std::pair{"--levels two",
                                "--levels: expected A-B or A (build indices), not 'two'"},
                      std::pair{"--levels 1-", "--levels: expected A-B or A"},
                      std::pair{"--attempts 0", "--attempts: '0' is not a whole number from 1"},
                      std::pair{"--attempts many", "--attempts"}, std::pair{"--jobs 0", "--jobs"},
                      std::pair{"--scenes /nonexistent/flickgoal", "--scenes"},
                      std::pair{"--bogus", "--bogus"}));

TEST(AutoplayCommand, WinsEveryShippedLevelWithASwipeThatReplays) {
    std::string scenes = std::string(FG_SOURCE_DIR) + "/scenes";
    Json build = Json::parse(ReadFile(scenes + "/build.json"));
    CommandResult r = RunFlickgoal("autoplay");
    EXPECT_EQ(r.exitCode, 0) << r.out << r.err;
    std::istringstream lines(r.out);
    std::string line;
    // Scene 0 is not played, so the first output line belongs to build index 1.
    std::size_t level = 1;
    TempDir dir;
    // The groups are the build index, the scene's name and the complete swipe command, ready to be
    // pasted into a script.
    const std::regex won("level (\\d+) (\\S+): won after \\d+ attempts? with (swipe [0-9 .]+)");
    for (; std::getline(lines, line); ++level) {
        std::smatch m;
        ASSERT_TRUE(std::regex_match(line, m, won)) << line;
        // This must come before scenes[level] is read just below.
        ASSERT_LT(level, build["scenes"].size()) << "more lines than levels:\n" << r.out;
        EXPECT_EQ(m[1], std::to_string(level));
        EXPECT_EQ(m[2],
                  std::filesystem::path(build["scenes"][level].get<std::string>()).stem().string());
        // The printed swipe is replayed by a separate `sim` run, with Play clicked at 1.0 s and
        // the flick starting at 1.5 s.
        auto script = dir.Write("replay.txt", "1.0 click Play\n1.5 " + m[3].str() + "\n");
        CommandResult replay =
            RunFlickgoal("sim --seconds 8 --scene " + m[1].str() + " --script " + script.string());
        EXPECT_NE(replay.out.find(" info levelcomplete\n"), std::string::npos) << line << "\n"
                                                                               << replay.out;
    }
    // The loop leaves `level` one past the last line: with 4 scenes, 3 lines take it from 1 to 4.
    EXPECT_EQ(level, build["scenes"].size()) << "one line per level:\n" << r.out;
}

}  // namespace
}  // namespace fg::test
