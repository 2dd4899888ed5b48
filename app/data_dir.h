// Where the running binary finds what ships with it. Nothing here is compiled in: an installed
// binary reads its data from `PREFIX/share/flickgoal`, beside `PREFIX/bin`, wherever the prefix
// was installed or moved to; a build tree holds `share/flickgoal` beside its binaries, whose
// entries link to the source tree's folders.
#pragma once

#include <filesystem>
#include <string>

namespace fg {

// The environment variable that names the data folder instead, for a data folder of one's own.
inline constexpr const char* kDataDirVariable = "FLICKGOAL_DATA_DIR";

// The folder of the running executable (/proc/self/exe, symbolic links resolved); empty, so
// relative paths, when /proc is not mounted.
std::filesystem::path ExecutableDir();

// The data folder, holding `scenes/`, `settings/` and `docs/`: $FLICKGOAL_DATA_DIR when set and
// not empty; else `../share/flickgoal` from the executable's folder when it exists; else
// `share/flickgoal` in the executable's folder (a build tree). Not checked: a missing folder
// shows when its files are read, under the path looked at.
std::filesystem::path DataDir();

// Where the game keeps the preferences: $XDG_DATA_HOME/flickgoal/prefs.sqlite, or
// ~/.local/share/flickgoal/prefs.sqlite; ":memory:" when neither can be found.
std::string UserPrefsPath();

}  // namespace fg
