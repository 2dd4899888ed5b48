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
    std::filesystem::path installed = bin.parent_path() / "share" / "flickgoal";
    std::error_code ec;
    if (std::filesystem::is_directory(installed, ec)) return installed;
    return bin / "share" / "flickgoal";
}

}  // namespace fg
