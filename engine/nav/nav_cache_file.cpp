#include "engine/nav/nav_cache_file.h"

#include <DetourCommon.h>
#include <DetourNavMesh.h>

#include <cstring>

#include "engine/nav/nav_hash.h"

namespace fg {

namespace {

constexpr std::string_view kMagic = "FGNAVMSH";
constexpr int kMaxCount = 1 << 20;  // of any section; Detour's 22-bit polygon ids bound it anyway

std::uint64_t Checksum(const unsigned char* data, std::size_t size) {
    return NavHash().Bytes(data, size).value();
}

template <class T>
void Put(std::string& out, T value) {
    for (std::size_t i = 0; i < sizeof(T); ++i) out.push_back(char(value >> (8 * i)));
}

template <class T>
T Get(std::string_view in, std::size_t at) {
    T value = 0;
    for (std::size_t i = 0; i < sizeof(T); ++i)
        value |= T(static_cast<unsigned char>(in[at + i])) << (8 * i);
    return value;
}

std::string Hex(std::uint64_t v) {
    char text[20];
    std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(v));
    return text;
}

// Bytes of `count` items of `size`, padded as Detour pads each section.
std::uint64_t Section(std::size_t size, int count) {
    return std::uint64_t(dtAlign4(int(size) * count));
}

bool CountsFit(const dtMeshHeader& h) {
    for (int count : {h.vertCount, h.polyCount, h.maxLinkCount, h.detailMeshCount,
                      h.detailVertCount, h.detailTriCount, h.bvNodeCount, h.offMeshConCount})
        if (count < 0 || count > kMaxCount) return false;
    return h.offMeshBase >= 0 && h.offMeshBase + h.offMeshConCount <= h.polyCount;
}

std::uint64_t DataSize(const dtMeshHeader& h) {
    return Section(sizeof(dtMeshHeader), 1) + Section(sizeof(float) * 3, h.vertCount) +
           Section(sizeof(dtPoly), h.polyCount) + Section(sizeof(dtLink), h.maxLinkCount) +
           Section(sizeof(dtPolyDetail), h.detailMeshCount) +
           Section(sizeof(float) * 3, h.detailVertCount) + Section(4, h.detailTriCount) +
           Section(sizeof(dtBVNode), h.bvNodeCount) +
           Section(sizeof(dtOffMeshConnection), h.offMeshConCount);
}

// What Detour's linking and queries index through: polygon corners and neighbours, the detail
// meshes' ranges and the bounding-volume tree's leaves.
bool IndicesFit(const unsigned char* data, const dtMeshHeader& h) {
    std::size_t at = Section(sizeof(dtMeshHeader), 1) + Section(sizeof(float) * 3, h.vertCount);
    auto* polys = reinterpret_cast<const dtPoly*>(data + at);
    at += Section(sizeof(dtPoly), h.polyCount) + Section(sizeof(dtLink), h.maxLinkCount);
    auto* details = reinterpret_cast<const dtPolyDetail*>(data + at);
    at += Section(sizeof(dtPolyDetail), h.detailMeshCount) +
          Section(sizeof(float) * 3, h.detailVertCount) + Section(4, h.detailTriCount);
    auto* nodes = reinterpret_cast<const dtBVNode*>(data + at);
    if (h.detailMeshCount < h.polyCount - h.offMeshConCount) return false;
    for (int i = 0; i < h.polyCount; ++i) {
        const dtPoly& p = polys[i];
        if (p.vertCount > DT_VERTS_PER_POLYGON) return false;
        for (int j = 0; j < p.vertCount; ++j) {
            int nei = p.neis[j] & ~DT_EXT_LINK;
            if (p.verts[j] >= h.vertCount || (!(p.neis[j] & DT_EXT_LINK) && nei > h.polyCount))
                return false;
        }
        if (i >= h.polyCount - h.offMeshConCount) continue;
        const dtPolyDetail& d = details[i];
        if (d.vertBase + d.vertCount > unsigned(h.detailVertCount) ||
            d.triBase + d.triCount > unsigned(h.detailTriCount))
            return false;
    }
    for (int i = 0; i < h.bvNodeCount; ++i)
        if (nodes[i].i >= h.polyCount || nodes[i].i < -h.bvNodeCount) return false;
    return true;
}

}  // namespace

std::string EncodeNavCacheFile(std::uint64_t key, const NavTileData& tile) {
    std::string out(kMagic);
    Put(out, kNavMeshFormat);
    Put(out, key);
    Put(out, std::uint64_t(tile.size()));
    Put(out, Checksum(tile.data(), tile.size()));
    out.append(tile.begin(), tile.end());
    return out;
}

bool NavTileDataFits(const NavTileData& tile, std::string& fault) {
    dtMeshHeader h;
    if (tile.size() < sizeof h) {
        fault = "the tile data is shorter than Detour's header";
        return false;
    }
    std::memcpy(&h, tile.data(), sizeof h);
    if (h.magic != DT_NAVMESH_MAGIC || h.version != DT_NAVMESH_VERSION) {
        fault = "the tile data is not Detour's of version " + std::to_string(DT_NAVMESH_VERSION);
        return false;
    }
    if (!CountsFit(h) || DataSize(h) != tile.size()) {
        fault = "the tile header's counts do not describe its " + std::to_string(tile.size()) +
                " bytes";
        return false;
    }
    if (!IndicesFit(tile.data(), h)) {
        fault = "the tile's polygons index past its vertices, polygons or detail meshes";
        return false;
    }
    return true;
}

std::optional<NavTileData> DecodeNavCacheFile(std::string_view file, std::uint64_t key,
                                              std::string& fault) {
    if (file.size() < kNavCacheHeaderSize || file.substr(0, kMagic.size()) != kMagic) {
        fault = "not a navigation mesh cache file";
        return std::nullopt;
    }
    if (auto version = Get<std::uint32_t>(file, 8); version != kNavMeshFormat) {
        fault =
            "format version " + std::to_string(version) + ", not " + std::to_string(kNavMeshFormat);
        return std::nullopt;
    }
    if (auto stored = Get<std::uint64_t>(file, 12); stored != key) {
        fault = "key " + Hex(stored) + ", not " + Hex(key);
        return std::nullopt;
    }
    std::uint64_t length = Get<std::uint64_t>(file, 20);
    if (length != file.size() - kNavCacheHeaderSize) {
        fault = "the header says " + std::to_string(length) + " bytes of tile data, the file has " +
                std::to_string(file.size() - kNavCacheHeaderSize);
        return std::nullopt;
    }
    auto* data = reinterpret_cast<const unsigned char*>(file.data() + kNavCacheHeaderSize);
    if (Checksum(data, length) != Get<std::uint64_t>(file, 28)) {
        fault = "the tile data's checksum does not match";
        return std::nullopt;
    }
    NavTileData tile(data, data + length);
    if (!NavTileDataFits(tile, fault)) return std::nullopt;
    return tile;
}

}  // namespace fg
