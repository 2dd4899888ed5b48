// Notes of scene folders already read and checked whole, kept in a cache folder, so that a
// start with an unchanged folder reads its files but compiles only the scenes it loads.
//
// A note belongs to one build of the program (its GNU build id) and one build.json text: it is
// the file "scenes-KEY.checked", KEY a hash of both. It lists every file the check read and a
// hash of the build id and all their paths and texts; a folder counts as checked only when the
// files read now hash to that value, so a changed, added or removed file, or another build,
// is checked in full again. A program without a build id keeps no notes. Notes are written to
// a temporary name and renamed; a note that cannot be read or written is only a full check.
#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
#include <optional>
#include <string>

namespace fg {

// Scene folder files by their path inside it ("level01.json", "prefabs/ball.json").
using SceneTexts = std::map<std::string, std::string>;

class SceneCheckNotes {
public:
    // An empty `folder` keeps no notes.
    explicit SceneCheckNotes(std::filesystem::path folder);

    // The files of the note for `buildOrder` (the text of build.json), read from the scenes
    // folder `dir`, when a note says that exactly these were checked; nullopt otherwise.
    std::optional<SceneTexts> Checked(const std::filesystem::path& dir,
                                      const std::string& buildOrder) const;
    // Notes that `files` (build.json among them), all that a check read, passed it.
    void Remember(const SceneTexts& files) const;

private:
    std::filesystem::path NoteOf(const std::string& buildOrder) const;
    std::uint64_t Hash(const SceneTexts& files) const;

    std::filesystem::path mFolder;
    std::string mBuildId;  // hex; empty: no notes
};

}  // namespace fg
