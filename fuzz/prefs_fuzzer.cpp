// A preferences database file of any content, opened, read and written. The store may recover
// (move the file aside and start empty) or throw std::runtime_error; a crash, a sanitizer report
// or a hang is a finding.
#include <cstdint>

#include "engine/prefs/sqlite_prefs.h"
#include "fuzz/scratch_dir.h"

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
    } catch (const std::runtime_error&) {
    }
    return 0;
}
