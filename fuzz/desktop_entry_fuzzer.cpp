// A desktop entry of any content, as the install query on a desktop finds it in an
// "applications" folder. The query answers yes or no; an exception, a crash, a sanitizer report
// or a hang is a finding.
#include <cstdint>
#include <filesystem>

#include "engine/host/desktop_packages.h"
#include "fuzz/scratch_dir.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fg::fuzz::ScratchDir dir;
    std::filesystem::create_directories(dir.path() / "applications");
    dir.Write("applications/com.flickgoal.fuzz.desktop", fg::fuzz::AsText(data, size));
    fg::DesktopPackages packages({}, {dir.path()});
    packages.HasLaunchIntent("com.flickgoal.fuzz");
    return 0;
}
