// The scheduled local notifications, kept in the preference database's file in a table of
// their own, `reminders`, so that they outlive the game. Each row is delivered at most once:
// Claim marks it delivered in its own committed write before the caller shows it, so a crash
// at any moment loses at most that one showing and never repeats it, even when two processes
// share the file. Main thread only.
//
// Costs: Add and Claim are one WAL write each (tens of microseconds); NextDue is an index
// lookup. The statements are prepared once.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;

namespace fg {

struct Reminder {
    std::int64_t row = 0;  // the store's own key, in order of scheduling
    int id = 0;            // the game's id of the request
    std::int64_t due = 0;  // wall-clock seconds since 1970
    std::string title;
    std::string message;
    bool operator==(const Reminder&) const = default;
};

class ReminderStore {
public:
    using Warn = std::function<void(std::string_view)>;

    // Opens the table in the SQLite file `path` (":memory:": a store of this process alone),
    // creating it as needed. A `reminders` table of another shape is renamed aside to
    // `reminders_corrupt_N` (`warn` is told) and a fresh one made. Throws std::runtime_error
    // naming the file when the database cannot be opened or written.
    explicit ReminderStore(const std::string& path, Warn warn);
    ~ReminderStore();
    ReminderStore(const ReminderStore&) = delete;
    ReminderStore& operator=(const ReminderStore&) = delete;

    // Stores one reminder, not yet delivered; false (and `warn` told) when the write failed.
    bool Add(int id, std::int64_t due, std::string_view title, std::string_view message);
    // The earliest due time of a reminder not yet delivered.
    std::optional<std::int64_t> NextDue();
    // Reminders not delivered and due at or before `now`, by due time then scheduling order.
    std::vector<Reminder> DueBy(std::int64_t now);
    // Every reminder not yet delivered, in the same order.
    std::vector<Reminder> Pending();
    // Marks the row delivered; true only for the one caller that changed it.
    bool Claim(std::int64_t row);

private:
    struct Closer {
        void operator()(sqlite3* db) const;
        void operator()(sqlite3_stmt* statement) const;
    };
    using Database = std::unique_ptr<sqlite3, Closer>;
    using Statement = std::unique_ptr<sqlite3_stmt, Closer>;

    void Open();
    Statement Prepare(const char* sql);
    std::vector<Reminder> Rows(sqlite3_stmt* statement);
    void Complain(std::string_view what);

    std::string mPath;
    Warn mWarn;
    Database mDb;
    Statement mAdd, mNextDue, mDueBy, mClaim;
};

}  // namespace fg
