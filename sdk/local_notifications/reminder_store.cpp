#include "sdk/local_notifications/reminder_store.h"

#include <sqlite3.h>

#include <stdexcept>

namespace fg {

namespace {

constexpr int kBusyTimeoutMs = 200;  // how long a write waits for another process's lock
constexpr const char* kColumns[] = {"row", "id", "due", "title", "message", "delivered"};
constexpr const char* kCreate =
    "CREATE TABLE IF NOT EXISTS reminders ("
    " row INTEGER PRIMARY KEY,"
    " id INTEGER NOT NULL,"
    " due INTEGER NOT NULL,"
    " title TEXT NOT NULL,"
    " message TEXT NOT NULL,"
    " delivered INTEGER NOT NULL DEFAULT 0);"
    "CREATE INDEX IF NOT EXISTS reminders_pending ON reminders (delivered, due, row)";
constexpr const char* kSelect = "SELECT row, id, due, title, message FROM reminders ";

std::string Text(sqlite3_stmt* s, int column) {
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(s, column));
    return text ? std::string(text, std::size_t(sqlite3_column_bytes(s, column))) : std::string();
}

}  // namespace

void ReminderStore::Closer::operator()(sqlite3* db) const {
    sqlite3_close_v2(db);
}
void ReminderStore::Closer::operator()(sqlite3_stmt* statement) const {
    sqlite3_finalize(statement);
}

ReminderStore::ReminderStore(const std::string& path, Warn warn)
    : mPath(path), mWarn(std::move(warn)) {
    sqlite3* raw = nullptr;
    int rc =
        sqlite3_open_v2(path.c_str(), &raw, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    mDb.reset(raw);
    if (rc != SQLITE_OK)
        throw std::runtime_error(
            path + ": cannot open the reminders: " + (raw ? sqlite3_errmsg(raw) : "out of memory"));
    sqlite3_busy_timeout(mDb.get(), kBusyTimeoutMs);
    Open();
    mAdd = Prepare(
        "INSERT INTO reminders (id, due, title, message, delivered) VALUES (?1, ?2, ?3, ?4, 0)");
    mNextDue = Prepare("SELECT min(due) FROM reminders WHERE delivered = 0");
    mDueBy = Prepare(
        "SELECT row, id, due, title, message FROM reminders WHERE delivered = 0 AND due <= ?1 "
        "ORDER BY due, row");
    mClaim = Prepare("UPDATE reminders SET delivered = 1 WHERE row = ?1 AND delivered = 0");
}

ReminderStore::~ReminderStore() = default;

// Makes the table, setting aside one of another shape (a file written by something else).
void ReminderStore::Open() {
    auto exec = [this](const std::string& sql) {
        char* error = nullptr;
        if (sqlite3_exec(mDb.get(), sql.c_str(), nullptr, nullptr, &error) == SQLITE_OK) return;
        std::string why = error ? error : "unknown error";
        sqlite3_free(error);
        throw std::runtime_error(mPath + ": table reminders: " + why);
    };
    exec("PRAGMA journal_mode=WAL; PRAGMA synchronous=NORMAL");
    Statement info = Prepare("SELECT name FROM pragma_table_info('reminders')");
    std::vector<std::string> names;
    while (sqlite3_step(info.get()) == SQLITE_ROW) names.push_back(Text(info.get(), 0));
    info.reset();
    bool same = names.size() == std::size(kColumns);
    for (std::size_t i = 0; same && i < names.size(); ++i) same = names[i] == kColumns[i];
    Statement kind = Prepare("SELECT type FROM sqlite_schema WHERE name = 'reminders'");
    bool taken = sqlite3_step(kind.get()) == SQLITE_ROW;
    bool table = taken && Text(kind.get(), 0) == "table";
    kind.reset();
    if (taken && (!table || !same)) {
        if (!table) throw std::runtime_error(mPath + ": 'reminders' is not a table");
        for (int n = 1;; ++n) {
            std::string aside = "reminders_corrupt_" + std::to_string(n);
            Statement used =
                Prepare(("SELECT 1 FROM sqlite_schema WHERE name = '" + aside + "'").c_str());
            if (sqlite3_step(used.get()) == SQLITE_ROW) continue;
            used.reset();
            exec("DROP INDEX IF EXISTS reminders_pending; ALTER TABLE reminders RENAME TO " +
                 aside);
            Complain("a reminders table of another shape was renamed to " + aside);
            break;
        }
    }
    exec(kCreate);
}

ReminderStore::Statement ReminderStore::Prepare(const char* sql) {
    sqlite3_stmt* raw = nullptr;
    if (sqlite3_prepare_v2(mDb.get(), sql, -1, &raw, nullptr) != SQLITE_OK)
        throw std::runtime_error(mPath + ": reminders: " + sqlite3_errmsg(mDb.get()));
    return Statement(raw);
}

void ReminderStore::Complain(std::string_view what) {
    if (mWarn) mWarn(mPath + ": " + std::string(what));
}

bool ReminderStore::Add(int id, std::int64_t due, std::string_view title,
                        std::string_view message) {
    sqlite3_stmt* s = mAdd.get();
    sqlite3_bind_int(s, 1, id);
    sqlite3_bind_int64(s, 2, due);
    sqlite3_bind_text(s, 3, title.data(), int(title.size()), SQLITE_TRANSIENT);
    sqlite3_bind_text(s, 4, message.data(), int(message.size()), SQLITE_TRANSIENT);
    int rc = sqlite3_step(s);
    sqlite3_reset(s);
    sqlite3_clear_bindings(s);
    if (rc == SQLITE_DONE) return true;
    Complain("reminder " + std::to_string(id) + " not stored: " + sqlite3_errmsg(mDb.get()));
    return false;
}

std::optional<std::int64_t> ReminderStore::NextDue() {
    sqlite3_stmt* s = mNextDue.get();
    std::optional<std::int64_t> due;
    if (sqlite3_step(s) == SQLITE_ROW && sqlite3_column_type(s, 0) != SQLITE_NULL)
        due = sqlite3_column_int64(s, 0);
    sqlite3_reset(s);
    return due;
}

std::vector<Reminder> ReminderStore::Rows(sqlite3_stmt* s) {
    std::vector<Reminder> rows;
    int rc;
    while ((rc = sqlite3_step(s)) == SQLITE_ROW)
        rows.push_back({sqlite3_column_int64(s, 0), sqlite3_column_int(s, 1),
                        sqlite3_column_int64(s, 2), Text(s, 3), Text(s, 4)});
    if (rc != SQLITE_DONE)
        Complain(std::string("reminders not read: ") + sqlite3_errmsg(mDb.get()));
    sqlite3_reset(s);
    return rows;
}

std::vector<Reminder> ReminderStore::DueBy(std::int64_t now) {
    sqlite3_bind_int64(mDueBy.get(), 1, now);
    return Rows(mDueBy.get());
}

std::vector<Reminder> ReminderStore::Pending() {
    Statement all =
        Prepare((std::string(kSelect) + "WHERE delivered = 0 ORDER BY due, row").c_str());
    return Rows(all.get());
}

bool ReminderStore::Claim(std::int64_t row) {
    sqlite3_stmt* s = mClaim.get();
    sqlite3_bind_int64(s, 1, row);
    int rc = sqlite3_step(s);
    sqlite3_reset(s);
    if (rc != SQLITE_DONE) {
        Complain("reminder row " + std::to_string(row) +
                 " not marked delivered (so not shown): " + sqlite3_errmsg(mDb.get()));
        return false;
    }
    return sqlite3_changes(mDb.get()) == 1;
}

}  // namespace fg
