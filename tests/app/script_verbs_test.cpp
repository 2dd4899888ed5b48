// The script verbs' table: docs/script.md, the script fuzz dictionary and sim's --help verb list
// are made from it, and every verb of it reads a line of each of its forms.
#include "app/script_verbs.h"

#include <gtest/gtest.h>

#include <map>

#include "app/fuzz_dictionaries.h"
#include "tests/support/command.h"
#include "tests/support/generated_doc.h"

namespace fg::test {
namespace {

TEST(ScriptVerbs, TheDocumentMatchesTheTable) {
    EXPECT_TRUE(GeneratedPartMatches("docs/script.md", "--script", "the script verbs' table",
                                     ScriptReference()));
}

TEST(ScriptVerbs, TheFuzzDictionaryMatchesTheTable) {
    EXPECT_EQ(ReadFile(std::string(FG_SOURCE_DIR) + "/fuzz/script.dict"),
              FuzzDictionary("script").value())
        << "regenerate with: build/debug/flickgoal docs --dict script > fuzz/script.dict";
}

TEST(ScriptVerbs, SimsHelpListsEveryForm) {
    CommandResult help = RunFlickgoal("sim --help");
    ASSERT_EQ(help.exitCode, 0);
    for (const ScriptVerbRow& row : ScriptVerbs())
        for (const ScriptForm& form : row.forms) {
            std::string usage = "  ";  // appended: GCC 12's -Wrestrict at -O3
            usage.append(row.name);
            if (!form.arguments.empty()) usage.append(" ").append(form.arguments);
            EXPECT_NE(help.out.find(usage + " "), std::string::npos) << usage;
        }
}

// One line of each form, by verb: a verb added to the table without a line here fails, as does
// a form its parser no longer reads.
const std::multimap<std::string, std::pair<std::string, ScriptVerb>> kLines{
    {"press", {"press 1 2", ScriptVerb::FingerDown}},
    {"move", {"move 1 2", ScriptVerb::FingerMove}},
    {"release", {"release 1 2", ScriptVerb::FingerUp}},
    {"swipe", {"swipe 1 2 3 4 0.5", ScriptVerb::Swipe}},
    {"mouse-press", {"mouse-press 1 2", ScriptVerb::MouseDown}},
    {"mouse-move", {"mouse-move 1 2", ScriptVerb::MouseMove}},
    {"mouse-release", {"mouse-release 1 2", ScriptVerb::MouseUp}},
    {"key", {"key F2", ScriptVerb::Key}},
    {"click", {"click Panel/Play", ScriptVerb::Click}},
    {"axis", {"axis Mouse X 3", ScriptVerb::Axis}},
    {"timescale", {"timescale 2", ScriptVerb::TimeScale}},
    {"pause", {"pause", ScriptVerb::Pause}},
    {"resume", {"resume", ScriptVerb::Resume}},
    {"ads", {"ads fill AdMob banner no", ScriptVerb::AdFill}},
    {"ads", {"ads latency UnityAds rewarded 2", ScriptVerb::AdLatency}},
    {"ads", {"ads close", ScriptVerb::AdClose}},
    {"ads", {"ads watch ironSource", ScriptVerb::AdWatch}},
    {"dialog", {"dialog yes", ScriptVerb::Dialog}},
    {"call", {"call ZuData.AdsIntlize", ScriptVerb::Call}},
    {"scene", {"scene TestMyAds", ScriptVerb::Scene}},
    {"clock", {"clock +30d", ScriptVerb::Clock}},
    {"push", {"push receive Hello | {}", ScriptVerb::PushReceive}},
    {"push", {"push open button=ok Hello", ScriptVerb::PushOpen}},
};

TEST(ScriptVerbs, EveryFormOfEveryVerbIsRead) {
    for (const ScriptVerbRow& row : ScriptVerbs()) {
        EXPECT_TRUE(row.parse && row.apply) << row.name;
        auto [first, last] = kLines.equal_range(std::string(row.name));
        EXPECT_EQ(std::size_t(std::distance(first, last)), row.forms.size()) << row.name;
        for (auto it = first; it != last; ++it) {
            Script s = Script::Parse("1 " + it->second.first + "\n", "t.txt", 60);
            ASSERT_EQ(s.events.size(), 1u) << it->second.first;
            EXPECT_EQ(s.events[0].verb, it->second.second) << it->second.first;
            EXPECT_EQ(s.events[0].row, &row) << it->second.first;
        }
    }
    EXPECT_EQ(FindScriptVerb("Press"), nullptr);
}

}  // namespace
}  // namespace fg::test
