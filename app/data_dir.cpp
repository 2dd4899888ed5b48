/*
 * Works out folders at run time from the environment and the executable's path, falling back to
 * another answer when a lookup fails.
 */
#include "app/data_dir.h"

#include <cstdlib>

namespace fg {

std::filesystem::path ExecutableDir() {
    std::error_code ec;
    std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", ec);
    return ec ? std::filesystem::path() : exe.parent_path();
}

std::filesystem::path DataDir() {
    if (const char* chosen = std::getenv(kDataDirVariable); chosen && *chosen) return chosen;
    std::filesystem::path bin = ExecutableDir();
    // For `/opt/game/bin/flickgoal` this is `/opt/game/share/flickgoal`.
    std::filesystem::path installed = bin.parent_path() / "share" / "flickgoal";
    std::error_code ec;
    if (std::filesystem::is_directory(installed, ec)) return installed;
    return bin / "share" / "flickgoal";
}

std::string UserPrefsPath() {
    std::filesystem::path dir;
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg)
        dir = xdg;
    else if (const char* home = std::getenv("HOME"); home && *home)
        dir = std::filesystem::path(home) / ".local" / "share";
    else
        return ":memory:";
    std::error_code ec;
    // A folder that already exists is no error. If it cannot be made, SQLite's in-memory name lets
    // the game run, with preferences that end with the process.
    std::filesystem::create_directories(dir / "flickgoal", ec);
    if (ec) return ":memory:";
    return (dir / "flickgoal" / "prefs.sqlite").string();
}

}  // namespace fg
