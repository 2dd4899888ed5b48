// Replays saved fuzz inputs through a target's LLVMFuzzerTestOneInput, without libFuzzer:
//   NAME_replay PATH...   each PATH a file or a folder (every file under it, in name order,
//                          names starting with '.' skipped)
// Exit code 0 when every input ran; a crash, a sanitizer report or an escaping exception ends
// the process, and the last "input:" line on standard error names the input.
#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <string>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size);

namespace {
namespace fs = std::filesystem;

std::vector<fs::path> InputsUnder(const fs::path& root) {
    if (!fs::is_directory(root)) return {root};
    std::vector<fs::path> files;
    for (const auto& entry : fs::recursive_directory_iterator(root))
        if (entry.is_regular_file() && !entry.path().filename().string().starts_with("."))
            files.push_back(entry.path());
    std::sort(files.begin(), files.end());
    return files;
}

std::string Bytes(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}
}  // namespace

int main(int argc, char** argv) {
    int replayed = 0;
    for (int i = 1; i < argc; ++i) {
        if (!fs::exists(argv[i])) {
            std::cerr << argv[i] << ": no such file or folder\n";
            return 2;
        }
        for (const fs::path& file : InputsUnder(argv[i])) {
            std::cerr << "input: " << file.string() << std::endl;
            std::string bytes = Bytes(file);
            LLVMFuzzerTestOneInput(reinterpret_cast<const std::uint8_t*>(bytes.data()),
                                   bytes.size());
            ++replayed;
        }
    }
    std::cerr << "replayed " << replayed << " inputs\n";
    return replayed > 0 ? 0 : 2;
}
