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
    enum class Result { Taken, HeldElsewhere, NotPossible };

    // Takes the lock on `<dataDir>/plix.lock`, making the folder if needed.
    // HeldElsewhere: another process holds it. NotPossible: the folder or the
    // file cannot be made (a read-only disk); the caller goes on without it,
    // since then no game can write there either. `reason` says why.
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
