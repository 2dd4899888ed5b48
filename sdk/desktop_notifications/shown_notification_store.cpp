/*
 * Keeps shown notifications in one SQLite table, through four statements that the constructor
 * prepares and the other methods reuse. The constructor first settles the table's shape and only
 * then prepares them, since preparing needs the table to exist. Save writes a row under the next
 * running number and trims the oldest; Take reads a row and deletes it. Statements are reset after
 * each step, so that they can be bound and run again.
 */
#include "sdk/desktop_notifications/shown_notification_store.h"

#include <sqlite3.h>

#include <stdexcept>

namespace fg {

namespace {

constexpr int kBusyTimeoutMs = 200;  // how long a write waits for another process's lock
constexpr const char* kShape = "key,title,kind,data,shown";

std::string Text(sqlite3_stmt* s, int column) {
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(s, column));
    // The text is fetched before its size, and the explicit size keeps embedded zero bytes. SQL
    // NULL gives an empty string.
    return text ? std::string(text, std::size_t(sqlite3_column_bytes(s, column))) : std::string();
}

void Bind(sqlite3_stmt* s, int at, std::string_view text) {
    // SQLITE_TRANSIENT makes SQLite copy the text, so the view need not outlive this call.
    sqlite3_bind_text(s, at, text.data(), int(text.size()), SQLITE_TRANSIENT);
}

}  // namespace

void ShownNotificationStore::Closer::operator()(sqlite3* db) const {
    sqlite3_close_v2(db);
}
void ShownNotificationStore::Closer::operator()(sqlite3_stmt* statement) const {
    sqlite3_finalize(statement);
}

ShownNotificationStore::ShownNotificationStore(const std::string& path) : mPath(path) {
    sqlite3* raw = nullptr;
    int rc =
        sqlite3_open_v2(path.c_str(), &raw, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    // Owned before the result is checked: a failed open usually still yields a handle, which holds
    // the message and must be closed.
    mDb.reset(raw);
    if (rc != SQLITE_OK)
        throw std::runtime_error(path + ": cannot open the shown notifications: " +
                                 (raw ? sqlite3_errmsg(raw) : "out of memory"));
    sqlite3_busy_timeout(mDb.get(), kBusyTimeoutMs);
    Exec("PRAGMA journal_mode=WAL; PRAGMA synchronous=NORMAL");
    // Only what this table was made for lives in it: one of another shape is a leftover.
    Statement shape = Prepare(
        "SELECT group_concat(name) FROM (SELECT name FROM "
        "pragma_table_info('shown_notifications') ORDER BY cid)");
    std::string columns =
        sqlite3_step(shape.get()) == SQLITE_ROW ? Text(shape.get(), 0) : std::string();
    // Finalised before the DROP below, which SQLite refuses while a statement is still reading the
    // table. No columns means that there is no table yet.
    shape.reset();
    if (!columns.empty() && columns != kShape) Exec("DROP TABLE shown_notifications");
    Exec(
        "CREATE TABLE IF NOT EXISTS shown_notifications (key TEXT PRIMARY KEY, title TEXT NOT "
        "NULL, kind TEXT NOT NULL, data TEXT NOT NULL, shown INTEGER NOT NULL)");
    // A replaced key also gets max + 1, so it counts as the newest again.
    mSave = Prepare(
        "INSERT OR REPLACE INTO shown_notifications (key, title, kind, data, shown) VALUES (?1, "
        "?2, ?3, ?4, (SELECT coalesce(max(shown), 0) + 1 FROM shown_notifications))");
    // With kKept 32 and the newest number 40, rows numbered 8 or less go and 9 to 40 stay.
    // Replaced rows leave gaps, so fewer than 32 may remain.
    mTrim = Prepare(
        "DELETE FROM shown_notifications WHERE shown <= (SELECT max(shown) FROM "
        "shown_notifications) - ?1");
    mRead = Prepare("SELECT title, kind, data FROM shown_notifications WHERE key = ?1");
    mForget = Prepare("DELETE FROM shown_notifications WHERE key = ?1");
}

ShownNotificationStore::~ShownNotificationStore() = default;

void ShownNotificationStore::Exec(const char* sql) {
    char* error = nullptr;
    if (sqlite3_exec(mDb.get(), sql, nullptr, nullptr, &error) == SQLITE_OK) return;
    std::string why = error ? error : "unknown error";
    sqlite3_free(error);
    throw std::runtime_error(mPath + ": table shown_notifications: " + why);
}

ShownNotificationStore::Statement ShownNotificationStore::Prepare(const char* sql) {
    sqlite3_stmt* raw = nullptr;
    if (sqlite3_prepare_v2(mDb.get(), sql, -1, &raw, nullptr) != SQLITE_OK)
        throw std::runtime_error(mPath + ": shown notifications: " + sqlite3_errmsg(mDb.get()));
    return Statement(raw);
}

bool ShownNotificationStore::Save(std::string_view key, const StoredNotification& shown,
                                  std::string& error) {
    sqlite3_stmt* s = mSave.get();
    Bind(s, 1, key);
    Bind(s, 2, shown.title);
    Bind(s, 3, shown.kind);
    Bind(s, 4, shown.data);
    int rc = sqlite3_step(s);
    sqlite3_reset(s);
    sqlite3_clear_bindings(s);
    if (rc == SQLITE_DONE) {
        sqlite3_bind_int(mTrim.get(), 1, kKept);
        rc = sqlite3_step(mTrim.get());
        sqlite3_reset(mTrim.get());
    }
    if (rc == SQLITE_DONE) return true;
    error = mPath + ": notification " + std::string(key) +
            " not stored (a click after a restart cannot open it): " + sqlite3_errmsg(mDb.get());
    return false;
}

std::optional<StoredNotification> ShownNotificationStore::Take(std::string_view key) {
    sqlite3_stmt* s = mRead.get();
    Bind(s, 1, key);
    std::optional<StoredNotification> shown;
    // The texts are copied out here because the reset below invalidates SQLite's pointers.
    if (sqlite3_step(s) == SQLITE_ROW)
        shown = StoredNotification{Text(s, 0), Text(s, 1), Text(s, 2)};
    sqlite3_reset(s);
    sqlite3_clear_bindings(s);
    if (!shown) return shown;
    Bind(mForget.get(), 1, key);
    sqlite3_step(mForget.get());
    sqlite3_reset(mForget.get());
    sqlite3_clear_bindings(mForget.get());
    return shown;
}

}  // namespace fg
