/*
 * Wraps whatever VFS SQLite has as its default, so that calls which change a file also notify the
 * page. InstallSyncedVfs fills the two static tables and keeps the wrapped VFS in pAppData. From
 * then on SQLite enters through Open, which sets up a pair of files in one allocation, and later
 * file calls go through gMethods to the inner half. Results come back unchanged from the inner
 * VFS.
 */
#include "web/page/synced_vfs.h"

#include <emscripten/emscripten.h>
#include <sqlite3.h>

namespace fg {

namespace {

// Both tables are static because SQLite keeps the pointers: gSynced for as long as it is
// registered, gMethods for as long as a file is open.
sqlite3_vfs gSynced;
sqlite3_io_methods gMethods;

// A file of the synced VFS: its own header, then the default VFS's file (8-byte aligned).
struct alignas(8) SyncedFile {
    // Must stay the first member, since SQLite sees only a sqlite3_file* and the casts here rely
    // on both sharing one address. With 4-byte pointers it takes 4 bytes, which the alignment pads
    // to 8, so the inner file starts at offset 8.
    sqlite3_file base;
    sqlite3_file* inner() { return reinterpret_cast<sqlite3_file*>(this + 1); }
};

sqlite3_vfs* Inner() {
    return static_cast<sqlite3_vfs*>(gSynced.pAppData);
}
sqlite3_file* Of(sqlite3_file* f) {
    return reinterpret_cast<SyncedFile*>(f)->inner();
}

// Callers run this after the inner call, whatever its result code, so a write that fails partway
// is still reported. The hook is tested first, so a page that doesn't define it is simply not
// told.
void Written() {
    EM_ASM({
        if (Module.flickgoalPrefsWritten) Module.flickgoalPrefsWritten();
    });
}

int Close(sqlite3_file* f) {
    sqlite3_file* inner = Of(f);
    return inner->pMethods ? inner->pMethods->xClose(inner) : SQLITE_OK;
}
int Read(sqlite3_file* f, void* out, int n, sqlite3_int64 at) {
    return Of(f)->pMethods->xRead(Of(f), out, n, at);
}
int Write(sqlite3_file* f, const void* in, int n, sqlite3_int64 at) {
    int rc = Of(f)->pMethods->xWrite(Of(f), in, n, at);
    Written();
    return rc;
}
int Truncate(sqlite3_file* f, sqlite3_int64 size) {
    int rc = Of(f)->pMethods->xTruncate(Of(f), size);
    Written();
    return rc;
}
int Sync(sqlite3_file* f, int flags) {
    return Of(f)->pMethods->xSync(Of(f), flags);
}
int FileSize(sqlite3_file* f, sqlite3_int64* size) {
    return Of(f)->pMethods->xFileSize(Of(f), size);
}
int Lock(sqlite3_file* f, int level) {
    return Of(f)->pMethods->xLock(Of(f), level);
}
int Unlock(sqlite3_file* f, int level) {
    return Of(f)->pMethods->xUnlock(Of(f), level);
}
int CheckReservedLock(sqlite3_file* f, int* out) {
    return Of(f)->pMethods->xCheckReservedLock(Of(f), out);
}
int FileControl(sqlite3_file* f, int op, void* arg) {
    return Of(f)->pMethods->xFileControl(Of(f), op, arg);
}
int SectorSize(sqlite3_file* f) {
    return Of(f)->pMethods->xSectorSize(Of(f));
}
int DeviceCharacteristics(sqlite3_file* f) {
    return Of(f)->pMethods->xDeviceCharacteristics(Of(f));
}
// Changes to shared memory are not reported to the page; SQLite can rebuild the WAL index from the
// journal itself.
int ShmMap(sqlite3_file* f, int region, int size, int extend, void volatile** out) {
    return Of(f)->pMethods->xShmMap(Of(f), region, size, extend, out);
}
int ShmLock(sqlite3_file* f, int offset, int n, int flags) {
    return Of(f)->pMethods->xShmLock(Of(f), offset, n, flags);
}
void ShmBarrier(sqlite3_file* f) {
    Of(f)->pMethods->xShmBarrier(Of(f));
}
int ShmUnmap(sqlite3_file* f, int deleteFlag) {
    return Of(f)->pMethods->xShmUnmap(Of(f), deleteFlag);
}

int Open(sqlite3_vfs*, sqlite3_filename name, sqlite3_file* f, int flags, int* outFlags) {
    auto* file = reinterpret_cast<SyncedFile*>(f);
    // SQLite calls xClose only when pMethods is set, so it is cleared before the inner open can
    // fail.
    file->base.pMethods = nullptr;
    int rc = Inner()->xOpen(Inner(), name, file->inner(), flags, outFlags);
    if (file->inner()->pMethods) file->base.pMethods = &gMethods;  // a failed open is closed too
    return rc;
}
int Delete(sqlite3_vfs*, const char* name, int syncDir) {
    int rc = Inner()->xDelete(Inner(), name, syncDir);
    Written();
    return rc;
}
int Access(sqlite3_vfs*, const char* name, int flags, int* out) {
    return Inner()->xAccess(Inner(), name, flags, out);
}
int FullPathname(sqlite3_vfs*, const char* name, int n, char* out) {
    return Inner()->xFullPathname(Inner(), name, n, out);
}
int Randomness(sqlite3_vfs*, int n, char* out) {
    return Inner()->xRandomness(Inner(), n, out);
}
int Sleep(sqlite3_vfs*, int microseconds) {
    return Inner()->xSleep(Inner(), microseconds);
}
int CurrentTime(sqlite3_vfs*, double* out) {
    return Inner()->xCurrentTime(Inner(), out);
}
int LastError(sqlite3_vfs*, int n, char* out) {
    return Inner()->xGetLastError(Inner(), n, out);
}

}  // namespace

bool InstallSyncedVfs() {
    // Looked up before gSynced is registered. Call this once: a second call would find gSynced
    // itself here and wrap it around itself.
    sqlite3_vfs* inner = sqlite3_vfs_find(nullptr);
    if (!inner) return false;
    gMethods = sqlite3_io_methods{};
    gMethods.iVersion = 2;  // with shared memory, for the WAL journal
    gMethods.xClose = Close;
    gMethods.xRead = Read;
    gMethods.xWrite = Write;
    gMethods.xTruncate = Truncate;
    gMethods.xSync = Sync;
    gMethods.xFileSize = FileSize;
    gMethods.xLock = Lock;
    gMethods.xUnlock = Unlock;
    gMethods.xCheckReservedLock = CheckReservedLock;
    gMethods.xFileControl = FileControl;
    gMethods.xSectorSize = SectorSize;
    gMethods.xDeviceCharacteristics = DeviceCharacteristics;
    gMethods.xShmMap = ShmMap;
    gMethods.xShmLock = ShmLock;
    gMethods.xShmBarrier = ShmBarrier;
    gMethods.xShmUnmap = ShmUnmap;
    gSynced = sqlite3_vfs{};
    // Version 1 ends before xCurrentTimeInt64, so SQLite asks xCurrentTime instead.
    gSynced.iVersion = 1;
    // SQLite allocates this many bytes per file, which must hold the header and the inner VFS's
    // own file behind it.
    gSynced.szOsFile = int(sizeof(SyncedFile)) + inner->szOsFile;
    gSynced.mxPathname = inner->mxPathname;
    gSynced.zName = "flickgoal-synced";
    gSynced.pAppData = inner;
    gSynced.xOpen = Open;
    gSynced.xDelete = Delete;
    gSynced.xAccess = Access;
    gSynced.xFullPathname = FullPathname;
    gSynced.xRandomness = Randomness;
    gSynced.xSleep = Sleep;
    gSynced.xCurrentTime = CurrentTime;
    gSynced.xGetLastError = LastError;
    // The 1 makes it the default, so databases opened without naming a VFS use it.
    return sqlite3_vfs_register(&gSynced, 1) == SQLITE_OK;
}

}  // namespace fg
