// The output kinds' table: docs/outputs.md is made from it, and every output the saved reports
// hold is of a kind it names, with only the members that kind's row documents.
#include "engine/host/outputs.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <nlohmann/json.hpp>

#include "tests/support/command.h"
#include "tests/support/generated_doc.h"

namespace fg::test {
namespace {

TEST(OutputKinds, TheDocumentMatchesTheTable) {
    EXPECT_TRUE(GeneratedPartMatches("docs/outputs.md", "--outputs", "the output kinds' table",
                                     OutputsReference()));
}

TEST(OutputKinds, EachNameReadsBackAsItsKind) {
    for (const OutputKindRow& row : OutputKinds()) {
        EXPECT_EQ(ParseOutputKind(row.name), row.kind) << row.name;
        EXPECT_EQ(OutputKindName(row.kind), row.name);
    }
    EXPECT_EQ(ParseOutputKind("Link"), std::nullopt);
    EXPECT_EQ(ParseOutputKind(""), std::nullopt);
}

// The saved reports of the launch and every level's demo: a member recorded but missing from its
// kind's row would be an output the documentation does not describe.
TEST(OutputKinds, TheSavedReportsHoldOnlyDocumentedMembers) {
    const std::filesystem::path reports = std::string(FG_SOURCE_DIR) + "/tests/data/reports";
    int seen = 0;
    for (const auto& entry : std::filesystem::directory_iterator(reports)) {
        if (entry.path().extension() != ".json") continue;
        auto report = nlohmann::json::parse(ReadFile(entry.path().string()));
        for (const auto& output : report.at("outputs")) {
            std::string kind = output.at("kind");
            std::optional<OutputKind> known = ParseOutputKind(kind);
            ASSERT_TRUE(known) << entry.path() << ": " << kind;
            std::string_view members = OutputKinds()[std::size_t(*known)].members;
            for (const auto& [name, value] : output.items()) {
                if (name == "time" || name == "kind") continue;
                EXPECT_NE(members.find("`" + name + "`"), std::string_view::npos)
                    << entry.path() << ": " << kind << "." << name;
            }
            ++seen;
        }
    }
    EXPECT_GT(seen, 0) << "no saved report holds an output";
}

}  // namespace
}  // namespace fg::test
