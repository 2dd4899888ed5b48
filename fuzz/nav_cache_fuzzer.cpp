// A navigation mesh cache file of any content, read for the key its header names (so that the
// checks past the key are reached) and, when the reader accepts it, loaded into Detour and
// searched. The reader's refusal is the expected answer; a crash is a finding.
#include <cstdint>
#include <string_view>

#include "engine/nav/nav_cache_file.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string_view file(reinterpret_cast<const char*>(data), size);
    std::uint64_t key = 0;
    for (std::size_t i = 0; i < 8 && 12 + i < size; ++i)
        key |= std::uint64_t(data[12 + i]) << (8 * i);
    std::string fault, error;
    if (auto tile = fg::DecodeNavCacheFile(file, key, fault)) fg::LoadNavMesh(*tile, error);
    return 0;
}
