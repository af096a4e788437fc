#pragma once
// One running copy per data folder: a lock on a file in the folder, held while this object
// lives. The system drops it when the process ends, a crash or a kill included, so a lock is
// never left behind.
//
//   FolderLock lock;
//   if (lock.acquire(DataDir::path()) == FolderLock::State::InUse) return kExitUsage;
#include <filesystem>
#include <string>

namespace lw {

class FolderLock {
public:
    /// The lock file's name in the folder; its leading dot keeps it out of the folder's names.
    static constexpr const char* kFileName = ".lock";

    enum class State { Held, InUse, NotHeld };

    FolderLock() = default;
    ~FolderLock();
    FolderLock(const FolderLock&) = delete;
    FolderLock& operator=(const FolderLock&) = delete;

    /// Takes the lock of `dir`: Held, InUse while another process (or another FolderLock) holds
    /// it, NotHeld when the lock file cannot be made (a folder that cannot be written), with
    /// the reason in `why`.
    State acquire(const std::filesystem::path& dir, std::string* why = nullptr);
    /// Lets the lock go (also done when destroyed).
    void release();
    bool held() const { return _fd >= 0; }

private:
    int _fd = -1;
};

}  // namespace lw
