// The store of shown notifications that a click after a restart opens: what it keeps survives
// the process, opens once, keeps only the newest rows, and takes over a table it did not make.
#include "sdk/desktop_notifications/shown_notification_store.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include "tests/support/headless.h"

namespace fg::test {
namespace {

TEST(ShownNotificationStore, KeepsWhatWasShownAcrossAReopenAndOpensItOnce) {
    TempDir dir;
    std::string file = (dir.path() / "prefs.sqlite").string(), error;
    // Both sides of the reopen are checked against this one value, so title, kind and the JSON
    // text must all come back unchanged.
    const StoredNotification push{"Flick Goal", "push", R"({"body":"Hello"})"};
    {
        // The inner scope destroys the first store before the second opens the same file, so the
        // rows can only come from disk.
        ShownNotificationStore store(file);
        ASSERT_TRUE(store.Save("7", push, error)) << error;
        ASSERT_TRUE(store.Save("8", {"Flick Goal", "reminder", ""}, error)) << error;
    }
    ShownNotificationStore store(file);
    EXPECT_EQ(store.Take("7"), push);
    EXPECT_EQ(store.Take("7"), std::nullopt) << "a notification opens once";
    EXPECT_EQ(store.Take("9"), std::nullopt) << "never shown";
    // Row 8 is still there after the takes of 7 and 9: a take removes no row but its own.
    EXPECT_EQ(store.Take("8")->kind, "reminder");
}

TEST(ShownNotificationStore, KeepsOnlyTheNewestRows) {
    ShownNotificationStore store(":memory:");
    std::string error;
    // Five rows over the limit push out keys 1 to 5, so 5 and 6 in the cases below are the two
    // sides of the cut.
    const int shown = ShownNotificationStore::kKept + 5;
    for (int key = 1; key <= shown; ++key)
        ASSERT_TRUE(store.Save(std::to_string(key), {"T", "push", "{}"}, error)) << error;
    struct Case {
        int key;
        bool kept;
    };
    for (const Case& c : {Case{1, false}, Case{5, false}, Case{6, true}, Case{shown, true}})
        EXPECT_EQ(store.Take(std::to_string(c.key)).has_value(), c.kept) << c.key;
}

// The hand-made table has the store's table name but other columns. Save has to succeed on it and
// the row must be readable afterwards.
TEST(ShownNotificationStore, ReplacesATableOfAnotherShape) {
    TempDir dir;
    std::string file = (dir.path() / "prefs.sqlite").string(), error;
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(db, "CREATE TABLE shown_notifications (key TEXT, other TEXT)", nullptr,
                           nullptr, nullptr),
              SQLITE_OK);
    // Closed first, so that this connection holds nothing on the file when the store opens it.
    sqlite3_close(db);
    ShownNotificationStore store(file);
    ASSERT_TRUE(store.Save("1", {"T", "push", "{}"}, error)) << error;
    EXPECT_TRUE(store.Take("1").has_value());
}

}  // namespace
}  // namespace fg::test
