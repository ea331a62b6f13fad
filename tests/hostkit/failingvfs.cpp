/*
 * Puts a forwarding layer between SQLite and its default VFS and makes chosen operations fail.
 * xOpen gives SQLite a small wrapper file whose method table leads back to the functions here; the
 * counted ones ask failNow() first, then call the same method on the real file. Counter, arming
 * and both VFS structures sit in one file-wide State, so all connections share a single count, and
 * a new FailingVfs starts it over.
 */
#include "failingvfs.h"

#include <sqlite3.h>

#include <cstring>
#include <stdexcept>

namespace faults {
namespace {

// `real` is the VFS that was the default before. SQLite keeps the pointer to `vfs` and does not
// copy the structure, so it needs storage that outlives the registration.
struct State {
    sqlite3_vfs *real = nullptr;
    sqlite3_vfs vfs{};
    int failAt = 0;
    bool persistent = false;
    int counted = 0;
    bool fired = false;
};
State state;

// True when this operation is to fail.
bool failNow()
{
    // Unarmed calls leave before the count, so after disarm() the figures of the armed stretch
    // stay readable.
    if (state.failAt <= 0) return false;
    ++state.counted;
    // With failAt 3, operations 1 and 2 pass and 3 fails; operation 4 passes again, or fails too
    // when persistent is set.
    const bool fail = state.counted == state.failAt || (state.persistent && state.counted > state.failAt);
    if (fail) state.fired = true;
    return fail;
}

// The file as SQLite sees it: our methods in front, the real file's storage behind.
struct File {
    // `base` must stay first: SQLite passes a pointer to it, which realOf() casts back to File.
    // The real file is a separate block because its size is known only at run time.
    sqlite3_file base;
    sqlite3_file *real;
};

sqlite3_file *realOf(sqlite3_file *f) { return reinterpret_cast<File *>(f)->real; }

int xClose(sqlite3_file *f)
{
    sqlite3_file *real = realOf(f);
    // Closing is not counted. The block allocated in xOpen is freed whatever the real close
    // returns, and SQLite still gets that result.
    const int rc = real->pMethods ? real->pMethods->xClose(real) : SQLITE_OK;
    sqlite3_free(real);
    return rc;
}
int xRead(sqlite3_file *f, void *buf, int n, sqlite3_int64 at)
{
    if (failNow()) return SQLITE_IOERR_READ;
    return realOf(f)->pMethods->xRead(realOf(f), buf, n, at);
}
int xWrite(sqlite3_file *f, const void *buf, int n, sqlite3_int64 at)
{
    // The failure comes before the real call, so a failed write changes nothing in the file; it
    // does not imitate a partly written page.
    if (failNow()) return SQLITE_IOERR_WRITE;
    return realOf(f)->pMethods->xWrite(realOf(f), buf, n, at);
}
int xTruncate(sqlite3_file *f, sqlite3_int64 size)
{
    if (failNow()) return SQLITE_IOERR_TRUNCATE;
    return realOf(f)->pMethods->xTruncate(realOf(f), size);
}
int xSync(sqlite3_file *f, int flags)
{
    if (failNow()) return SQLITE_IOERR_FSYNC;
    return realOf(f)->pMethods->xSync(realOf(f), flags);
}
int xFileSize(sqlite3_file *f, sqlite3_int64 *size) { return realOf(f)->pMethods->xFileSize(realOf(f), size); }
int xLock(sqlite3_file *f, int level) { return realOf(f)->pMethods->xLock(realOf(f), level); }
int xUnlock(sqlite3_file *f, int level) { return realOf(f)->pMethods->xUnlock(realOf(f), level); }
int xCheckReservedLock(sqlite3_file *f, int *out) { return realOf(f)->pMethods->xCheckReservedLock(realOf(f), out); }
int xFileControl(sqlite3_file *f, int op, void *arg) { return realOf(f)->pMethods->xFileControl(realOf(f), op, arg); }
int xSectorSize(sqlite3_file *f) { return realOf(f)->pMethods->xSectorSize(realOf(f)); }
int xDeviceCharacteristics(sqlite3_file *f) { return realOf(f)->pMethods->xDeviceCharacteristics(realOf(f)); }
int xShmMap(sqlite3_file *f, int page, int size, int extend, void volatile **out)
{
    return realOf(f)->pMethods->xShmMap(realOf(f), page, size, extend, out);
}
int xShmLock(sqlite3_file *f, int offset, int n, int flags)
{
    return realOf(f)->pMethods->xShmLock(realOf(f), offset, n, flags);
}
void xShmBarrier(sqlite3_file *f) { realOf(f)->pMethods->xShmBarrier(realOf(f)); }
int xShmUnmap(sqlite3_file *f, int remove) { return realOf(f)->pMethods->xShmUnmap(realOf(f), remove); }

// Memory-mapped reads bypass xRead, so they are switched off: every read is counted.
int xFetch(sqlite3_file *, sqlite3_int64, int, void **out)
{
    *out = nullptr;
    // A null page with SQLITE_OK is no error to SQLite, which then reads the page through xRead.
    return SQLITE_OK;
}
int xUnfetch(sqlite3_file *, sqlite3_int64, void *) { return SQLITE_OK; }

sqlite3_io_methods methodsFor(const sqlite3_io_methods *real)
{
    sqlite3_io_methods m{};
    // The version tells SQLite which methods exist. A real version of 1 leaves the shared-memory
    // and fetch entries null and uncalled; a version above 3 is cut to 3, the last one filled in
    // here.
    m.iVersion = real->iVersion < 3 ? real->iVersion : 3;
    m.xClose = xClose;
    m.xRead = xRead;
    m.xWrite = xWrite;
    m.xTruncate = xTruncate;
    m.xSync = xSync;
    m.xFileSize = xFileSize;
    m.xLock = xLock;
    m.xUnlock = xUnlock;
    m.xCheckReservedLock = xCheckReservedLock;
    m.xFileControl = xFileControl;
    m.xSectorSize = xSectorSize;
    m.xDeviceCharacteristics = xDeviceCharacteristics;
    if (m.iVersion >= 2) {
        m.xShmMap = xShmMap;
        m.xShmLock = xShmLock;
        m.xShmBarrier = xShmBarrier;
        m.xShmUnmap = xShmUnmap;
    }
    if (m.iVersion >= 3) {
        m.xFetch = xFetch;
        m.xUnfetch = xUnfetch;
    }
    return m;
}

sqlite3_io_methods methods;

int xOpen(sqlite3_vfs *, sqlite3_filename name, sqlite3_file *f, int flags, int *outFlags)
{
    auto *file = reinterpret_cast<File *>(f);
    // SQLite calls xClose after a failed open if pMethods is set. Keeping it null until the end
    // means no early return leads to a close of a half-built File.
    file->base.pMethods = nullptr;
    if (failNow()) return SQLITE_CANTOPEN;
    auto *real = static_cast<sqlite3_file *>(sqlite3_malloc(state.real->szOsFile));
    if (!real) return SQLITE_NOMEM;
    // Zeroing makes the pMethods test below meaningful when the real open fails before setting it.
    std::memset(real, 0, static_cast<size_t>(state.real->szOsFile));
    const int rc = state.real->xOpen(state.real, name, real, flags, outFlags);
    if (rc != SQLITE_OK) {
        // A real open may fail and still set its methods; it then has to be closed before its
        // memory goes.
        if (real->pMethods) real->pMethods->xClose(real);
        sqlite3_free(real);
        return rc;
    }
    file->real = real;
    // One table for every file: all real files of the platform VFS share their methods' version.
    if (!methods.xRead) methods = methodsFor(real->pMethods);
    file->base.pMethods = &methods;
    return SQLITE_OK;
}

// The real VFS is passed as the first argument, not the wrapper SQLite called. Deleting, like the
// access check, is not counted.
int xDelete(sqlite3_vfs *, const char *name, int syncDir) { return state.real->xDelete(state.real, name, syncDir); }
int xAccess(sqlite3_vfs *, const char *name, int flags, int *out)
{
    return state.real->xAccess(state.real, name, flags, out);
}
int xFullPathname(sqlite3_vfs *, const char *name, int n, char *out)
{
    return state.real->xFullPathname(state.real, name, n, out);
}

} // namespace

FailingVfs::FailingVfs()
{
    state = State{};
    // This lookup has to come before the registration below, after which the default would be the
    // wrapper itself and every call would forward to itself.
    state.real = sqlite3_vfs_find(nullptr);
    if (!state.real) throw std::runtime_error("SQLite has no default VFS");
    // Everything but opening and the file operations is the platform VFS's own.
    state.vfs = *state.real;
    state.vfs.iVersion = 1 < state.real->iVersion ? state.real->iVersion : 1;
    // SQLite allocates this many bytes per open file, which covers the wrapper only; xOpen
    // allocates the real file's part.
    state.vfs.szOsFile = sizeof(File);
    state.vfs.zName = "failing";
    state.vfs.pNext = nullptr;
    state.vfs.xOpen = xOpen;
    state.vfs.xDelete = xDelete;
    state.vfs.xAccess = xAccess;
    state.vfs.xFullPathname = xFullPathname;
    if (sqlite3_vfs_register(&state.vfs, 1) != SQLITE_OK)
        throw std::runtime_error("the failing VFS cannot be installed");
}

FailingVfs::~FailingVfs()
{
    sqlite3_vfs_unregister(&state.vfs);
    // Registering a VFS that is already registered is allowed, and here serves only to make it the
    // default again.
    sqlite3_vfs_register(state.real, 1);
}

void FailingVfs::arm(int failAt, bool persistent)
{
    state.failAt = failAt;
    state.persistent = persistent;
    state.counted = 0;
    state.fired = false;
}

void FailingVfs::disarm() { state.failAt = 0; }

int FailingVfs::counted() const { return state.counted; }

bool FailingVfs::fired() const { return state.fired; }

} // namespace faults
