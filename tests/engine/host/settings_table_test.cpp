// The deployment settings' table: docs/settings.md and the settings fuzz dictionary are made
// from it, and each of its rows reads into its own member.
#include "engine/host/settings_table.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <set>

#include "app/fuzz_dictionaries.h"
#include "tests/support/command.h"
#include "tests/support/generated_doc.h"

namespace fg::test {
namespace {

TEST(SettingsTable, TheDocumentMatchesTheTable) {
    EXPECT_TRUE(GeneratedPartMatches("docs/settings.md", "--settings", "the settings' table",
                                     SettingsReference()));
}

TEST(SettingsTable, TheFuzzDictionaryMatchesTheTables) {
    EXPECT_EQ(ReadFile(std::string(FG_SOURCE_DIR) + "/fuzz/settings.dict"),
              FuzzDictionary("settings").value())
        << "regenerate with: build/debug/flickgoal docs --dict settings > fuzz/settings.dict";
}

// A key of a section comes after its section's row, a key is given once, and a number's default
// is within its range (a default outside it could not be written back into the file).
TEST(SettingsTable, KeysSitUnderTheirSectionOnceWithDefaultsInRange) {
    std::set<std::string_view> keys, sections;
    for (const SettingRow& row : SettingRows()) {
        EXPECT_TRUE(keys.insert(row.key).second) << row.key;
        EXPECT_FALSE(row.doc.empty()) << row.key;
        auto dot = row.key.rfind('.');
        if (dot != std::string_view::npos) {
            EXPECT_TRUE(sections.contains(row.key.substr(0, dot))) << row.key;
        }
        if (std::holds_alternative<SettingSection>(row.member)) sections.insert(row.key);
        EXPECT_EQ(row.rule == SettingRule::OneOf, !row.choices.empty()) << row.key;
        if (SettingTypeName(row) == "whole number" || SettingTypeName(row) == "number") {
            double value = std::stod(SettingDefault(row));
            EXPECT_TRUE(value >= row.min && value <= row.max) << row.key;
        }
    }
}

// A value for `row` other than its default, of its type and within its range and rule.
std::optional<std::string> OtherValue(const SettingRow& row) {
    std::string_view type = SettingTypeName(row);
    if (type == "text")
        return row.rule == SettingRule::OneOf ? nlohmann::json(row.choices.back()).dump()
                                              : std::string("\"https://x.test/\"");
    if (type == "list of texts") return R"(["a.b"])";
    if (type == "true or false") return SettingDefault(row) == "true" ? "false" : "true";
    if (type != "whole number" && type != "number") return std::nullopt;  // objects, refused
    double end = std::stod(SettingDefault(row)) == row.min ? row.max : row.min;
    return type == "number" ? nlohmann::json(end).dump() : std::to_string((long long)end);
}

// What every row's member holds, in table order, as the documentation shows a default.
std::vector<std::string> Values(const Settings& s) {
    std::vector<std::string> out;
    for (const SettingRow& row : SettingRows())
        std::visit(
            [&](auto member) {
                if constexpr (kIsSettingValue<decltype(member)>) {
                    nlohmann::json j = member(const_cast<Settings&>(s));
                    out.push_back(j.dump());
                }
            },
            row.member);
    return out;
}

// Writing one key changes its own member and no other: a row wired to a neighbour's member (two
// texts of one section, width and height) shows here.
TEST(SettingsTable, EachKeySetsItsOwnMemberOnly) {
    const std::vector<std::string> defaults = Values(Settings{});
    std::size_t index = 0;
    for (const SettingRow& row : SettingRows()) {
        std::optional<std::string> value = OtherValue(row);
        if (!value) continue;
        // "ads.AdMob.banner.fill": {"ads": {"AdMob": {"banner": {"fill": VALUE}}}}
        nlohmann::json file = nlohmann::json::parse(*value);
        std::string key(row.key);
        for (auto dot = key.rfind('.'); dot != std::string::npos; dot = key.rfind('.')) {
            file = nlohmann::json{{key.substr(dot + 1), file}};
            key.resize(dot);
        }
        Settings s = Settings::Parse(nlohmann::json{{key, file}}.dump(), "s.json");
        std::vector<std::string> now = Values(s);
        for (std::size_t i = 0; i < now.size(); ++i)
            EXPECT_EQ(now[i] != defaults[i], i == index) << row.key << " changed value " << i;
        ++index;
    }
}

// The rows marked as the game's are exactly those the game is handed (Settings::game): a key
// marked the game's but read into a host's member would never reach the game, and the other way
// round the game would see a value docs/settings.md says it does not read.
TEST(SettingsTable, TheGamesKeysAreTheOnesHandedToTheGame) {
    Settings s;
    const auto* begin = reinterpret_cast<const char*>(&s.game);
    const auto* end = begin + sizeof s.game;
    for (const SettingRow& row : SettingRows())
        std::visit(
            [&](auto member) {
                if constexpr (kIsSettingValue<decltype(member)>) {
                    const auto* at = reinterpret_cast<const char*>(&member(s));
                    EXPECT_EQ(at >= begin && at < end, row.readBy == SettingReaderOf::Game)
                        << row.key;
                }
            },
            row.member);
    const SettingRow* record = FindSetting("record");
    ASSERT_NE(record, nullptr);
    EXPECT_EQ(record->readBy, SettingReaderOf::Game);
    EXPECT_EQ(Settings::Parse(R"({"record": {"isinSale": "yes"}})", "s.json").game.record.size(),
              1u);
}

}  // namespace
}  // namespace fg::test
