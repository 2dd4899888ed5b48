// What a preference costs on a file store. A write is one autocommit transaction appended to the
// WAL: expect tens of microseconds on a local disk. A read is one lookup on a kept statement.
// The file lives under the temporary folder (TMPDIR chooses the disk).
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <cstdint>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/prefs/sqlite_prefs.h"

namespace {
namespace fs = std::filesystem;

constexpr int kKeys = 64;  // a few more than the game keeps

struct ScratchFolder {
    ScratchFolder() {
        std::string pattern = (fs::temp_directory_path() / "fg-prefs-bench-XXXXXX").string();
        if (!mkdtemp(pattern.data())) throw std::runtime_error("cannot make " + pattern);
        path = pattern;
    }
    ~ScratchFolder() { fs::remove_all(path); }
    fs::path path;
};

// A file store holding kKeys text entries; the folder outlives the store, so the file closes first.
struct FileStore {
    ScratchFolder folder;
    fg::SqlitePrefs prefs{folder.path / "prefs.db"};
    std::vector<std::string> keys;

    FileStore() {
        for (int i = 0; i < kKeys; ++i) {
            keys.push_back("key " + std::to_string(i));
            prefs.SetString(keys.back(), "first");
        }
    }
    const std::string& Key(std::size_t n) const { return keys[n % keys.size()]; }
};

void BM_PrefsSetString(benchmark::State& state) {
    FileStore store;
    std::size_t n = 0;
    for (auto _ : state) store.prefs.SetString(store.Key(n++), "a value of some length");
    state.SetItemsProcessed(std::int64_t(n));
}
BENCHMARK(BM_PrefsSetString)->Unit(benchmark::kMicrosecond)->UseRealTime();

void BM_PrefsSetInt(benchmark::State& state) {
    FileStore store;
    std::size_t n = 0;
    for (auto _ : state) {
        store.prefs.SetInt(store.Key(n), int(n));
        ++n;
    }
    state.SetItemsProcessed(std::int64_t(n));
}
BENCHMARK(BM_PrefsSetInt)->Unit(benchmark::kMicrosecond)->UseRealTime();

void BM_PrefsGetString(benchmark::State& state) {
    FileStore store;
    std::size_t n = 0;
    for (auto _ : state) benchmark::DoNotOptimize(store.prefs.GetString(store.Key(n++)));
    state.SetItemsProcessed(std::int64_t(n));
}
BENCHMARK(BM_PrefsGetString)->Unit(benchmark::kMicrosecond)->UseRealTime();

void BM_PrefsGetStringAbsent(benchmark::State& state) {
    FileStore store;
    for (auto _ : state) benchmark::DoNotOptimize(store.prefs.GetString("never written"));
}
BENCHMARK(BM_PrefsGetStringAbsent)->Unit(benchmark::kMicrosecond)->UseRealTime();

}  // namespace
