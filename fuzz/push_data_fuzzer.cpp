// A push notification's additional data as it arrives from outside: read by the push SDK,
// written back as JSON text, and its install-offer keys looked up as the game does. Nothing may
// escape: every fault is dropped data with its reason.
#include <cstdint>

#include "fuzz/scratch_dir.h"
#include "sdk/onesignal/os_values.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fg::ReadAdditionalData read = fg::ParseAdditionalData(fg::fuzz::AsText(data, size));
    if (!read.data) return 0;
    std::string text = fg::ToJsonText(*read.data);
    for (const char* key : {"arjcoins", "arjdownload"})
        if (const fg::OSValue* v = fg::FindMember(*read.data, key)) (void)v->text();
    // What is written must read back the same.
    std::optional<fg::OSDictionary> again = fg::FromJsonText(text);
    if (!again || fg::ToJsonText(*again) != text) __builtin_trap();
    return 0;
}
