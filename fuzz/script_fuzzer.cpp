// Script text of the headless host. A ScriptError is the expected answer to a bad script;
// anything else escaping is a finding.
#include <cstdint>

#include "app/script.h"
#include "fuzz/scratch_dir.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    try {
        fg::Script::Parse(std::string(fg::fuzz::AsText(data, size)), "fuzz", 60);
    } catch (const fg::ScriptError&) {
    }
    return 0;
}
