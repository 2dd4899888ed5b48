#include "fuzz/scratch_dir.h"

#include <unistd.h>

#include <fstream>
#include <stdexcept>

namespace fg::fuzz {

namespace fs = std::filesystem;

namespace {
fs::path TemporaryRoot() {
    std::error_code error;
    if (fs::is_directory("/dev/shm", error) && access("/dev/shm", W_OK) == 0) return "/dev/shm";
    return fs::temp_directory_path();
}
}  // namespace

ScratchDir::ScratchDir(const fs::path& copyOf) {
    static int made = 0;
    mPath = TemporaryRoot() /
            ("flickgoal-fuzz-" + std::to_string(getpid()) + "-" + std::to_string(made++));
    fs::remove_all(mPath);
    fs::create_directories(mPath);
    if (!copyOf.empty()) fs::copy(copyOf, mPath, fs::copy_options::recursive);
}

ScratchDir::~ScratchDir() {
    std::error_code ignored;
    fs::remove_all(mPath, ignored);
}

fs::path ScratchDir::Write(const std::string& name, std::string_view bytes) const {
    fs::path file = mPath / name;
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), std::streamsize(bytes.size()));
    if (!out.flush()) throw std::logic_error("fuzz scratch: cannot write " + file.string());
    return file;
}

}  // namespace fg::fuzz
