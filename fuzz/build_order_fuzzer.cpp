// A build order (build.json) beside copies of the shipped scenes and prefabs.
// A SceneError is the expected answer to a bad build order; anything else escaping is a finding.
#include <cstdint>

#include "app/game_types.h"
#include "engine/core/scene_library.h"
#include "fuzz/scratch_dir.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const fg::fuzz::ScratchDir dir(fg::fuzz::ShippedScenes());
    dir.Write("build.json", fg::fuzz::AsText(data, size));
    try {
        fg::SceneLibrary::Load(dir.path(), fg::AllTypes());
    } catch (const fg::SceneError&) {
    }
    return 0;
}
