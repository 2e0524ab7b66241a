#pragma once
// A full disk for the settings store, without filling one: while a FullDisk is alive, SQLite's
// default file layer is a thin layer over the real one whose writes to files fail with
// SQLITE_FULL once `fill()` was called, as the real layer answers when the disk has no room
// left (ENOSPC). Reads, locks and the shared-memory index still reach the real files, so a
// store opened before or after the disk filled behaves as on a real full disk.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <atomic>

namespace tarmac::test {

class FullDisk {
public:
    FullDisk() {
        real_ = sqlite3_vfs_find(nullptr);
        vfs_ = *real_;
        vfs_.zName = "tarmac-test-full-disk";
        vfs_.szOsFile = static_cast<int>(sizeof(File)) + real_->szOsFile;
        vfs_.pAppData = this;
        vfs_.xOpen = &FullDisk::open;
        instance() = this;
        EXPECT_EQ(sqlite3_vfs_register(&vfs_, 1), SQLITE_OK);
    }
    ~FullDisk() {
        sqlite3_vfs_register(real_, 1);
        sqlite3_vfs_unregister(&vfs_);
        instance() = nullptr;
    }
    FullDisk(const FullDisk&) = delete;
    FullDisk& operator=(const FullDisk&) = delete;

    void fill() { full_ = true; }
    void makeRoom() { full_ = false; }
    // Writes refused since the disk filled.
    int refusedWrites() const { return refused_; }

private:
    struct File {
        sqlite3_file base;  // must come first: SQLite sees this
        sqlite3_io_methods methods;  // the real file's methods, with writes that can fail
        sqlite3_file* real;
    };

    static FullDisk*& instance() {
        static FullDisk* current = nullptr;
        return current;
    }
    static sqlite3_file* real(sqlite3_file* f) { return reinterpret_cast<File*>(f)->real; }

    static int open(sqlite3_vfs* vfs, const char* name, sqlite3_file* file, int flags, int* outFlags) {
        auto* self = static_cast<FullDisk*>(vfs->pAppData);
        auto* ours = reinterpret_cast<File*>(file);
        ours->real = reinterpret_cast<sqlite3_file*>(ours + 1);
        ours->base.pMethods = nullptr;
        const int rc = self->real_->xOpen(self->real_, name, ours->real, flags, outFlags);
        if (rc != SQLITE_OK || ours->real->pMethods == nullptr) return rc;
        ours->methods = *ours->real->pMethods;
        ours->methods.xClose = &FullDisk::close;
        ours->methods.xWrite = &FullDisk::write;
        forward(ours->methods);
        ours->base.pMethods = &ours->methods;
        return rc;
    }

    static int close(sqlite3_file* f) {
        sqlite3_file* r = real(f);
        return r->pMethods->xClose(r);
    }
    static int write(sqlite3_file* f, const void* data, int amount, sqlite3_int64 offset) {
        if (FullDisk* self = instance(); self && self->full_) {
            ++self->refused_;
            return SQLITE_FULL;
        }
        sqlite3_file* r = real(f);
        return r->pMethods->xWrite(r, data, amount, offset);
    }

    // Every other method hands the call to the real file.
    static void forward(sqlite3_io_methods& m) {
        m.xRead = [](sqlite3_file* f, void* d, int n, sqlite3_int64 o) { return real(f)->pMethods->xRead(real(f), d, n, o); };
        m.xTruncate = [](sqlite3_file* f, sqlite3_int64 s) { return real(f)->pMethods->xTruncate(real(f), s); };
        m.xSync = [](sqlite3_file* f, int flags) { return real(f)->pMethods->xSync(real(f), flags); };
        m.xFileSize = [](sqlite3_file* f, sqlite3_int64* s) { return real(f)->pMethods->xFileSize(real(f), s); };
        m.xLock = [](sqlite3_file* f, int l) { return real(f)->pMethods->xLock(real(f), l); };
        m.xUnlock = [](sqlite3_file* f, int l) { return real(f)->pMethods->xUnlock(real(f), l); };
        m.xCheckReservedLock = [](sqlite3_file* f, int* r) { return real(f)->pMethods->xCheckReservedLock(real(f), r); };
        m.xFileControl = [](sqlite3_file* f, int op, void* a) { return real(f)->pMethods->xFileControl(real(f), op, a); };
        m.xSectorSize = [](sqlite3_file* f) { return real(f)->pMethods->xSectorSize(real(f)); };
        m.xDeviceCharacteristics = [](sqlite3_file* f) { return real(f)->pMethods->xDeviceCharacteristics(real(f)); };
        if (m.iVersion >= 2) {
            m.xShmMap = [](sqlite3_file* f, int p, int s, int e, void volatile** a) {
                return real(f)->pMethods->xShmMap(real(f), p, s, e, a);
            };
            m.xShmLock = [](sqlite3_file* f, int o, int n, int fl) { return real(f)->pMethods->xShmLock(real(f), o, n, fl); };
            m.xShmBarrier = [](sqlite3_file* f) { real(f)->pMethods->xShmBarrier(real(f)); };
            m.xShmUnmap = [](sqlite3_file* f, int d) { return real(f)->pMethods->xShmUnmap(real(f), d); };
        }
        if (m.iVersion >= 3) {
            m.xFetch = [](sqlite3_file* f, sqlite3_int64 o, int n, void** p) { return real(f)->pMethods->xFetch(real(f), o, n, p); };
            m.xUnfetch = [](sqlite3_file* f, sqlite3_int64 o, void* p) { return real(f)->pMethods->xUnfetch(real(f), o, p); };
        }
    }

    sqlite3_vfs* real_ = nullptr;
    sqlite3_vfs vfs_{};
    std::atomic<bool> full_{false};
    std::atomic<int> refused_{0};
};

}  // namespace tarmac::test
