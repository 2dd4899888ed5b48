// SqlitePrefs on real database files in a fresh folder per test.
#include "engine/prefs/sqlite_prefs.h"

#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <climits>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <random>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

namespace fg {
namespace {
namespace fs = std::filesystem;
using namespace std::string_literals;

// Stores are opened on sound, damaged, empty and blocked files, and the tests compare what the
// accessors return, which files lie on disk and which warnings arrived. The free functions prepare
// such files before a store sees them; the fixture's Open() collects warnings in mWarnings, which
// is cleared wherever a later check must count from zero. Lifetimes matter throughout: a store in
// an inner block, or one used as a temporary, is closed before the next step reads, replaces or
// reopens its file. The last tests make writes fail while a store is open and check that the old
// value stays.
std::string ReadBytes(const fs::path& path) {
    // A file that cannot be opened gives the empty string, just like an empty file, so comparisons
    // with non-empty bytes also prove that the file exists.
    std::ifstream in(path, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

void WriteBytes(const fs::path& path, const std::string& bytes) {
    // Truncation drops whatever the path held before, and the stream closes on return, so a store
    // can open the file straight away.
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << bytes;
}

// Bytes that no SQLite file starts with, the same on every run.
std::string Garbage(std::size_t size, unsigned seed) {
    // The engine's numbers are used directly: the standard fixes them for a given seed, which lets
    // a test call this again with the same seed instead of keeping the bytes.
    std::mt19937 engine(seed);
    std::string bytes(size, '\0');
    for (char& c : bytes) c = char(engine() & 0xff);
    // SQLite's header starts with 'S', so this byte alone rules it out. It also means that size
    // must be at least 1.
    bytes[0] = 'X';
    return bytes;
}

// A database made by hand, as another tool would leave it.
void MakeDatabase(const fs::path& path, const char* sql) {
    sqlite3* db = nullptr;
    // A failed ASSERT leaves only this helper, not the test that called it.
    ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
    EXPECT_EQ(sqlite3_exec(db, sql, nullptr, nullptr, nullptr), SQLITE_OK) << sqlite3_errmsg(db);
    sqlite3_close(db);
}

// Gives each test its own folder and warning list. The warning callback captures the fixture, so
// stores made by Open() must not outlive it.
class SqlitePrefsTest : public ::testing::Test {
protected:
    void SetUp() override {
        // mkdtemp replaces the X's in place, so it needs a writable buffer, and afterwards the
        // string holds the name of the folder it made.
        std::string pattern = (fs::temp_directory_path() / "fg-prefs-XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        mDir = pattern;
    }
    void TearDown() override {
        std::error_code ignored;
        // Deleting entries needs write permission on the folder that holds them. The error_code
        // overloads keep a failed clean-up from throwing out of TearDown.
        fs::permissions(mDir, fs::perms::owner_all, fs::perm_options::add, ignored);
        fs::remove_all(mDir, ignored);
    }

    fs::path File(const std::string& name = "prefs.db") const { return mDir / name; }
    std::unique_ptr<SqlitePrefs> Open(const fs::path& path) {
        // The callback gets a view, which need not outlast the call, so the text is copied into
        // the list.
        return std::make_unique<SqlitePrefs>(
            path, [this](std::string_view warning) { mWarnings.emplace_back(warning); });
    }
    std::unique_ptr<SqlitePrefs> Open() { return Open(File()); }

    // The warning for `file` moved aside to `aside`, up to and after the reason.
    static std::string CorruptStart(const fs::path& file) {
        return "preferences file " + file.string() + " is corrupt (";
    }
    static std::string CorruptEnd(const fs::path& aside) {
        return "); moved it to " + aside.string() + " and started afresh";
    }
    // Checks both ends of the warning and leaves the middle free, because part of a reason may be
    // SQLite's own wording. A reasonStart that ends in ")" overlaps the closing part, which begins
    // with ")": "file is not a database)" thus demands that the reason ends there, while
    // "quick_check: " lets anything follow.
    void ExpectOneCorruptWarning(const fs::path& file, const std::string& reasonStart,
                                 const fs::path& aside) {
        ASSERT_EQ(mWarnings.size(), 1u);
        const std::string& warning = mWarnings[0];
        EXPECT_TRUE(warning.starts_with(CorruptStart(file) + reasonStart)) << warning;
        EXPECT_TRUE(warning.ends_with(CorruptEnd(aside))) << warning;
    }

    fs::path mDir;
    std::vector<std::string> mWarnings;
};

// --- Values and kinds ---------------------------------------------------------------------------

TEST_F(SqlitePrefsTest, ValuesSurviveReopeningTheFile) {
    // Neither folder exists yet, so opening the store has to create both.
    const fs::path file = mDir / "new" / "folders" / "prefs.db";
    const std::string longText(100000, 'x');
    // Listed in byte order of the keys, because the whole vector is compared with Entries() below.
    // The s suffix keeps the length of "a\0b" at 3; a plain literal would end at the zero byte.
    std::vector<PrefEntry> expected = {
        {"adsbuyed", "no"s}, {"empty", ""s},   {"gamenum", 2},
        {"long", longText},  {"max", INT_MAX}, {"min", INT_MIN},
        {"minus", -1},       {"nul", "a\0b"s}, {"utf8", "h\xC3\xA9llo \xE2\x9A\xBD"s},
        {"zero", 0},
    };
    {
        auto prefs = Open(file);
        // These two keys first get a value of the other kind, so the loop below has to replace the
        // kind along with the value.
        prefs->SetString("gamenum", "was text");
        prefs->SetInt("adsbuyed", 1);
        prefs->SetString("deleted", "soon gone");
        for (const PrefEntry& e : expected) {
            if (auto* text = std::get_if<std::string>(&e.value))
                prefs->SetString(e.key, *text);
            else
                prefs->SetInt(e.key, std::get<int>(e.value));
        }
        prefs->SetString("empty", std::string_view{});  // no data pointer: still the empty text
        prefs->DeleteKey("deleted");
    }
    EXPECT_FALSE(fs::exists(file.string() + "-wal")) << "closing checkpoints the WAL";

    auto prefs = Open(file);
    EXPECT_EQ(prefs->Entries(), expected);
    EXPECT_EQ(prefs->GetString("long"), longText);
    EXPECT_EQ(prefs->GetString("nul"), "a\0b"s);
    EXPECT_EQ(prefs->GetInt("min", 7), INT_MIN);
    EXPECT_EQ(prefs->GetInt("gamenum", 7), 2);
    EXPECT_TRUE(prefs->HasKey("empty"));
    EXPECT_FALSE(prefs->HasKey("deleted"));
    EXPECT_TRUE(mWarnings.empty());
}

TEST_F(SqlitePrefsTest, AWriteIsOnDiskWhenItReturns) {
    auto writer = Open();
    auto reader = Open();  // a second connection: it sees only what has been committed
    writer->SetString("adsbuyed", "no");
    EXPECT_EQ(reader->GetString("adsbuyed"), "no");
    writer->SetInt("gamenum", 3);
    EXPECT_EQ(reader->GetInt("gamenum"), 3);
    writer->DeleteKey("adsbuyed");
    EXPECT_FALSE(reader->HasKey("adsbuyed"));

    // The file's own format, as another tool reads it.
    sqlite3* db = nullptr;
    // A plain SQLite connection, independent of the class under test, looks at the table while
    // both stores are still open.
    ASSERT_EQ(sqlite3_open_v2(File().c_str(), &db, SQLITE_OPEN_READONLY, nullptr), SQLITE_OK);
    std::vector<std::string> rows;
    // A lambda without captures converts to the C callback pointer, so the vector travels through
    // the void pointer. Returning 0 tells sqlite3_exec to go on with the next row.
    auto collect = [](void* out, int count, char** values, char**) {
        std::string row;
        for (int i = 0; i < count; ++i) row += std::string(i ? " " : "") + values[i];
        static_cast<std::vector<std::string>*>(out)->push_back(row);
        return 0;
    };
    sqlite3_exec(db, "PRAGMA journal_mode", collect, &rows, nullptr);
    sqlite3_exec(db, "SELECT key, kind, typeof(value), value FROM prefs", collect, &rows, nullptr);
    sqlite3_close(db);
    EXPECT_EQ(rows, (std::vector<std::string>{"wal", "gamenum integer integer 3"}));
}

// Steps of the table below; each writes the key "k" unless told another.
using Step = std::function<void(Prefs&)>;
Step Text(std::string value, std::string key = "k") {
    // Captures by copy, since the step runs long after these parameters are gone.
    return [=](Prefs& p) { p.SetString(key, value); };
}
Step Int(int value, std::string key = "k") {
    return [=](Prefs& p) { p.SetInt(key, value); };
}
Step Delete() {
    return [](Prefs& p) { p.DeleteKey("k"); };
}

// What each accessor gives for "k" after a sequence of writes, on a file and in memory.
TEST_F(SqlitePrefsTest, ReadsOfAbsentKeysAndOfTheOtherKind) {
    struct Case {
        const char* name;
        std::vector<Step> steps;
        bool has;
        std::string text;
        int number;  // read with the fallback 7
    };
    // Reads do not convert between kinds: the text "12" read as a number gives the fallback 7, and
    // the integer 12 read as a text gives the empty text. No case stores 7, so a 7 can only be the
    // fallback, and the stored 0 shows that zero does not count as absent.
    const Case cases[] = {
        {"never written", {}, false, "", 7},
        {"text", {Text("abc")}, true, "abc", 7},
        {"text of digits", {Text("12")}, true, "12", 7},
        {"empty text", {Text("")}, true, "", 7},
        {"integer", {Int(12)}, true, "", 12},
        {"integer equal to no fallback", {Int(0)}, true, "", 0},
        {"text replaced by an integer", {Text("abc"), Int(5)}, true, "", 5},
        {"integer replaced by a text", {Int(5), Text("abc")}, true, "abc", 7},
        {"text replaced by a text", {Text("first"), Text("second")}, true, "second", 7},
        {"deleted text", {Text("abc"), Delete()}, false, "", 7},
        {"deleted integer", {Int(5), Delete()}, false, "", 7},
        {"deleted, never written", {Delete()}, false, "", 7},
        {"deleted, written again", {Int(5), Delete(), Text("back")}, true, "back", 7},
        {"only keys that differ in case or spacing",
         {Text("upper", "K"), Int(1, "k "), Int(2, " k")},
         false,
         "",
         7},
    };
    int fileNumber = 0;
    for (const Case& c : cases) {
        // The list is built once per case, so the counter moves on by one and each case starts on
        // a file of its own. The memory store starts empty at each opening.
        for (fs::path path : {fs::path(":memory:"), File(std::to_string(++fileNumber) + ".db")}) {
            SCOPED_TRACE(std::string(c.name) + " in " + path.string());
            auto prefs = Open(path);
            for (const Step& step : c.steps) step(*prefs);
            EXPECT_EQ(prefs->HasKey("k"), c.has);
            EXPECT_EQ(prefs->GetString("k"), c.text);
            EXPECT_EQ(prefs->GetInt("k", 7), c.number);
        }
    }
    EXPECT_TRUE(mWarnings.empty());
}

TEST_F(SqlitePrefsTest, EntriesListEveryKeyInByteOrder) {
    auto prefs = Open();
    // Chosen to tell byte order from other orders: "B" comes before "a", "a\0" directly follows
    // "a" and precedes "a b", and "\xC3\xA9" comes last because 0xC3 as an unsigned byte is above
    // the 0x7E of "~".
    std::vector<std::string> keys = {"b", "B", "a", "ab", "", "\xC3\xA9", "a\0"s, "a b", "~", "0"};
    for (std::size_t i = 0; i < keys.size(); ++i) {
        // Even positions get a text and odd ones an integer, so both kinds have to be sorted into
        // one list.
        if (i % 2)
            prefs->SetInt(keys[i], int(i));
        else
            prefs->SetString(keys[i], keys[i]);
    }
    prefs->SetInt("b", 100);  // replaced, still one entry
    std::vector<PrefEntry> entries = prefs->Entries();

    std::vector<std::string> listed;
    for (const PrefEntry& e : entries) listed.push_back(e.key);
    std::sort(keys.begin(), keys.end());  // std::string orders bytes as unsigned
    EXPECT_EQ(listed, keys);
    auto b = std::find_if(entries.begin(), entries.end(), [](auto& e) { return e.key == "b"; });
    // Guards the dereference below: find_if gives end() when the key is missing.
    ASSERT_NE(b, entries.end());
    EXPECT_EQ(b->value, PrefValue(100));
}

TEST_F(SqlitePrefsTest, KeysAndValuesThatLookLikeSqlAreStoredLiterally) {
    const std::vector<std::string> texts = {
        "it's",
        "say \"hi\"",
        "'; DROP TABLE prefs; --",
        "\"); DELETE FROM prefs; --",
        "x' OR '1'='1",
        "?1",
        ":key",
        "@key",
        "$key",
        "%",
        "a_",
        "*",
        "back\\slash",
        "new\nline",
        "nul\0byte"s,
    };
    {
        // This store is closed at the end of the block, so the checks below read the values back
        // through a new connection.
        auto prefs = Open();
        prefs->SetString("ab", "a key that LIKE 'a_' or '%' would match");
        for (std::size_t i = 0; i < texts.size(); ++i) {
            prefs->SetString(texts[i], "value of " + texts[i]);
            prefs->SetInt("int " + texts[i], int(i));
        }
    }
    auto prefs = Open();
    for (std::size_t i = 0; i < texts.size(); ++i) {
        SCOPED_TRACE(texts[i]);
        EXPECT_EQ(prefs->GetString(texts[i]), "value of " + texts[i]);
        EXPECT_EQ(prefs->GetInt("int " + texts[i], -1), int(i));
    }
    EXPECT_FALSE(prefs->HasKey("a"));
    // Would be found if the key "nul\0byte" were cut at its zero byte.
    EXPECT_FALSE(prefs->HasKey("nul"));
    // The 15 texts are stored twice, as they stand and behind "int ", and "ab" makes it 31.
    EXPECT_EQ(prefs->Entries().size(), 2 * texts.size() + 1);

    // Taken as patterns, "%" would delete every key and "a_" would take "ab" along. As literal
    // keys they remove just themselves: 31 entries become 29.
    prefs->DeleteKey("%");
    prefs->DeleteKey("a_");
    EXPECT_EQ(prefs->GetString("ab"), "a key that LIKE 'a_' or '%' would match");
    EXPECT_EQ(prefs->Entries().size(), 2 * texts.size() - 1);
    EXPECT_TRUE(mWarnings.empty());
}

TEST_F(SqlitePrefsTest, MemoryStoresAreEmptyAndIndependentAndLeaveNoFile) {
    SqlitePrefs first(":memory:");
    SqlitePrefs second(":memory:");
    first.SetString("k", "v");
    EXPECT_EQ(first.GetString("k"), "v");
    EXPECT_FALSE(second.HasKey("k"));
    EXPECT_TRUE(second.Entries().empty());
    EXPECT_EQ(first.path(), ":memory:");
    // A relative path, so this looks in the working directory for a file with that literal name.
    EXPECT_FALSE(fs::exists(":memory:"));
}

// --- Corrupt files ------------------------------------------------------------------------------

// The bytes of a real store holding enough entries to span many pages.
std::string RealDatabaseBytes(const fs::path& scratch) {
    {
        // The block closes the store before the bytes are read: closing moves the WAL's content
        // into the main file, which is then complete on its own. The values alone come to 1000 *
        // 100 = 100,000 bytes, above the 20 * 4096 = 81,920 that a caller requires.
        SqlitePrefs prefs(scratch);
        for (int i = 0; i < 1000; ++i)
            prefs.SetString("key " + std::to_string(i), std::string(100, 'v'));
    }
    return ReadBytes(scratch);
}

std::string HandMadeDatabaseBytes(const fs::path& scratch, const char* sql) {
    MakeDatabase(scratch, sql);
    return ReadBytes(scratch);
}

// `bytes` with the byte at `offset` set to `value`.
std::string WithByte(std::string bytes, std::size_t offset, char value) {
    // at() throws when the offset lies beyond the end, so a wrong offset cannot pass as an
    // undamaged copy.
    bytes.at(offset) = value;
    return bytes;
}

// `bytes` with the first `from` in the schema text replaced by `to`, of the same length.
std::string WithSchemaText(std::string bytes, const std::string& from, const std::string& to) {
    // With equal lengths no later byte moves, so the lengths and offsets SQLite keeps in the page
    // still fit and only the text is wrong. When the text is not found the test fails and the
    // bytes come back unchanged, as replace() would throw on npos.
    std::size_t at = bytes.find(from);
    EXPECT_NE(at, std::string::npos) << from;
    if (at != std::string::npos) bytes.replace(at, from.size(), to);
    return bytes;
}

TEST_F(SqlitePrefsTest, ACorruptFileIsMovedAsideUnchangedAndTheStoreStartsAfresh) {
    const fs::path scratch = File("scratch.db");
    const std::string real = RealDatabaseBytes(scratch);
    ASSERT_GT(real.size(), 20 * 4096u);
    // Header fields at their offsets: the write and read versions, the schema format's low byte.
    constexpr std::size_t kWriteVersion = 18, kReadVersion = 19, kSchemaFormat = 47;
    struct Case {
        const char* name;
        std::string bytes;
        std::string reasonStart;  // SQLite's own words where they are stable
    };
    // The first truncation rounds half the size down to whole pages: 31 pages of 4096 bytes would
    // be cut to 15. The second takes off 1000 bytes, less than a page, so the cut falls inside the
    // last one. In the reasons, "(prefs))" also fixes the end of the warning's reason, while
    // "(prefs)" closes only SQLite's own parenthesis and allows more text after it.
    const Case cases[] = {
        {"garbage bytes", Garbage(5000, 1), "file is not a database)"},
        {"a short text file", "gamenum=2\n", "file is not a database)"},
        {"a SQLite header then garbage", "SQLite format 3\0"s + Garbage(5000, 2),
         "file is not a database)"},
        {"truncated at a page boundary", real.substr(0, real.size() / 2 / 4096 * 4096),
         "database disk image is malformed)"},
        {"truncated inside a page", real.substr(0, real.size() - 1000), "quick_check: "},
        {"truncated to its header", real.substr(0, 100), "database disk image is malformed)"},
        {"a write version SQLite only reads", WithByte(real, kWriteVersion, 3),
         "header byte 18, the write version, is 3: SQLite would only read it)"},
        {"a read version SQLite cannot read", WithByte(real, kReadVersion, 3),
         "file is not a database)"},
        {"an unsupported schema format", WithByte(real, kSchemaFormat, 5),
         "unsupported file format)"},
        {"schema text that does not parse", WithSchemaText(real, "CREATE TABLE", "CREATE TABLX"),
         "malformed database schema (prefs)"},
        {"schema text naming another table",
         WithSchemaText(real, "CREATE TABLE prefs", "CREATE TABLE prefz"),
         "malformed database schema (prefs))"},
        {"a prefs table of another shape",
         HandMadeDatabaseBytes(File("shape.db"), "CREATE TABLE prefs (name TEXT, number INTEGER)"),
         "its prefs table has the columns (name TEXT, number INTEGER))"},
        {"a prefs view",
         HandMadeDatabaseBytes(File("view.db"),
                               "CREATE TABLE t (key, kind, value);"
                               "CREATE VIEW prefs AS SELECT * FROM t"),
         "prefs is a view, not a table)"},
    };
    int caseNumber = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        mWarnings.clear();
        // A new name for each case, so the number in the name of the file moved aside is 1
        // throughout.
        const fs::path file = File("case" + std::to_string(++caseNumber) + ".db");
        const fs::path aside = file.string() + ".corrupt-1";
        WriteBytes(file, c.bytes);
        {
            // The store must be usable right after the move, and it is closed at the end of the
            // block, before the files are compared and reopened.
            auto prefs = Open(file);
            ExpectOneCorruptWarning(file, c.reasonStart, aside);
            EXPECT_TRUE(prefs->Entries().empty());
            prefs->SetInt("gamenum", 1);
        }
        EXPECT_EQ(ReadBytes(aside), c.bytes) << "the corrupt file is kept byte for byte";
        EXPECT_FALSE(fs::exists(file.string() + ".corrupt-2"));

        // Opening the same path again without a warning shows that the replacement is a proper
        // database holding the value just written.
        mWarnings.clear();
        EXPECT_EQ(Open(file)->GetInt("gamenum"), 1) << "the fresh file is sound";
        EXPECT_TRUE(mWarnings.empty());
    }
}

// What a first start killed before its first commit leaves: an empty file, alone or beside
// the journal of that commit. Made by a child process that dies inside the transaction.
void LeaveFirstCommitUnfinished(const fs::path& path) {
    // The transaction has to be cut off by the end of a process, because closing the connection
    // would roll it back and remove the journal.
    pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        sqlite3* db = nullptr;
        sqlite3_open(path.c_str(), &db);
        sqlite3_exec(db, "BEGIN; CREATE TABLE t (x)", nullptr, nullptr, nullptr);
        // Leaves without closing the database or running the exit handlers and stream flushes
        // inherited from the test process.
        _exit(0);
    }
    int status = 0;
    // Waits until the child is gone, so that its locks are released and its files are final. The
    // child's SQLite results are not looked at; the journal found next is the evidence that the
    // transaction had begun.
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(fs::exists(path.string() + "-journal"));
}

TEST_F(SqlitePrefsTest, AnEmptyFileIsANewDatabaseUnlessAWalWithFramesIsBesideIt) {
    struct Case {
        const char* name;
        std::function<void(const fs::path&)> leave;
    } cases[] = {
        {"an empty file", [](const fs::path& f) { WriteBytes(f, ""); }},
        {"an empty file and an empty journal",
         [](const fs::path& f) {
             WriteBytes(f, "");
             WriteBytes(f.string() + "-journal", "");
         }},
        {"a first commit left unfinished", LeaveFirstCommitUnfinished},
        {"an empty file and an empty WAL",
         [](const fs::path& f) {
             WriteBytes(f, "");
             WriteBytes(f.string() + "-wal", "");
         }},
    };
    int caseNumber = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        mWarnings.clear();
        const fs::path file = File("case" + std::to_string(++caseNumber) + ".db");
        c.leave(file);
        // Checks the setup itself: the unfinished commit must also have left the main file at zero
        // bytes, or the case would test something else.
        ASSERT_EQ(fs::file_size(file), 0u);
        // The temporary store closes at the end of this statement, so the next line reads what a
        // later start would find.
        Open(file)->SetString("after", "the kill");
        EXPECT_EQ(Open(file)->GetString("after"), "the kill");
        // The message is evaluated only when the check fails, and then the list has a first
        // element.
        EXPECT_TRUE(mWarnings.empty()) << mWarnings[0];
        EXPECT_FALSE(fs::exists(file.string() + ".corrupt-1"));
    }

    // Frames in a WAL are data: SQLite would delete them beside an empty file.
    mWarnings.clear();
    // The size is what the warning reports: 4096 + 32 = 4128 bytes. The content need not be a
    // valid WAL, as it is only compared after the move.
    const std::string frames = Garbage(4096 + 32, 4);
    WriteBytes(File(), "");
    WriteBytes(File("prefs.db-wal"), frames);
    Open();
    ExpectOneCorruptWarning(File(), "the file is empty beside a 4128-byte WAL)",
                            File("prefs.db.corrupt-1"));
    EXPECT_EQ(ReadBytes(File("prefs.db.corrupt-1-wal")), frames);
}

// Version bytes that SQLite reads and rewrites are no corruption: the values are kept.
TEST_F(SqlitePrefsTest, OlderFormatVersionsInTheHeaderKeepTheValues) {
    constexpr std::size_t kWriteVersion = 18, kReadVersion = 19;
    const std::string sound = RealDatabaseBytes(File("scratch.db"));
    // A database in WAL mode has 2 in both bytes and one with a rollback journal has 1. The cases
    // lower each byte alone and then both, so mixed headers are covered too.
    const std::string cases[] = {WithByte(sound, kWriteVersion, 1),
                                 WithByte(sound, kReadVersion, 1),
                                 WithByte(WithByte(sound, kWriteVersion, 1), kReadVersion, 1)};
    for (const std::string& bytes : cases) {
        // Reuses one path: the store of the previous round was a temporary and is closed, so none
        // of its WAL is left to be read into the new bytes.
        WriteBytes(File(), bytes);
        EXPECT_EQ(Open()->GetString("key 999"), std::string(100, 'v'));
        EXPECT_FALSE(fs::exists(File("prefs.db.corrupt-1")));
    }
    EXPECT_TRUE(mWarnings.empty());
}

// Random damage to the first page (the header and the schema): the store always opens, and a
// file it does not use is kept aside byte for byte.
TEST_F(SqlitePrefsTest, DamageToTheFirstPageNeverLosesTheFileSilently) {
    const std::string sound = RealDatabaseBytes(File("scratch.db"));
    // A fixed seed makes a failing round repeatable.
    std::mt19937 random(7);
    for (int n = 1; n <= 200; ++n) {
        std::string bytes = sound;
        // The count starts at 0 to 3 and the loop includes zero, so one to four bytes are written.
        // An offset may come up twice or get the value it already had, so a round can also leave
        // the file intact.
        for (int i = int(random() % 4); i >= 0; --i) bytes[random() % 4096] = char(random() & 0xff);
        const fs::path file = File("damaged" + std::to_string(n) + ".db");
        SCOPED_TRACE(file.string());
        WriteBytes(file, bytes);
        mWarnings.clear();
        std::unique_ptr<SqlitePrefs> prefs;
        ASSERT_NO_THROW(prefs = Open(file));
        // Done before the warnings are examined, so a failed write would add a warning and make
        // one of the checks below fail.
        prefs->SetInt("after", 1);
        EXPECT_EQ(prefs->GetInt("after"), 1);
        if (mWarnings.empty()) continue;  // SQLite reads it, values as they stand
        ASSERT_EQ(mWarnings.size(), 1u);
        EXPECT_TRUE(mWarnings[0].starts_with(CorruptStart(file))) << mWarnings[0];
        // Comparing inside EXPECT_TRUE keeps a failure from printing both files in full.
        EXPECT_TRUE(ReadBytes(file.string() + ".corrupt-1") == bytes) << "kept byte for byte";
    }
}

TEST_F(SqlitePrefsTest, EachCorruptionTakesTheNextFreeName) {
    const std::string first = Garbage(3000, 1);
    const std::string second = Garbage(3000, 2);
    WriteBytes(File(), first);
    // This opening moves the first garbage to corrupt-1 and closes the fresh store again. The next
    // line then overwrites that fresh file, which is why "between" is gone at the end.
    Open()->SetString("between", "the two");
    WriteBytes(File(), second);
    mWarnings.clear();
    auto prefs = Open();
    ExpectOneCorruptWarning(File(), "file is not a database", File("prefs.db.corrupt-2"));
    EXPECT_EQ(ReadBytes(File("prefs.db.corrupt-1")), first);
    EXPECT_EQ(ReadBytes(File("prefs.db.corrupt-2")), second);
    EXPECT_FALSE(prefs->HasKey("between"));
}

TEST_F(SqlitePrefsTest, NamesInUseAreSkippedNeverOverwritten) {
    WriteBytes(File("prefs.db.corrupt-1"), "someone's file");
    // The companion alone makes number 2 unusable: a WAL moved along with the file would land on
    // this name.
    WriteBytes(File("prefs.db.corrupt-2-wal"), "a companion without its file");
    fs::create_symlink(File("nowhere"), File("prefs.db.corrupt-3"));  // dangling, still a name
    const std::string garbage = Garbage(3000, 3);
    WriteBytes(File(), garbage);

    Open();
    ExpectOneCorruptWarning(File(), "file is not a database", File("prefs.db.corrupt-4"));
    EXPECT_EQ(ReadBytes(File("prefs.db.corrupt-4")), garbage);
    EXPECT_EQ(ReadBytes(File("prefs.db.corrupt-1")), "someone's file");
    EXPECT_EQ(ReadBytes(File("prefs.db.corrupt-2-wal")), "a companion without its file");
    // exists() follows links and would call the dangling link of number 3 absent, so that one is
    // checked with is_symlink instead.
    EXPECT_FALSE(fs::exists(File("prefs.db.corrupt-2")));
    EXPECT_TRUE(fs::is_symlink(File("prefs.db.corrupt-3")));
}

TEST_F(SqlitePrefsTest, CompanionFilesMoveWithTheCorruptFile) {
    // The empty suffix is the main file itself. Seeds 10 to 13 give the four files different
    // contents, so a mix-up during the move would show.
    const std::vector<std::string> suffixes = {"", "-wal", "-shm", "-journal"};
    for (std::size_t i = 0; i < suffixes.size(); ++i)
        WriteBytes(File("prefs.db" + suffixes[i]), Garbage(4096, unsigned(10 + i)));
    {
        auto prefs = Open();
        prefs->SetString("fresh", "yes");
        EXPECT_EQ(prefs->Entries().size(), 1u) << "the old WAL is not read into the fresh file";
    }
    ExpectOneCorruptWarning(File(), "file is not a database", File("prefs.db.corrupt-1"));
    for (std::size_t i = 0; i < suffixes.size(); ++i) {
        SCOPED_TRACE(suffixes[i]);
        EXPECT_EQ(ReadBytes(File("prefs.db.corrupt-1" + suffixes[i])),
                  Garbage(4096, unsigned(10 + i)));
    }
    // The old journal must be gone from beside the fresh file, where SQLite could take it for that
    // file's own.
    EXPECT_FALSE(fs::exists(File("prefs.db-journal")));
}

// --- Files that cannot be opened ----------------------------------------------------------------

TEST_F(SqlitePrefsTest, AnUnopenablePathThrowsNamingThePathAndTheCause) {
    // Used as if it were a folder in the second case, so creating the parent folder has to fail.
    WriteBytes(File("plain"), "a regular file");
    fs::create_directory(File("folder.db"));
    struct Case {
        const char* name;
        fs::path path;
        std::string cause;
    };
    const Case cases[] = {
        {"a folder", File("folder.db"), "unable to open database file (Is a directory)"},
        {"beneath a regular file", File("plain") / "prefs.db", "cannot create the folder"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Reaching ADD_FAILURE means that nothing was thrown. An exception of another type is not
        // caught here and fails the test as well.
        try {
            Open(c.path);
            ADD_FAILURE() << "opened";
        } catch (const std::runtime_error& e) {
            std::string message = e.what();
            EXPECT_TRUE(
                message.starts_with("cannot open preferences file " + c.path.string() + ": "))
                << message;
            EXPECT_NE(message.find(c.cause), std::string::npos) << message;
        }
    }
    EXPECT_TRUE(fs::is_directory(File("folder.db"))) << "an unopenable path is not moved aside";
    EXPECT_FALSE(fs::exists(File("folder.db.corrupt-1")));
    EXPECT_EQ(ReadBytes(File("plain")), "a regular file");
    EXPECT_TRUE(mWarnings.empty());
}

TEST_F(SqlitePrefsTest, AFileWithoutWritePermissionThrows) {
    if (geteuid() == 0) GTEST_SKIP() << "permissions do not bind root";
    // The file is created and closed while it is still writable, so only the permission can be the
    // cause later.
    Open(File("readonly.db"))->SetInt("gamenum", 1);
    fs::permissions(File("readonly.db"), fs::perms::owner_read);
    fs::create_directory(File("locked"));
    // Read and execute let the path be looked up, but without write permission no file can be
    // created inside.
    fs::permissions(File("locked"), fs::perms::owner_read | fs::perms::owner_exec);
    struct Case {
        fs::path path;
        std::string cause;
    };
    // The two cases fail at different points: the first file exists and can be read but not
    // written, the second cannot even be created.
    for (const Case& c : {Case{File("readonly.db"), "the file is read-only"},
                          Case{File("locked") / "prefs.db", "unable to open database file"}}) {
        SCOPED_TRACE(c.path.string());
        try {
            Open(c.path);
            ADD_FAILURE() << "opened";
        } catch (const std::runtime_error& e) {
            std::string message = e.what();
            EXPECT_NE(message.find(c.path.string()), std::string::npos) << message;
            EXPECT_NE(message.find(c.cause), std::string::npos) << message;
        }
    }
    EXPECT_FALSE(fs::exists(File("readonly.db.corrupt-1")));
}

// --- Failed writes ------------------------------------------------------------------------------

// Every file write of this process fails, as on a full disk, while one of these lives.
class NoRoomToWrite {
public:
    NoRoomToWrite() {
        // Has to come before the limit is lowered, because by default this signal ends the
        // process.
        mOldSignal = std::signal(SIGXFSZ, SIG_IGN);  // write() fails with EFBIG instead
        getrlimit(RLIMIT_FSIZE, &mOldLimit);
        rlimit none = mOldLimit;
        // Only the soft limit goes to zero. The hard limit stays, so the destructor may raise the
        // soft one again without privileges.
        none.rlim_cur = 0;
        setrlimit(RLIMIT_FSIZE, &none);
    }
    ~NoRoomToWrite() {
        // Undone in reverse order: with the old signal handling back first, a write before the
        // limit is lifted could still end the process.
        setrlimit(RLIMIT_FSIZE, &mOldLimit);
        std::signal(SIGXFSZ, mOldSignal);
    }
    // A copy would restore the limit in its own destructor while the original still counts on it.
    NoRoomToWrite(const NoRoomToWrite&) = delete;
    NoRoomToWrite& operator=(const NoRoomToWrite&) = delete;

private:
    rlimit mOldLimit{};
    void (*mOldSignal)(int) = nullptr;
};

struct FailedWrite {
    const char* name;
    std::function<void(Prefs&)> write;
    std::string action;
};
// All three aim at the same key, whose quote has to appear unescaped in the warning. Both setters
// share the action "store", giving "cannot store 'game'num': " and then the cause.
const FailedWrite kFailedWrites[] = {
    {"SetString", [](Prefs& p) { p.SetString("game'num", "new"); }, "store"},
    {"SetInt", [](Prefs& p) { p.SetInt("game'num", 99); }, "store"},
    {"DeleteKey", [](Prefs& p) { p.DeleteKey("game'num"); }, "delete"},
};

TEST_F(SqlitePrefsTest, AWriteOnAFullDiskIsReportedAndKeepsTheStoredValue) {
    int fileNumber = 0;
    for (const FailedWrite& w : kFailedWrites) {
        SCOPED_TRACE(w.name);
        mWarnings.clear();
        const fs::path file = File(std::to_string(++fileNumber) + ".db");
        auto prefs = Open(file);
        // A text, so that a SetInt that went through in part would show as a changed kind and not
        // only as a changed value.
        prefs->SetString("game'num", "old");
        {
            // The limit holds for the whole process, so it lives just for the one write. Checks
            // made under it could not write their own output to a file either.
            NoRoomToWrite full;
            w.write(*prefs);
        }
        ASSERT_EQ(mWarnings.size(), 1u);
        EXPECT_TRUE(mWarnings[0].starts_with("preferences file " + file.string() + ": cannot " +
                                             w.action + " 'game'num': "))
            << mWarnings[0];
        EXPECT_EQ(prefs->GetString("game'num"), "old");
        prefs->SetString("after", "room again");
        EXPECT_EQ(Open(file)->GetString("after"), "room again");
        // Still the one warning of the failed write: neither the later write nor the second
        // opening added another.
        EXPECT_EQ(mWarnings.size(), 1u);
    }
}

TEST_F(SqlitePrefsTest, AWriteWhileAnotherProcessHoldsTheLockIsReported) {
    auto prefs = Open();
    prefs->SetString("game'num", "old");
    sqlite3* other = nullptr;
    // A second connection in this process stands in for the other program, as SQLite's locks also
    // hold between connections.
    ASSERT_EQ(sqlite3_open(File().c_str(), &other), SQLITE_OK);
    for (const FailedWrite& w : kFailedWrites) {
        SCOPED_TRACE(w.name);
        mWarnings.clear();
        // IMMEDIATE takes the write lock at once, without anything having to be written. A plain
        // BEGIN would take no lock until its first statement.
        ASSERT_EQ(sqlite3_exec(other, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);
        w.write(*prefs);
        // Releases the lock before the checks, so a failing ASSERT does not leave the transaction
        // open and the next round can begin a new one.
        sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr);
        ASSERT_EQ(mWarnings.size(), 1u);
        EXPECT_EQ(mWarnings[0], "preferences file " + File().string() + ": cannot " + w.action +
                                    " 'game'num': database is locked");
        EXPECT_EQ(prefs->GetString("game'num"), "old");
    }
    sqlite3_close(other);
    // The same store deletes the key once the lock is gone, which shows that the failed attempts
    // left it usable.
    prefs->DeleteKey("game'num");
    EXPECT_FALSE(prefs->HasKey("game'num"));
}

}  // namespace
}  // namespace fg
