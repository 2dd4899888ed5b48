// What the local reminders cost. Targets: scheduling the series of 13 (opening the reminders
// table in the preferences file, the flag and 13 stored requests) adds under 5 ms to start-up;
// with 10,000 reminders pending, the per-frame check costs under 0.1 ms. The check keeps the
// next due time in memory and reads the database only once the clock reaches it; the
// baseline reads the due rows every frame, as a check without that memory would.
// The files live under the temporary folder (TMPDIR chooses the disk).
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <cstdint>
#include <filesystem>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/prefs/sqlite_prefs.h"
#include "sdk/local_notifications/desktop_local_notifications.h"

namespace {
namespace fs = std::filesystem;

constexpr std::int64_t kNow = 1798037100;
constexpr std::int64_t kTicksPerHour = 3600LL * 10'000'000;
constexpr int kSeries[] = {2, 6, 12, 24, 36, 48, 72, 120, 168, 360, 480, 560, 720};

struct ScratchFolder {
    ScratchFolder() {
        std::string pattern = (fs::temp_directory_path() / "fg-reminders-bench-XXXXXX").string();
        if (!mkdtemp(pattern.data())) throw std::runtime_error("cannot make " + pattern);
        path = pattern;
    }
    ~ScratchFolder() { fs::remove_all(path); }
    fs::path path;
};

fg::DesktopLocalNotifications::Context Quiet() {
    return {[] { return kNow; }, [](const fg::Reminder&) {}, [](std::string_view) {}};
}

// From a preferences file just made (as at a first start): the flag, the reminders table
// opened and the 13 requests stored.
void BM_ReminderSeriesAtFirstStart(benchmark::State& state) {
    ScratchFolder folder;
    // Closed after the timing: closing checkpoints the WAL, which is the end of a run's cost.
    std::vector<std::unique_ptr<fg::SqlitePrefs>> prefsFiles;
    std::vector<std::unique_ptr<fg::DesktopLocalNotifications>> plugIns;
    for (auto _ : state) {
        state.PauseTiming();
        fs::path file = folder.path / ("prefs" + std::to_string(prefsFiles.size()) + ".db");
        prefsFiles.push_back(std::make_unique<fg::SqlitePrefs>(file));
        state.ResumeTiming();
        prefsFiles.back()->SetString("notificationDone", "done");
        plugIns.push_back(std::make_unique<fg::DesktopLocalNotifications>(file.string(), Quiet()));
        fg::DesktopLocalNotifications& plugIn = *plugIns.back();
        for (int hours : kSeries) {
            fg::LocalNotificationRequest request;
            request.id = hours;
            request.delayTicks = hours * kTicksPerHour;
            request.title = "Flick Goal";
            request.message = "Come back to claim your reward";
            plugIn.ScheduleCustom(request);
        }
        benchmark::DoNotOptimize(plugIn.store().NextDue());
    }
}
BENCHMARK(BM_ReminderSeriesAtFirstStart)->Unit(benchmark::kMillisecond)->UseRealTime();

// A file holding `count` reminders pending, the first due in a day.
struct PendingFile {
    ScratchFolder folder;
    std::string file = (folder.path / "prefs.db").string();
    explicit PendingFile(int count) {
        fg::ReminderStore store(file, {});
        for (int i = 0; i < count; ++i) store.Add(i, kNow + 86400 + i, "Flick Goal", "line");
    }
};

void BM_ReminderCheckPerFrame(benchmark::State& state) {
    PendingFile pending(int(state.range(0)));
    fg::DesktopLocalNotifications plugIn(pending.file, Quiet());
    std::int64_t now = kNow;
    for (auto _ : state) plugIn.Poll(now);
}
BENCHMARK(BM_ReminderCheckPerFrame)->Arg(10000)->Unit(benchmark::kNanosecond);

void BM_ReminderCheckPerFrameReadingTheDatabase(benchmark::State& state) {
    PendingFile pending(int(state.range(0)));
    fg::ReminderStore store(pending.file, {});
    for (auto _ : state) benchmark::DoNotOptimize(store.DueBy(kNow));
}
BENCHMARK(BM_ReminderCheckPerFrameReadingTheDatabase)->Arg(10000)->Unit(benchmark::kNanosecond);

}  // namespace
