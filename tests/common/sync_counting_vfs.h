/*
 * Registers a copy of SQLite's default VFS as the new default and changes only how files are
 * opened. Each opened file gets a method table that forwards to the base file, and xSync bumps a
 * counter on the way. Open files reach that counter through a pointer to this object, so the
 * connections must be closed before it is destroyed.
 */
#pragma once

#include <sqlite3.h>

#include <atomic>

namespace glimmer::testing {

// While alive, SQLite's default file system counts the disk syncs of every file opened through it.
class SyncCountingVfs {
 public:
  SyncCountingVfs() : base_(sqlite3_vfs_find(nullptr)), vfs_(*base_) {
    vfs_.zName = "sync-counting";
    // SQLite allocates this many bytes per file, so the size must cover our part and the base's
    // part behind it.
    vfs_.szOsFile = static_cast<int>(sizeof(Wrapped)) + base_->szOsFile;
    vfs_.pAppData = this;
    vfs_.xOpen = &Open;
    sqlite3_vfs_register(&vfs_, 1);
  }
  ~SyncCountingVfs() {
    // The base is registered again with the default flag, so later connections go straight to it.
    sqlite3_vfs_unregister(&vfs_);
    sqlite3_vfs_register(base_, 1);
  }
  // SQLite holds the address of vfs_ and pAppData holds this, and a copy would leave both pointing
  // at the old object.
  SyncCountingVfs(const SyncCountingVfs&) = delete;
  SyncCountingVfs& operator=(const SyncCountingVfs&) = delete;

  // The syncs since the last call.
  int Take() { return syncs_.exchange(0); }

 private:
  // Our file, then the base file system's own in the rest of the block SQLite gives (szOsFile).
  struct Wrapped {
    // Must stay the first member, because SQLite's sqlite3_file pointer is cast to Wrapped.
    sqlite3_file header;
    SyncCountingVfs* owner;
    sqlite3_io_methods methods;
  };
  static Wrapped* Us(sqlite3_file* file) { return reinterpret_cast<Wrapped*>(file); }
  static sqlite3_file* Base(sqlite3_file* file) { return reinterpret_cast<sqlite3_file*>(Us(file) + 1); }
  static const sqlite3_io_methods& Io(sqlite3_file* file) { return *Base(file)->pMethods; }

  static int Open(sqlite3_vfs* vfs, sqlite3_filename name, sqlite3_file* file, int flags, int* outFlags) {
    auto* self = static_cast<SyncCountingVfs*>(vfs->pAppData);
    Wrapped* us = Us(file);
    // SQLite calls xClose after a failed open if pMethods is set, so it stays null until the base
    // file is open and the table is filled.
    us->header.pMethods = nullptr;
    const int code = self->base_->xOpen(self->base_, name, Base(file), flags, outFlags);
    if (code != SQLITE_OK || !Base(file)->pMethods) return code;
    us->owner = self;
    sqlite3_io_methods& m = us->methods;
    m = {};
    // Taking over the base's version keeps SQLite from calling methods the base lacks: version 2
    // adds the shared memory calls, version 3 the mapped reads.
    m.iVersion = Io(file).iVersion;
    m.xClose = [](sqlite3_file* f) { return Io(f).xClose(Base(f)); };
    m.xRead = [](sqlite3_file* f, void* b, int n, sqlite3_int64 o) { return Io(f).xRead(Base(f), b, n, o); };
    m.xWrite = [](sqlite3_file* f, const void* b, int n, sqlite3_int64 o) { return Io(f).xWrite(Base(f), b, n, o); };
    m.xTruncate = [](sqlite3_file* f, sqlite3_int64 size) { return Io(f).xTruncate(Base(f), size); };
    m.xSync = [](sqlite3_file* f, int flags) {
      // Counted before the call is forwarded, so a sync that fails counts too. The lambdas capture
      // nothing, as plain function pointers require, and find the counter through the file.
      ++Us(f)->owner->syncs_;
      return Io(f).xSync(Base(f), flags);
    };
    m.xFileSize = [](sqlite3_file* f, sqlite3_int64* size) { return Io(f).xFileSize(Base(f), size); };
    m.xLock = [](sqlite3_file* f, int level) { return Io(f).xLock(Base(f), level); };
    m.xUnlock = [](sqlite3_file* f, int level) { return Io(f).xUnlock(Base(f), level); };
    m.xCheckReservedLock = [](sqlite3_file* f, int* out) { return Io(f).xCheckReservedLock(Base(f), out); };
    m.xFileControl = [](sqlite3_file* f, int op, void* arg) { return Io(f).xFileControl(Base(f), op, arg); };
    m.xSectorSize = [](sqlite3_file* f) { return Io(f).xSectorSize(Base(f)); };
    m.xDeviceCharacteristics = [](sqlite3_file* f) { return Io(f).xDeviceCharacteristics(Base(f)); };
    if (m.iVersion >= 2) {
      m.xShmMap = [](sqlite3_file* f, int page, int size, int extend, void volatile** out) {
        return Io(f).xShmMap(Base(f), page, size, extend, out);
      };
      m.xShmLock = [](sqlite3_file* f, int offset, int n, int flags) { return Io(f).xShmLock(Base(f), offset, n, flags); };
      m.xShmBarrier = [](sqlite3_file* f) { Io(f).xShmBarrier(Base(f)); };
      m.xShmUnmap = [](sqlite3_file* f, int remove) { return Io(f).xShmUnmap(Base(f), remove); };
    }
    if (m.iVersion >= 3) {
      m.xFetch = [](sqlite3_file* f, sqlite3_int64 o, int n, void** out) { return Io(f).xFetch(Base(f), o, n, out); };
      m.xUnfetch = [](sqlite3_file* f, sqlite3_int64 o, void* p) { return Io(f).xUnfetch(Base(f), o, p); };
    }
    us->header.pMethods = &m;
    return code;
  }

  // Declared before vfs_, whose initializer copies from this pointer.
  sqlite3_vfs* base_;
  sqlite3_vfs vfs_;
  std::atomic<int> syncs_{0};
};

}  // namespace glimmer::testing
