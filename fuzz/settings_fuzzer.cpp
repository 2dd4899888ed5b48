// A deployment settings file. A SettingsError, quoting the file in whole characters, is the
// expected answer to bad settings; anything else escaping is a finding.
#include <cstdint>

#include "config/RecordTable.h"
#include "engine/host/settings.h"
#include "fuzz/leaving_text.h"
#include "fuzz/scratch_dir.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string_view text = fg::fuzz::AsText(data, size);
    try {
        fg::Settings::Parse(text, "fuzz.json", fg::LaunchValueFault);
    } catch (const fg::SettingsError& e) {
        fg::fuzz::CheckQuotes(text, e.what());
    }
    return 0;
}
