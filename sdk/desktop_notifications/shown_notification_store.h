// The notifications shown that a click may still open, kept in the preference database's file in
// a table of their own, `shown_notifications`, so that a click after the game has quit can run
// the opened path once the game has started again. Each row is keyed by the notifier's id of
// the notification (the notification service's id on a bus, the page's own on a browser) and
// holds what was shown: the title, the kind of opened path and its data (the push's payload as
// JSON; empty for a reminder). An opened path takes its data from here, never from whoever
// asks to open: a key that was not shown opens nothing. At most kKept rows are kept, the
// newest. Main thread only.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>

struct sqlite3;
struct sqlite3_stmt;

namespace fg {

struct StoredNotification {
    std::string title;
    std::string kind;  // "push" or "reminder"
    std::string data;
    bool operator==(const StoredNotification&) const = default;
};

class ShownNotificationStore {
public:
    static constexpr int kKept = 32;

    // Opens the table in the SQLite file `path` (":memory:": this process alone), creating it
    // as needed; a table of another shape is replaced. Throws std::runtime_error naming the
    // file when the database cannot be opened.
    explicit ShownNotificationStore(const std::string& path);
    ~ShownNotificationStore();
    ShownNotificationStore(const ShownNotificationStore&) = delete;
    ShownNotificationStore& operator=(const ShownNotificationStore&) = delete;

    // Stores (or replaces) what notification `key` shows; false with `error` set when the
    // write failed.
    bool Save(std::string_view key, const StoredNotification& shown, std::string& error);
    // What notification `key` showed, removed from the store: a notification opens once.
    std::optional<StoredNotification> Take(std::string_view key);

private:
    struct Closer {
        void operator()(sqlite3* db) const;
        void operator()(sqlite3_stmt* statement) const;
    };
    using Statement = std::unique_ptr<sqlite3_stmt, Closer>;

    Statement Prepare(const char* sql);
    void Exec(const char* sql);

    std::string mPath;
    std::unique_ptr<sqlite3, Closer> mDb;
    Statement mSave, mTrim, mRead, mForget;
};

}  // namespace fg
