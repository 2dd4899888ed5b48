// The local reminder series across launches of `flickgoal sim` sharing one preferences file:
// scheduled once, each delivered once when the moved wall clock reaches it, and those that fell
// due while the game was closed delivered at the next start. Then the store's delivered-once
// guarantee at the database level, the lines chosen (a scene's own too) and the single reminder.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <algorithm>
#include <map>
#include <nlohmann/json.hpp>

#include "messaging/ManageNotifications.h"
#include "platform/ui.h"
#include "sdk/local_notifications/desktop_local_notifications.h"
#include "tests/support/command.h"
#include "tests/support/headless.h"

namespace fg::test {
namespace {

using Json = nlohmann::ordered_json;

// The same instant as kStartSeconds. Launches of the game take it as text, the store test that
// runs in this process takes the seconds.
constexpr const char* kStart = "2026-12-23T14:45:00Z";
constexpr std::int64_t kStartSeconds = 1798037100;

struct LaunchResult {
    CommandResult result;
    Json report;
};

// One launch of the shipped game on the preferences file of `dir`.
LaunchResult Launch(const TempDir& dir, const std::string& clock, const std::string& script = "",
                    double seconds = 1) {
    // The preferences file stays in dir between launches and carries the reminders over, while the
    // report is replaced each time. The clock does not carry over: every launch starts at the time
    // it is given.
    std::string args = "sim --prefs " + (dir.path() / "prefs.sqlite").string() + " --clock " +
                       clock + " --seconds " + std::to_string(seconds) + " --report " +
                       (dir.path() / "report.json").string();
    // Without a script the option is left out, so a play.txt from an earlier launch in the same
    // directory has no effect.
    if (!script.empty()) args += " --script " + dir.Write("play.txt", script).string();
    LaunchResult run{RunFlickgoal(args), {}};
    EXPECT_EQ(run.result.exitCode, 0) << run.result.err;
    run.report = Json::parse(ReadFile((dir.path() / "report.json").string()));
    return run;
}

// Whole log texts that begin with the prefix, in the order they were logged.
std::vector<std::string> Lines(const LaunchResult& run, const std::string& prefix) {
    std::vector<std::string> lines;
    for (const Json& l : run.report["log"])
        if (l["text"].get<std::string>().starts_with(prefix)) lines.push_back(l["text"]);
    return lines;
}

std::vector<Json> Delivered(const LaunchResult& run) {
    std::vector<Json> out;
    for (const Json& o : run.report["outputs"])
        if (o["kind"] == "reminder") out.push_back(o);
    return out;
}

// `flickgoal reminders` on the file: one line per pending reminder.
std::vector<std::string> Pending(const TempDir& dir) {
    // Asks through a separate process, so what it lists is what the earlier launch really left in
    // the file.
    CommandResult r = RunFlickgoal("reminders --prefs " + (dir.path() / "prefs.sqlite").string());
    EXPECT_EQ(r.exitCode, 0) << r.err;
    std::vector<std::string> lines;
    std::istringstream in(r.out);
    // The message for an empty list is dropped, so no pending reminders gives an empty vector.
    for (std::string line; std::getline(in, line);)
        if (!line.starts_with("no reminders pending")) lines.push_back(line);
    return lines;
}

TEST(Reminders, TheFirstStartSchedulesThirteenOnceAndThirtyDaysDeliverEachOnceInDueOrder) {
    TempDir dir;
    LaunchResult first = Launch(dir, kStart);
    // One line per reminder with its delay as days.hours:minutes:seconds, the days left out when
    // zero: 1.12:00:00 is 36 hours and 23.08:00:00 is 560.
    EXPECT_EQ(Lines(first, "numm"),
              (std::vector<std::string>{"numm  02:00:00", "numm  06:00:00", "numm  12:00:00",
                                        "numm  1.00:00:00", "numm  1.12:00:00", "numm  2.00:00:00",
                                        "numm  3.00:00:00", "numm  5.00:00:00", "numm  7.00:00:00",
                                        "numm  15.00:00:00", "numm  20.00:00:00",
                                        "numm  23.08:00:00", "numm  30.00:00:00"}));
    EXPECT_EQ(first.report["prefs"]["notificationDone"], "done");
    std::vector<std::string> pending = Pending(dir);
    ASSERT_EQ(pending.size(), 13u);
    // The list is in due order. From 14:45 on December 23, 2 hours lead to 16:45, 23 days and 8
    // hours to 22:45 on January 15, and 30 days to 14:45 on January 22.
    EXPECT_TRUE(pending.front().starts_with("2026-12-23T16:45:00Z  ")) << pending.front();
    EXPECT_TRUE(pending[11].starts_with("2027-01-15T22:45:00Z  ")) << pending[11];
    EXPECT_TRUE(pending.back().starts_with("2027-01-22T14:45:00Z  ")) << pending.back();

    // A second start at the same time finds notificationDone in the preferences and must leave the
    // thirteen as they are, down to the chosen lines.
    LaunchResult second = Launch(dir, kStart);
    EXPECT_TRUE(Lines(second, "numm").empty());
    EXPECT_TRUE(Delivered(second).empty());
    EXPECT_EQ(Pending(dir), pending);

    // Moves the clock 30 days on at 0.5 s, just past the last due time, so that all thirteen fall
    // due within one run.
    LaunchResult month = Launch(dir, kStart, "0.5 clock +30d\n");
    std::vector<std::string> shown;
    for (const Json& r : Delivered(month)) {
        EXPECT_EQ(r["title"], "Flick Goal");
        shown.push_back(std::to_string(r["id"].get<std::int64_t>()) + "  Flick Goal  " +
                        r["message"].get<std::string>());
    }
    std::vector<std::string> expected;
    // The time takes 20 characters and two spaces follow, so position 22 is where the id begins.
    // What is left has the same form as the strings built above: id, title and message, two spaces
    // apart.
    for (const std::string& line : pending) expected.push_back(line.substr(22));  // after the time
    EXPECT_EQ(shown, expected);
    EXPECT_TRUE(Pending(dir).empty());
    // Still later there is nothing to deliver, so no reminder came back and no second series was
    // made.
    EXPECT_TRUE(Delivered(Launch(dir, kStart, "0.5 clock +60d\n")).empty());
}

TEST(Reminders, OnesThatFellDueWhileClosedAreDeliveredAtTheNextStartOnce) {
    TempDir dir;
    Launch(dir, kStart);
    // 12 hours and 15 minutes after the first start, so three of the thirteen are due and the one
    // at 24 hours is not; ten stay pending.
    LaunchResult later = Launch(dir, "2026-12-24T03:00:00Z");  // past 2 h, 6 h and 12 h
    std::vector<Json> delivered = Delivered(later);
    ASSERT_EQ(delivered.size(), 3u);
    EXPECT_LT(delivered.front()["time"].get<double>(), 0.1) << "at the first frame";
    EXPECT_EQ(Pending(dir).size(), 10u);
    // The same moment once more: the three were marked in the file and not just in the memory of
    // the last launch.
    EXPECT_TRUE(Delivered(Launch(dir, "2026-12-24T03:00:00Z")).empty());
}

// A reminder is claimed in the database before it is shown. A stop between the two loses it, which
// is why that case expects 0, but it cannot appear twice.
TEST(ReminderStore, ADueReminderIsShownAtMostOnceWhateverStopsInBetween) {
    struct Case {
        const char* what;
        bool markedBeforeTheStop;  // the first process marked it, then died before showing it
        bool otherProcessClaims;   // a second process sharing the file got there first
        int shownAfterRestart;
    };
    for (const Case& c : {Case{"killed before the mark", false, false, 1},
                          Case{"killed between the mark and the show", true, false, 0},
                          Case{"another process delivered it", false, true, 0}}) {
        SCOPED_TRACE(c.what);
        TempDir dir;
        std::string file = (dir.path() / "prefs.sqlite").string();
        std::int64_t now = kStartSeconds;
        int shown = 0;
        // Both captures are references, so moving now on moves the clock of every instance made
        // from this context, and shown counts for all of them together.
        DesktopLocalNotifications::Context context{
            [&now] { return now; }, [&shown](const Reminder&) { ++shown; }, {}};
        {
            DesktopLocalNotifications first(file, context);
            LocalNotificationRequest request;
            request.id = 7;
            // Delays are in ticks of 100 ns, ten million to the second, so this is one hour.
            request.delayTicks = 3600 * 10'000'000LL;
            first.ScheduleCustom(request);
            // Exactly the due time, which DueBy has to include; otherwise at(0) would throw in the
            // cases that claim.
            now += 3600;
            if (c.markedBeforeTheStop) {
                EXPECT_TRUE(first.store().Claim(first.store().DueBy(now).at(0).row));
            }
        }  // the process ends without showing it
        // A second store on the same file stands for the other process. Its first claim succeeds
        // and a repeated one has to give false.
        if (c.otherProcessClaims) {
            ReminderStore other(file, {});
            EXPECT_TRUE(other.Claim(other.DueBy(now).at(0).row));
            EXPECT_FALSE(other.Claim(1)) << "claimed twice";
        }
        DesktopLocalNotifications restarted(file, context);
        restarted.Poll(now);
        // The second poll, a day later, would raise the count if a reminder already shown or
        // claimed were still taken as due.
        restarted.Poll(now + 86400);
        EXPECT_EQ(shown, c.shownAfterRestart);
    }
}

TEST(ReminderStore, ATableOfAnotherShapeIsSetAsideAndANewOneUsed) {
    TempDir dir;
    std::string file = (dir.path() / "prefs.sqlite").string();
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
    // A table with the store's name but one unknown column and a row in it, as the store would
    // find it in a damaged or foreign file.
    sqlite3_exec(db, "CREATE TABLE reminders (x TEXT); INSERT INTO reminders VALUES (1)", nullptr,
                 nullptr, nullptr);
    sqlite3_close(db);
    std::vector<std::string> warnings;
    {
        ReminderStore store(file, [&](std::string_view w) { warnings.emplace_back(w); });
        // The reminder must go into the new table at once, in the same session that set the old
        // one aside.
        EXPECT_TRUE(store.Add(1, 10, "T", "M"));
        EXPECT_EQ(store.NextDue(), 10);
    }
    ASSERT_EQ(warnings.size(), 1u);
    EXPECT_NE(warnings[0].find("renamed to reminders_corrupt_1"), std::string::npos) << warnings[0];
    // Opened again, the file holds the one reminder, so the replacement table was really saved.
    EXPECT_EQ(ReminderStore(file, {}).Pending().size(), 1u);
}

// Both arguments are pasted into the JSON as they stand: fields after the component's type, more
// after the first object. Each therefore has to begin with a comma unless it is empty.
std::string NotificationsScene(const std::string& fields, const std::string& more = "") {
    return R"({"objects": [{"name": "N", "components": [{"type": "ManageNotifications")" + fields +
           "}]}" + more + "]}";
}

// Over the series and 400 more reminders each line that can be chosen occurs, and no other.
TEST(ManageNotifications, DrawsFromTheFirstFiveOfTheScenesLines) {
    const std::vector<std::string>& builtIn = ManageNotifications::BuiltInLines();
    const std::vector<std::string> firstFive(builtIn.begin(), builtIn.begin() + 5);
    struct Case {
        const char* what;
        std::string fields;
        std::vector<std::string> chosen;
        int warnings;
    };
    for (const Case& c : {
             Case{"the built-in lines", "", firstFive, 0},
             Case{"seven of the scene's own",
                  R"(, "AllnotificaionMessage": ["l0", "l1", "l2", "l3", "l4", "l5", "l6"])",
                  {"l0", "l1", "l2", "l3", "l4"},
                  0},
             Case{"three of the scene's own",
                  R"(, "AllnotificaionMessage": ["l0", "l1", "l2"])",
                  {"l0", "l1", "l2"},
                  0},
             Case{"an empty list", R"(, "AllnotificaionMessage": [])", firstFive, 1},
         }) {
        SCOPED_TRACE(c.what);
        HeadlessGame game(NotificationsScene(c.fields));
        game.Frames(1);
        auto& manager = game.Get<ManageNotifications>("N");
        // Adds 400 to the 13 of the series, 413 in all. With five lines to draw from, that is
        // about 83 for each.
        for (int i = 0; i < 400; ++i) manager.ScheduleCustom(1);
        std::map<std::string, int> count;
        for (const Reminder& r : game.session().reminders().store().Pending()) ++count[r.message];
        std::vector<std::string> used;
        for (const auto& [line, n] : count) {
            used.push_back(line);
            // Half of the 80 that each of five lines would get from the 400 alone, so 40: loose
            // enough for uneven draws, yet it catches a line that is hardly ever chosen.
            EXPECT_GT(n, 400 / 5 / 2) << line;
        }
        std::vector<std::string> expected = c.chosen;
        // The map hands out its keys sorted and without repeats, so the expected lines are brought
        // into the same form before comparing.
        std::sort(expected.begin(), expected.end());
        expected.erase(std::unique(expected.begin(), expected.end()), expected.end());
        EXPECT_EQ(used, expected);
        // An empty list falls back to the built-in lines and is reported once, not again for each
        // of the 400 reminders.
        int warnings = 0;
        for (const std::string& line : game.LogTexts())
            warnings += line.find("AllnotificaionMessage is empty") != std::string::npos;
        EXPECT_EQ(warnings, c.warnings);
    }
}

// The series once whatever calls it again; with an argument, one reminder that many hours on.
TEST(ManageNotifications, ScheduleCustomWithHoursAddsOneReminderAndWithoutNothingMore) {
    // Two buttons call the same method, one without an argument and one with "3", so the scene's
    // own way of passing arguments is tested along with it.
    HeadlessGame game(NotificationsScene(
        "",
        R"(, {"name": "Series", "components": [{"type": "Button", "onClick": "ManageNotifications.ScheduleCustom"}]},
              {"name": "In3h", "components": [{"type": "Button", "onClick": {"call": "ManageNotifications.ScheduleCustom", "argument": "3"}}]})"));
    game.Frames(1);
    ReminderStore& store = game.session().reminders().store();
    std::vector<Reminder> series = store.Pending();
    ASSERT_EQ(series.size(), 13u);
    game.Get<Button>("Series").onClick();
    EXPECT_EQ(store.Pending().size(), 13u);
    game.Get<Button>("In3h").onClick();
    std::vector<Reminder> after = store.Pending();
    ASSERT_EQ(after.size(), 14u);
    std::int64_t firstDue = series.front().due;  // 2 h on
    // The series starts at 2 hours and goes on at 6, so one hour after its first reminder lies a
    // time that only the new one can have.
    EXPECT_EQ(std::count_if(after.begin(), after.end(),
                            [&](const Reminder& r) { return r.due == firstDue + 3600; }),
              1);
}

TEST(ManageNotifications, WritesDelaysAsTimeSpans) {
    // One tick is 100 ns, hence the seven decimals. The cases show that a fraction is written in
    // full when there is one and left out when zero, that the days appear from 24 hours on, and
    // that a minus sign stands before the whole text.
    constexpr std::int64_t kSecond = 10'000'000;
    struct Case {
        std::int64_t ticks;
        const char* text;
    };
    for (const Case& c :
         {Case{0, "00:00:00"}, Case{2 * 3600 * kSecond, "02:00:00"},
          Case{(2 * 3600 - 1) * kSecond, "01:59:59"},
          Case{2 * 3600 * kSecond - 10, "01:59:59.9999990"},
          Case{86400 * kSecond - 1, "23:59:59.9999999"}, Case{560 * 3600 * kSecond, "23.08:00:00"},
          Case{720 * 3600 * kSecond + 5, "30.00:00:00.0000005"}, Case{-kSecond, "-00:00:01"}})
        EXPECT_EQ(TimeSpanText(c.ticks), c.text) << c.ticks;
}

}  // namespace
}  // namespace fg::test
