// A scene file beside the shipped prefabs, loaded with every component type of the game.
// A SceneError is the expected answer to a bad scene; anything else escaping is a finding.
#include <cstdint>
#include <filesystem>
#include <map>
#include <string>

#include "app/game_types.h"
#include "engine/core/scene_library.h"
#include "engine/json/json_reader.h"
#include "fuzz/scratch_dir.h"

namespace {

// The shipped prefabs as the library reads them from a folder: "prefabs/NAME.json".
std::map<std::string, std::string> ShippedPrefabs() {
    std::map<std::string, std::string> files;
    for (const auto& entry :
         std::filesystem::directory_iterator(fg::fuzz::ShippedScenes() / "prefabs"))
        files["prefabs/" + entry.path().filename().string()] =
            fg::ReadTextFile(entry.path(), entry.path().filename().string(), 1 << 22);
    files["build.json"] = R"({"scenes": ["fuzz.json"]})";
    return files;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const std::map<std::string, std::string> shipped = ShippedPrefabs();
    std::map<std::string, std::string> files = shipped;
    files["fuzz.json"] = std::string(fg::fuzz::AsText(data, size));
    try {
        fg::SceneLibrary::FromTexts(files, fg::AllTypes());
    } catch (const fg::SceneError&) {
    }
    return 0;
}
