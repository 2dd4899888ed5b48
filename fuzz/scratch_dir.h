// What the fuzz targets share: a scratch folder for parsers that read files, and the input as text.
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

namespace fg::fuzz {

// A new folder of its own under /dev/shm (or the system's temporary folder where there is no
// /dev/shm), empty or a copy of `copyOf`'s contents, removed with everything in it when the object
// goes.
class ScratchDir {
public:
    explicit ScratchDir(const std::filesystem::path& copyOf = {});
    ~ScratchDir();
    ScratchDir(const ScratchDir&) = delete;
    ScratchDir& operator=(const ScratchDir&) = delete;

    const std::filesystem::path& path() const { return mPath; }
    // Writes `bytes` to `name` in the folder, replacing the file; gives its path.
    std::filesystem::path Write(const std::string& name, std::string_view bytes) const;

private:
    std::filesystem::path mPath;
};

inline std::string_view AsText(const std::uint8_t* data, std::size_t size) {
    return {reinterpret_cast<const char*>(data), size};
}

// The folder of the shipped scenes, build order and prefabs.
inline std::filesystem::path ShippedScenes() {
    return std::filesystem::path(FG_SOURCE_DIR) / "scenes";
}

}  // namespace fg::fuzz
