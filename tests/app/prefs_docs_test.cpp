// The preference keys' table: docs/prefs.md is made from it, each key is named once, and every
// key the saved reports' preference stores hold is in it (a key written under a bare text would
// be missing).
#include "app/prefs_docs.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <nlohmann/json.hpp>
#include <set>

#include "platform/pref_keys.h"
#include "tests/support/command.h"
#include "tests/support/generated_doc.h"

namespace fg::test {
namespace {

TEST(PrefKeys, TheDocumentMatchesTheTable) {
    EXPECT_TRUE(GeneratedPartMatches("docs/prefs.md", "--prefs", "the preference keys' table",
                                     PrefsReference()));
}

TEST(PrefKeys, EachKeyIsNamedOnce) {
    std::set<std::string_view> keys;
    for (const PrefKey* key : kPrefKeys) {
        EXPECT_TRUE(keys.insert(key->key).second) << key->key;
        EXPECT_FALSE(key->owner.empty() || key->writtenBy.empty()) << key->key;
    }
}

TEST(PrefKeys, TheSavedReportsStoreOnlyKeysOfTheTable) {
    std::set<std::string_view> keys;
    for (const PrefKey* key : kPrefKeys) keys.insert(key->key);
    const std::filesystem::path reports = std::string(FG_SOURCE_DIR) + "/tests/data/reports";
    std::size_t seen = 0;
    for (const auto& entry : std::filesystem::directory_iterator(reports)) {
        if (entry.path().extension() != ".json") continue;
        auto report = nlohmann::json::parse(ReadFile(entry.path().string()));
        for (const auto& [key, value] : report.at("prefs").items()) {
            EXPECT_TRUE(keys.contains(key)) << entry.path() << ": " << key;
            ++seen;
        }
    }
    EXPECT_GT(seen, 0u) << "no saved report stores a preference";
}

}  // namespace
}  // namespace fg::test
