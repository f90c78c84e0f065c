#pragma once
// Disks that refuse writes, for the store's tests. They must refuse root too, as
// the tests run as root where file modes block nothing: a full disk is the real
// file size limit of the process; a read-only file and an unwritable folder are
// played by SQLite's own file layer, wrapped so it answers as the system answers
// a process without the right to write.
#include <signal.h>
#include <sqlite3.h>
#include <sys/resource.h>

#include <filesystem>
#include <set>
#include <string>

namespace hg::test {

// Lowers the largest file size this process may write, the way a full disk
// refuses writes, and puts it back on scope exit.
class FileSizeLimit {
public:
    explicit FileSizeLimit(rlim_t bytes) {
        getrlimit(RLIMIT_FSIZE, &saved_);
        previousHandler_ = signal(SIGXFSZ, SIG_IGN);  // otherwise the refused write kills the process
        rlimit lowered = saved_;
        lowered.rlim_cur = bytes;
        setrlimit(RLIMIT_FSIZE, &lowered);
    }
    ~FileSizeLimit() {
        setrlimit(RLIMIT_FSIZE, &saved_);
        signal(SIGXFSZ, previousHandler_);
    }
    FileSizeLimit(const FileSizeLimit&) = delete;
    FileSizeLimit& operator=(const FileSizeLimit&) = delete;

private:
    rlimit saved_{};
    sighandler_t previousHandler_;
};

// While it lives, SQLite's default file layer opens `readOnly` files read-only
// (as it does itself when the system refuses to open them for writing), and in
// `locked` folders refuses to create or delete files (as a folder without write
// permission does, or a disk without a free block for a new file). Everything else passes through to the system's layer.
class HostileDisk {
public:
    // `deletes` keeps deletion in the locked folders, as a full disk allows it.
    HostileDisk(const std::set<std::filesystem::path>& readOnly, const std::set<std::filesystem::path>& locked,
                bool deletes = false)
        : readOnly_(canonical(readOnly)),
          locked_(canonical(locked)),
          deletes_(deletes),
          system_(sqlite3_vfs_find(nullptr)),
          vfs_(*system_) {
        vfs_.zName = "hostile-disk";
        vfs_.pAppData = this;
        vfs_.xOpen = &open;
        vfs_.xDelete = &remove;
        sqlite3_vfs_register(&vfs_, 1);
    }
    ~HostileDisk() {
        sqlite3_vfs_unregister(&vfs_);
        sqlite3_vfs_register(system_, 1);
    }
    HostileDisk(const HostileDisk&) = delete;
    HostileDisk& operator=(const HostileDisk&) = delete;

private:
    static std::set<std::filesystem::path> canonical(const std::set<std::filesystem::path>& paths) {
        std::set<std::filesystem::path> out;
        for (const auto& p : paths) out.insert(std::filesystem::weakly_canonical(p));
        return out;
    }
    static HostileDisk& of(sqlite3_vfs* vfs) { return *static_cast<HostileDisk*>(vfs->pAppData); }
    bool inLocked(const char* name) const {
        return name && locked_.count(std::filesystem::weakly_canonical(name).parent_path()) != 0;
    }

    static int open(sqlite3_vfs* vfs, const char* name, sqlite3_file* file, int flags, int* outFlags) {
        const HostileDisk& disk = of(vfs);
        if (name && disk.readOnly_.count(std::filesystem::weakly_canonical(name)) && (flags & SQLITE_OPEN_READWRITE))
            flags = (flags & ~(SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE)) | SQLITE_OPEN_READONLY;
        if (disk.inLocked(name) && (flags & SQLITE_OPEN_CREATE) && !std::filesystem::exists(name)) {
            file->pMethods = nullptr;
            return SQLITE_CANTOPEN;
        }
        return disk.system_->xOpen(disk.system_, name, file, flags, outFlags);
    }
    static int remove(sqlite3_vfs* vfs, const char* name, int syncDir) {
        const HostileDisk& disk = of(vfs);
        if (!disk.deletes_ && disk.inLocked(name)) return SQLITE_IOERR_DELETE;
        return disk.system_->xDelete(disk.system_, name, syncDir);
    }

    std::set<std::filesystem::path> readOnly_;
    std::set<std::filesystem::path> locked_;
    bool deletes_;
    sqlite3_vfs* system_;
    sqlite3_vfs vfs_;
};

}  // namespace hg::test
