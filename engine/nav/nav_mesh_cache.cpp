/*
 * Serves a navigation mesh from tile data kept under a 64-bit key, and writes newly built tile
 * data to disk for later runs. Load drives everything: it rejects bad settings, computes the key,
 * then tries the map, Read and a build in turn. Whatever the source, the bytes pass through
 * LoadNavMesh, so each caller owns a separate mesh. Read and Write touch the counters and flags
 * without locking, because Load already holds mMutex when it calls them.
 */
#include "engine/nav/nav_mesh_cache.h"

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <system_error>

#include "engine/nav/nav_cache_file.h"
#include "platform/log.h"

namespace fg {

namespace {

// An unset variable and an empty one both give an empty path, so callers need a single test.
std::filesystem::path FromVariable(const char* name) {
    const char* value = std::getenv(name);
    return value && *value ? std::filesystem::path(value) : std::filesystem::path();
}

std::optional<std::string> ReadWhole(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// Writes `bytes` to `file` through `temporary` (a name no other writer uses) and a rename, so
// that a reader (or a killed writer) never leaves or sees half a file. False with `error`.
bool WriteAtomically(const std::filesystem::path& file, const std::filesystem::path& temporary,
                     const std::string& bytes, std::string& error) {
    std::error_code ec;
    std::filesystem::create_directories(file.parent_path(), ec);
    if (ec) {
        error = "cannot make the folder: " + ec.message();
        return false;
    }
    {
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        out.write(bytes.data(), std::streamsize(bytes.size()));
        // Closing flushes the buffer, so a full disk may show up only here; the stream is
        // therefore tested after the close.
        out.close();
        if (!out) {
            std::filesystem::remove(temporary, ec);
            error = "cannot write " + temporary.string();
            return false;
        }
    }
    // The temporary name is the final name plus a suffix, so both lie in one folder and the rename
    // replaces an old file in one step.
    std::filesystem::rename(temporary, file, ec);
    if (ec) {
        std::filesystem::remove(temporary, ec);
        error = "cannot rename the written file into place: " + ec.message();
        return false;
    }
    return true;
}

}  // namespace

std::filesystem::path NavCacheFolderFromEnvironment() {
    std::filesystem::path chosen = FromVariable(kNavCacheVariable);
    // The empty path makes Read and Write return at once. Any other value is used as it stands,
    // without the subfolders added below.
    if (chosen == "off") return {};
    if (!chosen.empty()) return chosen;
    if (auto xdg = FromVariable("XDG_CACHE_HOME"); !xdg.empty())
        return xdg / "flickgoal" / "navmesh";
    if (auto home = FromVariable("HOME"); !home.empty())
        return home / ".cache" / "flickgoal" / "navmesh";
    return {};
}

NavMeshCache::NavMeshCache(std::filesystem::path folder) : mFolder(std::move(folder)) {}

std::filesystem::path NavMeshCache::FileOf(std::uint64_t key) const {
    char name[32];
    // Zero-padded to 16 hex digits, so key 0x2a gives 000000000000002a.navmesh: 24 characters and
    // the terminator, within the 32 of the buffer.
    std::snprintf(name, sizeof name, "%016llx.navmesh", static_cast<unsigned long long>(key));
    return mFolder / name;
}

NavMeshCache::Counts NavMeshCache::counts() const {
    std::lock_guard lock(mMutex);
    return mCounts;
}

NavMeshPtr NavMeshCache::Load(const NavBuildSettings& settings,
                              const std::vector<NavBox>& obstacles, Log& log, std::string& error) {
    if (auto fault = FindNavSettingsFault(settings)) {
        error = fault->Text();
        return nullptr;
    }
    std::uint64_t key = NavMeshKey(settings, obstacles);
    // Held through file access and build, so a second thread asking for the same key waits and
    // then finds the tile in memory.
    std::lock_guard lock(mMutex);
    if (auto found = mTiles.find(key); found != mTiles.end()) {
        ++mCounts.memory;
        return LoadNavMesh(found->second, error);
    }
    if (auto tile = Read(key, log)) {
        ++mCounts.file;
        return LoadNavMesh(mTiles.emplace(key, std::move(*tile)).first->second, error);
    }
    auto tile = BuildNavTileData(settings, obstacles, error);
    // A failed build stores and counts nothing, so the next call with the same input tries again.
    if (!tile) return nullptr;
    ++mCounts.built;
    // Must come before the emplace below, which moves the tile's bytes into the map.
    Write(key, *tile, log);
    return LoadNavMesh(mTiles.emplace(key, std::move(*tile)).first->second, error);
}

// The tile data in the folder, checked; nothing when there is no folder or no file, and
// nothing with a warning when the file is there but cannot be used.
std::optional<NavTileData> NavMeshCache::Read(std::uint64_t key, Log& log) {
    if (mFolder.empty()) return std::nullopt;
    std::filesystem::path file = FileOf(key);
    std::error_code ec;
    // A lookup that fails with an error also counts as no file, without a warning.
    if (!std::filesystem::exists(file, ec)) return std::nullopt;
    std::string fault = "it cannot be read";
    if (auto bytes = ReadWhole(file)) {
        if (auto tile = DecodeNavCacheFile(*bytes, key, fault)) {
            std::string loadError;
            // A trial load whose mesh is dropped at once: data Detour rejects then leads to a
            // rebuild instead of failing Load.
            if (LoadNavMesh(*tile, loadError)) return tile;
            fault = loadError;
        }
    }
    log.Warning("navigation mesh cache: " + file.string() + " is not usable (" + fault +
                "): the mesh is built again and the file replaced");
    return std::nullopt;
}

void NavMeshCache::Write(std::uint64_t key, const NavTileData& tile, Log& log) {
    if (mFolder.empty()) return;
    std::filesystem::path file = FileOf(key);
    // Unique among processes (the id) and among the caches of one process (the address).
    char suffix[64];
    std::snprintf(suffix, sizeof suffix, ".tmp-%ld-%p-%d", long(::getpid()),
                  static_cast<const void*>(this), mWrites++);
    std::string error;
    // The write comes first in the condition, so it is tried each time even after a failure was
    // logged; the flag silences only the warning.
    if (WriteAtomically(file, file.string() + suffix, EncodeNavCacheFile(key, tile), error) ||
        mWriteFailLogged)
        return;
    mWriteFailLogged = true;
    log.Warning("navigation mesh cache: cannot keep meshes in " + mFolder.string() + " (" + error +
                "): every load builds its mesh");
}

}  // namespace fg
