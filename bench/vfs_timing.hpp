// A SQLite VFS over the default one that times what each call of the thread that asked costs:
// file writes, syncs, locks (file and shared-memory), mapping the shared memory, the rest.
// prefs_bench registers it as the default before opening a store, so the longest write can be told
// apart: the disk (write, sync) or a lock held by another connection (the checkpoint worker's).
#pragma once

#include <sqlite3.h>

#include <chrono>
#include <cstring>

namespace rh_bench {

// Times are in microseconds. Truncation adds to writeUs without raising writes, so writeUs /
// writes is not a pure cost per write. totalUs covers the forwarders that go through timed();
// close, the reserved-lock check, file control, the shared-memory barrier and unmap, and fetch are
// forwarded unmeasured.
struct VfsTimes {
    double writeUs = 0, syncUs = 0, lockUs = 0, mapUs = 0, otherUs = 0;
    int writes = 0, syncs = 0;
    double totalUs() const { return writeUs + syncUs + lockUs + mapUs + otherUs; }
};

// The calling thread's times since the last reset.
inline thread_local VfsTimes tVfsTimes;

namespace vfs_detail {

using Clock = std::chrono::steady_clock;

// base must stay the first member: SQLite only knows the sqlite3_file pointer, and real() casts it
// back to File to find the underlying handle.
struct File {
    sqlite3_file base;
    sqlite3_file* real;  // follows this struct in the same allocation
};

// Null until installTimingVfs runs, which also uses it as the mark that the VFS is already
// installed.
inline sqlite3_vfs* realVfs = nullptr;
inline sqlite3_io_methods methods{};

inline sqlite3_file* real(sqlite3_file* f) {
    return reinterpret_cast<File*>(f)->real;
}

// Runs fn and adds its elapsed time to the chosen field of the calling thread's tally, passing the
// result code through unchanged. The clock is wall time, so time spent blocked inside the call
// counts too. Work done on another thread lands in that thread's own tally.
template <class Fn>
int timed(double VfsTimes::*field, Fn&& fn) {
    auto start = Clock::now();
    int rc = fn();
    tVfsTimes.*field += std::chrono::duration<double, std::micro>(Clock::now() - start).count();
    return rc;
}

inline int xClose(sqlite3_file* f) {
    int rc = real(f)->pMethods ? real(f)->pMethods->xClose(real(f)) : SQLITE_OK;
    return rc;
}
inline int xRead(sqlite3_file* f, void* p, int n, sqlite3_int64 off) {
    return timed(&VfsTimes::otherUs, [&] { return real(f)->pMethods->xRead(real(f), p, n, off); });
}
inline int xWrite(sqlite3_file* f, const void* p, int n, sqlite3_int64 off) {
    ++tVfsTimes.writes;
    return timed(&VfsTimes::writeUs, [&] { return real(f)->pMethods->xWrite(real(f), p, n, off); });
}
inline int xTruncate(sqlite3_file* f, sqlite3_int64 size) {
    return timed(&VfsTimes::writeUs, [&] { return real(f)->pMethods->xTruncate(real(f), size); });
}
inline int xSync(sqlite3_file* f, int flags) {
    ++tVfsTimes.syncs;
    return timed(&VfsTimes::syncUs, [&] { return real(f)->pMethods->xSync(real(f), flags); });
}
inline int xFileSize(sqlite3_file* f, sqlite3_int64* size) {
    return timed(&VfsTimes::otherUs, [&] { return real(f)->pMethods->xFileSize(real(f), size); });
}
inline int xLock(sqlite3_file* f, int lock) {
    return timed(&VfsTimes::lockUs, [&] { return real(f)->pMethods->xLock(real(f), lock); });
}
inline int xUnlock(sqlite3_file* f, int lock) {
    return timed(&VfsTimes::lockUs, [&] { return real(f)->pMethods->xUnlock(real(f), lock); });
}
inline int xCheckReservedLock(sqlite3_file* f, int* out) {
    return real(f)->pMethods->xCheckReservedLock(real(f), out);
}
inline int xFileControl(sqlite3_file* f, int op, void* arg) {
    return real(f)->pMethods->xFileControl(real(f), op, arg);
}
inline int xSectorSize(sqlite3_file* f) {
    return real(f)->pMethods->xSectorSize(real(f));
}
inline int xDeviceCharacteristics(sqlite3_file* f) {
    return real(f)->pMethods->xDeviceCharacteristics(real(f));
}
inline int xShmMap(sqlite3_file* f, int region, int size, int extend, void volatile** out) {
    return timed(&VfsTimes::mapUs,
                 [&] { return real(f)->pMethods->xShmMap(real(f), region, size, extend, out); });
}
inline int xShmLock(sqlite3_file* f, int offset, int n, int flags) {
    return timed(&VfsTimes::lockUs,
                 [&] { return real(f)->pMethods->xShmLock(real(f), offset, n, flags); });
}
inline void xShmBarrier(sqlite3_file* f) {
    real(f)->pMethods->xShmBarrier(real(f));
}
inline int xShmUnmap(sqlite3_file* f, int del) {
    return real(f)->pMethods->xShmUnmap(real(f), del);
}
inline int xFetch(sqlite3_file* f, sqlite3_int64 off, int n, void** out) {
    return real(f)->pMethods->xFetch(real(f), off, n, out);
}
inline int xUnfetch(sqlite3_file* f, sqlite3_int64 off, void* p) {
    return real(f)->pMethods->xUnfetch(real(f), off, p);
}

inline int xOpen(sqlite3_vfs*, sqlite3_filename name, sqlite3_file* f, int flags, int* outFlags) {
    auto* file = reinterpret_cast<File*>(f);
    file->real = reinterpret_cast<sqlite3_file*>(file + 1);
    // SQLite allocates szOsFile bytes for the handle but the underlying part is cleared here, so
    // its pMethods reads as null if the real open fails before setting it.
    std::memset(file->real, 0, static_cast<std::size_t>(realVfs->szOsFile));
    int rc = realVfs->xOpen(realVfs, name, file->real, flags, outFlags);
    // SQLite calls xClose on a file whose pMethods is set, even after a failed open, so this
    // mirrors whether the underlying file needs closing.
    f->pMethods = file->real->pMethods ? &methods : nullptr;
    return rc;
}

}  // namespace vfs_detail

// Registers the timing VFS as the default (once).
inline void installTimingVfs() {
    using namespace vfs_detail;
    // Static because SQLite keeps the pointer after registration.
    static sqlite3_vfs vfs;
    // A second pass would find this VFS as the default and make it its own target, so xOpen would
    // call itself without end.
    if (realVfs) return;
    realVfs = sqlite3_vfs_find(nullptr);
    // Copying keeps the underlying functions and their app data for everything but opening, so
    // deletes and access checks, for example, go straight there.
    vfs = *realVfs;
    vfs.zName = "rh-timing";
    // Room for both handles in one allocation: with a 16-byte File and an underlying size of 120,
    // SQLite is asked for 136 bytes.
    vfs.szOsFile = static_cast<int>(sizeof(File)) + realVfs->szOsFile;
    vfs.xOpen = xOpen;
    // Version 3 tells SQLite that the shared-memory and fetch entries are present. The list is
    // positional and must follow sqlite3_io_methods; swapping entries of the same signature, such
    // as xLock and xUnlock, would still compile.
    methods = {3,
               xClose,
               xRead,
               xWrite,
               xTruncate,
               xSync,
               xFileSize,
               xLock,
               xUnlock,
               xCheckReservedLock,
               xFileControl,
               xSectorSize,
               xDeviceCharacteristics,
               xShmMap,
               xShmLock,
               xShmBarrier,
               xShmUnmap,
               xFetch,
               xUnfetch};
    // The 1 makes it the default, which affects only connections opened from now on.
    sqlite3_vfs_register(&vfs, 1);
}

}  // namespace rh_bench
