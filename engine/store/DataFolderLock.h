#pragma once
// One game per data folder: an advisory lock (flock) on a file in the folder,
// held for as long as the game runs. The system drops it when the process
// ends, however it ends, so a killed game never leaves the folder locked.

#include <filesystem>
#include <optional>
#include <string>

namespace engine {

class DataFolderLock {
public:
    enum class Result {
        Taken,
        // Another process holds it.
        HeldElsewhere,
        // The lock file is not one: a folder, a symbolic link (dangling or
        // not), a named pipe or a device, or a file that cannot be locked.
        // No game may start on the folder until someone removes it.
        Broken,
        // The folder takes no new file (a read-only or full disk, a folder of
        // another user, a folder that cannot be made): no game can write
        // there either. The caller may play without writing and try again.
        FolderRefuses,
    };

    // Takes the lock on `<dataDir>/plix.lock`, making the folder and the file
    // if needed; a lock file that cannot be opened for writing is locked
    // through a read-only handle. `reason` says why when it is not taken: for
    // Broken, a message that names the file and what is wrong with it.
    static Result take(const std::filesystem::path& dataDir, std::optional<DataFolderLock>& lock, std::string& reason);

    static std::filesystem::path lockFile(const std::filesystem::path& dataDir) { return dataDir / "plix.lock"; }

    DataFolderLock(DataFolderLock&& other) noexcept : fd_(other.fd_) { other.fd_ = -1; }
    DataFolderLock& operator=(DataFolderLock&&) = delete;
    DataFolderLock(const DataFolderLock&) = delete;
    ~DataFolderLock();

private:
    explicit DataFolderLock(int fd) : fd_(fd) {}
    int fd_ = -1;
};

}  // namespace engine
