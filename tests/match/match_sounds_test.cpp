// The match's sounds, as the headless report lists them: what a goal, a failed level and a kick
// sound like, in order.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/host/outputs.h"
#include "tests/match/match_fixture.h"
#include "tests/support/command.h"
#include "tests/support/headless.h"

namespace fg::test {
namespace {

using Json = nlohmann::ordered_json;

struct Heard {
    std::string name;
    double volume;
    bool loop;
};

// Level 1 played headless with `script`: the sounds of its report.
std::vector<Heard> SoundsOf(const std::string& script) {
    TempDir dir;
    std::string report = (dir.path() / "r.json").string();
    CommandResult r = RunFlickgoal("sim --scene 1 --seconds 6 --script " +
                                   dir.Write("s.txt", script).string() + " --report " + report);
    EXPECT_EQ(r.exitCode, 0) << r.err;
    std::vector<Heard> heard;
    Json parsed = Json::parse(ReadFile(report));
    for (const Json& o : parsed["outputs"])
        if (o["kind"] == "sound") heard.push_back({o["name"], o["volume"], o.value("loop", false)});
    return heard;
}

std::vector<std::string> Names(const std::vector<Heard>& heard) {
    std::vector<std::string> names;
    for (const Heard& h : heard) names.push_back(h.name + (h.loop ? "~" : ""));
    return names;
}

TEST(MatchSounds, AGoalCheersAndAMissGroansEachEndingTheCrowd) {
    struct Case {
        const char* what;
        const char* swipe;
        std::vector<std::string> heard;  // "~": the crowd's loop (started, then stopped)
    };
    const Case cases[] = {
        {"a goal",
         "1.5 swipe 540 300 560 800 0.25\n",
         {"click", "whistle", "crowd~", "kick", "crowd~", "cheer", "net"}},
        {"out wide",
         "1.5 swipe 540 300 1060 420 0.2\n",
         {"click", "whistle", "crowd~", "kick", "crowd~", "groan"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<Heard> heard = SoundsOf(std::string("1.0 click Play\n") + c.swipe);
        ASSERT_EQ(Names(heard), c.heard);
        EXPECT_GT(heard[2].volume, 0);  // the crowd starts ...
        EXPECT_EQ(heard[4].volume, 0);  // ... and stops
        EXPECT_EQ(heard[5].volume, 1);
    }
}

// The same travel pressed for less time kicks harder, and sounds louder.
TEST(MatchSounds, AHarderKickIsLouder) {
    double volumes[2];
    const char* swipes[2] = {"1.5 swipe 540 300 560 800 0.5\n", "1.5 swipe 540 300 560 800 0.1\n"};
    for (int i = 0; i < 2; ++i) {
        std::vector<Heard> heard = SoundsOf(std::string("1.0 click Play\n") + swipes[i]);
        ASSERT_GE(heard.size(), 4u);
        ASSERT_EQ(heard[3].name, "kick");
        volumes[i] = heard[3].volume;
    }
    EXPECT_GT(volumes[1], volumes[0]);
    EXPECT_GT(volumes[0], 0);
    EXPECT_LE(volumes[1], 1);
}

// The ball thrown at 10 m/s into a goal part sounds by the part's kind, at half volume; a
// plain wall is silent.
TEST(MatchSounds, TheBallHittingTheNetOrTheFrameSoundsByItsSpeed) {
    struct Case {
        const char* part;
        const char* heard;  // "": nothing
    };
    const Case cases[] = {
        {"LeftPost", "post"}, {"Crossbar", "post"}, {"BackNet", "net"}, {"Wall", ""}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.part);
        Match m(MatchScene(std::string(R"({"name": ")") + c.part +
                           R"(", "position": [0, 0.25, 3], "components": [
                               {"type": "BoxCollider", "size": [2, 1, 0.2]}]})"));
        m.Get<Rigidbody>("Ball").SetVelocity({0, 0, 10});
        m.Frames(30);
        std::vector<Output> heard = m.session().outputs().all();
        std::erase_if(heard, [](const Output& o) { return o.kind != "sound"; });
        if (!*c.heard) {
            EXPECT_TRUE(heard.empty());
            continue;
        }
        ASSERT_EQ(heard.size(), 1u);
        EXPECT_EQ(std::get<std::string>(heard[0].members[0].second), c.heard);
        EXPECT_NEAR(std::get<double>(heard[0].members[1].second), 0.5, 0.01);
    }
}

}  // namespace
}  // namespace fg::test
