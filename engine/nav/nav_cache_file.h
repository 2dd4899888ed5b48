// The file a cached navigation mesh lives in: a header, then Detour's tile data.
//
//   bytes  what
//   8      magic "FGNAVMSH"
//   4      format version (kNavMeshFormat), little-endian, as every number here
//   8      key (NavMeshKey of the inputs the mesh was built from)
//   8      length of the tile data in bytes
//   8      checksum of the tile data (64-bit FNV-1a)
//   ...    the tile data, exactly `length` bytes to the end of the file
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "engine/nav/nav_mesh_builder.h"

namespace fg {

constexpr std::size_t kNavCacheHeaderSize = 36;

std::string EncodeNavCacheFile(std::uint64_t key, const NavTileData& tile);

// The tile data of a cache file written for `key`, or nothing with `fault` saying what is wrong
// with it: a header that is not ours, another version or key, a length or checksum that does
// not match, or tile data whose own header and counts do not describe exactly its bytes (data
// Detour would read past the end of). Never hands on data it has not checked.
std::optional<NavTileData> DecodeNavCacheFile(std::string_view file, std::uint64_t key,
                                              std::string& fault);

// Whether `tile` is Detour tile data of this Detour version whose sections, as its header counts
// them, fill it exactly, and whose polygons and detail meshes index only what it holds.
bool NavTileDataFits(const NavTileData& tile, std::string& fault);

}  // namespace fg
