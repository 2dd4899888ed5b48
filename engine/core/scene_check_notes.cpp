#include "engine/core/scene_check_notes.h"

#ifndef __EMSCRIPTEN__
#include <elf.h>
#include <link.h>
#endif
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <sstream>

#include "engine/json/json_reader.h"
#include "engine/nav/nav_hash.h"

namespace fg {

namespace {

constexpr const char* kNoteHeader = "flickgoal checked scenes 1";

[[maybe_unused]] std::string Hex(const unsigned char* bytes, std::size_t size) {
    std::string text;
    char digits[3];
    for (std::size_t i = 0; i < size; ++i) {
        std::snprintf(digits, sizeof digits, "%02x", bytes[i]);
        text += digits;
    }
    return text;
}

// The GNU build id of the main program, from its notes in memory; empty without one, as in the
// browser build (WebAssembly has no ELF notes), which therefore keeps no notes.
std::string ProgramBuildId() {
    std::string id;
#ifndef __EMSCRIPTEN__
    dl_iterate_phdr(
        [](dl_phdr_info* info, std::size_t, void* out) -> int {
            for (int i = 0; i < info->dlpi_phnum; ++i) {
                const ElfW(Phdr)& segment = info->dlpi_phdr[i];
                if (segment.p_type != PT_NOTE) continue;
                auto* at =
                    reinterpret_cast<const unsigned char*>(info->dlpi_addr + segment.p_vaddr);
                const unsigned char* end = at + segment.p_memsz;
                while (at + sizeof(ElfW(Nhdr)) <= end) {
                    auto* note = reinterpret_cast<const ElfW(Nhdr)*>(at);
                    const unsigned char* name = at + sizeof(ElfW(Nhdr));
                    const unsigned char* desc = name + ((note->n_namesz + 3) & ~3u);
                    if (desc + note->n_descsz > end) break;
                    if (note->n_type == NT_GNU_BUILD_ID && note->n_namesz == 4 &&
                        std::string_view(reinterpret_cast<const char*>(name), 3) == "GNU") {
                        *static_cast<std::string*>(out) = Hex(desc, note->n_descsz);
                        return 1;
                    }
                    at = desc + ((note->n_descsz + 3) & ~3u);
                }
            }
            return 1;  // the first object is the main program: look no further
        },
        &id);
#endif
    return id;
}

std::string HexKey(std::uint64_t value) {
    char text[17];
    std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(value));
    return text;
}

NavHash& AddText(NavHash& hash, const std::string& text) {
    hash.Add(std::uint64_t(text.size()));
    return hash.Bytes(reinterpret_cast<const unsigned char*>(text.data()), text.size());
}

// A path as a note may list it: below the folder, without "." or ".." segments.
bool IsListedPath(const std::string& path) {
    if (path.empty() || path.starts_with('/') || path.find('\\') != std::string::npos) return false;
    std::stringstream segments(path);
    for (std::string seg; std::getline(segments, seg, '/');)
        if (seg.empty() || seg == "." || seg == "..") return false;
    return true;
}

}  // namespace

SceneCheckNotes::SceneCheckNotes(std::filesystem::path folder) : mFolder(std::move(folder)) {
    if (!mFolder.empty()) mBuildId = ProgramBuildId();
}

std::filesystem::path SceneCheckNotes::NoteOf(const std::string& buildOrder) const {
    NavHash hash;
    AddText(AddText(hash, mBuildId), buildOrder);
    return mFolder / ("scenes-" + HexKey(hash.value()) + ".checked");
}

std::uint64_t SceneCheckNotes::Hash(const SceneTexts& files) const {
    NavHash hash;
    AddText(hash, mBuildId);
    for (const auto& [path, text] : files) AddText(AddText(hash, path), text);
    return hash.value();
}

std::optional<SceneTexts> SceneCheckNotes::Checked(const std::filesystem::path& dir,
                                                   const std::string& buildOrder) const {
    if (mBuildId.empty()) return std::nullopt;
    std::ifstream note(NoteOf(buildOrder));
    std::string header, hash;
    if (!std::getline(note, header) || header != kNoteHeader || !std::getline(note, hash))
        return std::nullopt;
    SceneTexts files{{"build.json", buildOrder}};
    try {
        for (std::string path; std::getline(note, path);) {
            if (path == "build.json") continue;
            std::error_code ec;
            if (!IsListedPath(path) || !std::filesystem::is_regular_file(dir / path, ec))
                return std::nullopt;
            files[path] = ReadTextFile(dir / path, path, JsonLimits{}.maxBytes);
        }
    } catch (const JsonError&) {
        return std::nullopt;  // a file that cannot be read now: the full check says what
    }
    if (HexKey(Hash(files)) != hash) return std::nullopt;
    return files;
}

void SceneCheckNotes::Remember(const SceneTexts& files) const {
    auto buildOrder = files.find("build.json");
    if (mBuildId.empty() || buildOrder == files.end()) return;
    std::filesystem::path note = NoteOf(buildOrder->second);
    std::filesystem::path temporary = note;
    temporary += ".tmp" + std::to_string(getpid());
    std::error_code ec;
    std::filesystem::create_directories(mFolder, ec);
    {
        std::ofstream out(temporary, std::ios::trunc);
        out << kNoteHeader << '\n' << HexKey(Hash(files)) << '\n';
        for (const auto& entry : files) out << entry.first << '\n';
        if (!out.flush()) {
            out.close();
            std::filesystem::remove(temporary, ec);
            return;
        }
    }
    std::filesystem::rename(temporary, note, ec);
    if (ec) std::filesystem::remove(temporary, ec);
}

}  // namespace fg
