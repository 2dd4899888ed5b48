// A scene file beside the shipped prefabs, loaded with every component type of the game.
// A SceneError is the expected answer to a bad scene; anything else escaping is a finding.
#include <cstdint>

#include "app/game_types.h"
#include "engine/core/scene_library.h"
#include "fuzz/scratch_dir.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const fg::fuzz::ScratchDir dir(fg::fuzz::ShippedScenes());
    dir.Write("build.json", R"({"scenes": ["fuzz.json"]})");
    dir.Write("fuzz.json", fg::fuzz::AsText(data, size));
    try {
        fg::SceneLibrary::Load(dir.path(), fg::AllTypes());
    } catch (const fg::SceneError&) {
    }
    return 0;
}
