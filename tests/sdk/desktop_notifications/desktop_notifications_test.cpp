// Desktop notifications over a private D-Bus session with a stand-in of the notification
// service: a reminder that falls due reaches it with the game's name and its line. Without a
// bus nothing is sent and nothing fails.
#include "sdk/desktop_notifications/desktop_notifications.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <thread>

#include "sdk/desktop_notifications/sd_bus_library.h"
#include "tests/servers/notification_service.h"
#include "tests/support/command.h"
#include "tests/support/headless.h"

namespace fg::test {
namespace {

using Json = nlohmann::ordered_json;

// A launch that moves the clock past the first reminder (2 h); its standard output and report.
struct Launch {
    CommandResult result;
    Json report;
};
Launch Play(const TempDir& dir, const std::string& bus, const std::string& script) {
    std::string settings =
        dir.Write("settings.json", Json{{"notificationBus", bus}}.dump()).string();
    std::string report = (dir.path() / "report.json").string();
    CommandResult r = RunFlickgoal("sim --seconds 3 --settings " + settings + " --report " +
                                   report + " --script " + dir.Write("play.txt", script).string());
    EXPECT_EQ(r.exitCode, 0) << r.err;
    return {r, Json::parse(ReadFile(report))};
}
Launch PastTheFirstReminder(const TempDir& dir, const std::string& bus) {
    return Play(dir, bus, "0.5 clock +3h\n");
}

std::string FirstReminderLine(const Json& report) {
    for (const Json& o : report["outputs"])
        if (o["kind"] == "reminder") return o["message"];
    return "";
}

TEST(DesktopNotifications, ADueReminderReachesTheServiceWithTheGamesNameAndItsLine) {
    NotificationService service;
    TempDir dir;
    Launch run = PastTheFirstReminder(dir, service.address());
    std::vector<ReceivedNotification> received = service.Received();
    ASSERT_EQ(received.size(), 1u) << run.result.out;
    EXPECT_EQ(received[0].appName, "Flick Goal");
    EXPECT_EQ(received[0].summary, "Flick Goal");
    EXPECT_EQ(received[0].body, FirstReminderLine(run.report));
    EXPECT_FALSE(received[0].body.empty());
    EXPECT_EQ(run.result.out.find("desktop notification"), std::string::npos) << run.result.out;
}

// Clicking a shown notification (the service's ActionInvoked of its default action) runs what
// the `push open` verb runs for a push: the game's opened handler with its text; a reminder
// just brings the game forward. The same signal from another client of the bus opens nothing.
TEST(DesktopNotifications, AClickOnTheShownNotificationRunsItsOpenedPathOnlyFromTheService) {
    struct Case {
        const char* what;
        NotificationService::Click click;
        const char* script;
        std::vector<std::string> lines, absent;
    };
    const std::string opened = "desktop notification opened: ";
    for (const Case& c : {
             Case{"a push, clicked",
                  NotificationService::Click::Open,
                  "0.5 push receive Hello\n",
                  {opened + "Flick Goal", "[HandleNotificationOpened] Hello"},
                  {}},
             Case{"a reminder, clicked",
                  NotificationService::Click::Open,
                  "0.5 clock +3h\n",
                  {opened + "Flick Goal"},
                  {"[HandleNotificationOpened]"}},
             Case{"a push, forged click",
                  NotificationService::Click::Forged,
                  "0.5 push receive Hello\n",
                  {},
                  {opened, "[HandleNotificationOpened]"}},
             Case{"a push, not clicked",
                  NotificationService::Click::None,
                  "0.5 push receive Hello\n",
                  {},
                  {opened, "[HandleNotificationOpened]"}},
         }) {
        SCOPED_TRACE(c.what);
        NotificationService service(c.click);
        TempDir dir;
        Launch run = Play(dir, service.address(), c.script);
        std::vector<ReceivedNotification> received = service.Received();
        ASSERT_EQ(received.size(), 1u) << run.result.out;
        EXPECT_EQ(received[0].actions, (std::vector<std::string>{"default", "Open"}));
        for (const std::string& line : c.lines)
            EXPECT_NE(run.result.out.find(line), std::string::npos) << line << "\n"
                                                                    << run.result.out;
        for (const std::string& line : c.absent)
            EXPECT_EQ(run.result.out.find(line), std::string::npos) << line << "\n"
                                                                    << run.result.out;
    }
}

// The report of a run the bus started, once it has ended (it writes the report last).
Json AwaitReport(const std::filesystem::path& file) {
    for (int tries = 0; tries < 600; ++tries) {
        std::string text = ReadFile(file.string());
        Json parsed = Json::parse(text, nullptr, false);
        if (!parsed.is_discarded()) return parsed;
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    ADD_FAILURE() << "no report at " << file;
    return Json::object();
}

std::string LogText(const Json& report) {
    std::string text;
    for (const Json& line : report.value("log", Json::array()))
        text += line.value("text", "") + "\n";
    return text;
}

// A click after the game has quit: the service asks the game's bus name to open the
// notification (ActivateAction), the bus starts the game for it by the name's service file (here
// a headless run with a report), and the started game opens what the first run showed, read from
// the store that run kept. The same call from another client of the bus starts the game but
// opens nothing.
TEST(DesktopNotifications, AClickAfterTheGameHasQuitStartsItAndRunsTheOpenedPath) {
    struct Case {
        const char* what;
        const char* script;
        bool forged;
        std::vector<std::string> lines, absent;
    };
    const std::string opened = "desktop notification opened: Flick Goal";
    for (const Case& c : {
             Case{"a push",
                  "0.5 push receive Hello\n",
                  false,
                  {opened, "[HandleNotificationOpened] Hello"},
                  {}},
             Case{"a reminder", "0.5 clock +3h\n", false, {opened}, {"[HandleNotificationOpened]"}},
             Case{"a push, opened by another client",
                  "0.5 push receive Hello\n",
                  true,
                  {},
                  {"desktop notification opened", "[HandleNotificationOpened]"}},
         }) {
        SCOPED_TRACE(c.what);
        TempDir dir;
        std::filesystem::path started = dir.path() / "started.json";
        std::string settings = dir.Write("settings.json", "{}").string();
        std::string prefs = (dir.path() / "prefs.sqlite").string();
        dir.Write(
            "services/com.flickgoal.game.service",
            "[D-BUS Service]\nName=com.flickgoal.game\nExec=/bin/sh -c 'exec \"$0\" \"$@\" >" +
                (dir.path() / "started.out").string() +
                " 2>&1' " FG_FLICKGOAL_BIN " sim --seconds 3 --settings " + settings + " --prefs " +
                prefs + " --report " + started.string() + "\n");
        NotificationService service(NotificationService::Click::None,
                                    (dir.path() / "services").string());
        dir.Write("settings.json", Json{{"notificationBus", service.address()}}.dump());
        CommandResult first =
            RunFlickgoal("sim --seconds 3 --settings " + settings + " --prefs " + prefs +
                         " --script " + dir.Write("play.txt", c.script).string());
        ASSERT_EQ(first.exitCode, 0) << first.err;
        std::vector<ReceivedNotification> received = service.Received();
        ASSERT_EQ(received.size(), 1u) << first.out;
        EXPECT_EQ(received[0].desktopEntry, "com.flickgoal.game");

        CommandResult click = c.forged ? service.ForgeOpen(1) : service.ClickLater(1);
        if (c.forged)
            EXPECT_NE(click.err.find("AccessDenied"), std::string::npos) << click.out << click.err;
        else
            EXPECT_NE(click.out.find("activated"), std::string::npos) << click.out << click.err;
        std::string log = LogText(AwaitReport(started));
        for (const std::string& line : c.lines)
            EXPECT_NE(log.find(line), std::string::npos) << line << "\n" << log;
        for (const std::string& line : c.absent)
            EXPECT_EQ(log.find(line), std::string::npos) << line << "\n" << log;
    }
}

TEST(DesktopNotifications, WithoutABusNothingFailsAndAtMostOneLineSaysSo) {
    struct Case {
        const char* bus;
        std::size_t warnings;
    };
    for (const Case& c : {Case{"auto", 0}, Case{"off", 0}, Case{"unix:path=/nonexistent/bus", 1}}) {
        SCOPED_TRACE(c.bus);
        TempDir dir;
        Launch run = PastTheFirstReminder(dir, c.bus);
        EXPECT_FALSE(FirstReminderLine(run.report).empty()) << "still delivered in the game";
        std::size_t lines = 0;
        for (std::size_t at = 0;
             (at = run.result.out.find("desktop notification", at)) != std::string::npos; ++at)
            ++lines;
        EXPECT_EQ(lines, c.warnings) << run.result.out;
        EXPECT_EQ(run.result.out.find(" error desktop"), std::string::npos);
    }
}

TEST(DesktopNotifications, BannersShowOneAfterAnotherForAFewSecondsEach) {
    HandOverQueue queue;
    LogSink log;
    double now = 0;
    DesktopNotifications service({queue, log, [&now] { return now; },
                                  DesktopNotifications::Delivery::Repeatable, "Game", "", false},
                                 "");
    service.show("A", "first", {});
    service.show("B", "second", {});
    struct Case {
        double at;
        const char* title;  // "" for no banner
    };
    for (const Case& c :
         {Case{0, "A"}, Case{3.9, "A"}, Case{4, "B"}, Case{7.9, "B"}, Case{8, ""}}) {
        std::optional<ShownNotification> banner = service.Banner(c.at);
        EXPECT_EQ(banner ? banner->title : "", c.title) << c.at;
    }
}

// The notifier loads libsystemd on its first connection; a missing or foreign library is a
// failure that names the file, not a crash on a null function.
TEST(DesktopNotifications, SdBusLoadsFromLibsystemdAndFailsClearlyWithoutIt) {
    struct Case {
        const char* file;
        const char* error;  // "" when it loads
    };
    for (const Case& c :
         {Case{"libsystemd.so.0", ""}, Case{"libsystemd-absent.so.0", "libsystemd-absent.so.0"},
          Case{"libc.so.6", "libc.so.6 has no sd_bus_new"}}) {
        SCOPED_TRACE(c.file);
        SdBusLibrary library{};
        std::string error;
        bool loaded = LoadSdBusFrom(c.file, library, error);
        EXPECT_EQ(loaded, *c.error == 0);
        if (loaded)
            EXPECT_NE(library.call_method, nullptr);
        else
            EXPECT_NE(error.find(c.error), std::string::npos) << error;
    }
}

}  // namespace
}  // namespace fg::test
