// A preferences database file of any content, opened, read and written, with the reminders it
// holds. The stores may recover (move the file or the table aside and start empty) or throw
// std::runtime_error; a crash, a sanitizer report or a hang is a finding.
#include <cstdint>

#include "engine/prefs/sqlite_prefs.h"
#include "fuzz/scratch_dir.h"
#include "sdk/local_notifications/reminder_store.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // A folder per input: a recovered file leaves its moved-aside copies behind.
    fg::fuzz::ScratchDir dir;
    std::filesystem::path file = dir.Write("prefs.sqlite", fg::fuzz::AsText(data, size));
    try {
        fg::SqlitePrefs prefs(file, [](std::string_view) {});
        for (const fg::PrefEntry& entry : prefs.Entries()) prefs.HasKey(entry.key);
        prefs.GetString("name");
        prefs.GetInt("gamenum");
        prefs.SetInt("gamenum", prefs.GetInt("gamenum") + 1);
        prefs.SetString("name", "fuzz");
        prefs.DeleteKey("name");
        fg::ReminderStore reminders(file.string(), [](std::string_view) {});
        for (const fg::Reminder& r : reminders.Pending()) reminders.Claim(r.row);
        reminders.Add(1, 7200, "Flick Goal", "fuzz");
        if (auto due = reminders.NextDue())
            for (const fg::Reminder& r : reminders.DueBy(*due)) reminders.Claim(r.row);
    } catch (const std::runtime_error&) {
    }
    return 0;
}
