// SQLite's files in the page live in memory, copied to the browser's IndexedDB (IDBFS) by the
// page's script. This VFS, over SQLite's default one, tells the page after every write,
// truncation or deletion of a file, so that each change to the preferences is copied once the
// frame returns to the browser (page_env.js: flickgoalPrefsWritten).
#pragma once

namespace fg {

// Makes the synced VFS SQLite's default; before the first database is opened. False when SQLite
// has no default VFS to build on.
bool InstallSyncedVfs();

}  // namespace fg
