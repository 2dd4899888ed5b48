// Navigation meshes built once: a mesh depends only on its build settings and obstacles, so it
// is kept under their key (NavMeshKey) in memory and, with a folder, in a file there
// (nav_cache_file.h), and loaded from Detour's tile data instead of built again. A mesh from
// the cache is loaded from the very bytes a fresh build gives, so it behaves the same.
#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "engine/nav/nav_mesh_builder.h"

namespace fg {

class Log;

// The environment variable that points the cache folder elsewhere, or turns it off ("off").
constexpr const char* kNavCacheVariable = "FLICKGOAL_NAV_CACHE";

// The cache folder: $FLICKGOAL_NAV_CACHE, else $XDG_CACHE_HOME/flickgoal/navmesh, else
// $HOME/.cache/flickgoal/navmesh; empty (memory only) for "off" or with none of them set.
std::filesystem::path NavCacheFolderFromEnvironment();

class NavMeshCache {
public:
    // An empty `folder` keeps meshes in memory only. The folder is made on the first write.
    explicit NavMeshCache(std::filesystem::path folder = {});

    // The mesh of `settings` and `obstacles`: from memory, else from the folder's file, else
    // built (and then written there). A file that is damaged, stale or not Detour's is built
    // again and replaced, with one warning on `log` naming it and what is wrong; a folder that
    // cannot be written logs one warning for the cache's life, and meshes are still built. On a
    // failed build returns null with `error` as BuildNavMesh gives it. Safe from any thread.
    NavMeshPtr Load(const NavBuildSettings& settings, const std::vector<NavBox>& obstacles,
                    Log& log, std::string& error);

    const std::filesystem::path& folder() const { return mFolder; }
    // Where the mesh of `key` is kept in the folder.
    std::filesystem::path FileOf(std::uint64_t key) const;

    // How the loads so far were served.
    struct Counts {
        int memory = 0, file = 0, built = 0;
    };
    Counts counts() const;

private:
    std::optional<NavTileData> Read(std::uint64_t key, Log& log);
    void Write(std::uint64_t key, const NavTileData& tile, Log& log);

    std::filesystem::path mFolder;
    mutable std::mutex mMutex;
    std::map<std::uint64_t, NavTileData> mTiles;
    Counts mCounts;
    int mWrites = 0;
    bool mWriteFailLogged = false;
};

}  // namespace fg
