/*
 * Opens the lock file in the data folder, checks that it is a regular file and takes an exclusive
 * flock on it without waiting. The open descriptor is the lock: take() hands it to a
 * DataFolderLock, whose destructor closes it. Each failure is sorted by what the caller can do
 * about it, and errno is saved or passed on before another call can overwrite it.
 */
#include "engine/store/DataFolderLock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <system_error>

namespace engine {

namespace {

// Opened without following a link and without waiting on a named pipe.
constexpr int kOpenFlags = O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY;

// These errors blame the folder or disk rather than the lock file, so take() goes on to try a
// read-only open.
bool folderRefusesWrites(int error) {
    return error == EACCES || error == EPERM || error == EROFS || error == ENOSPC || error == EDQUOT;
}

std::string brokenLock(const std::filesystem::path& file, const std::string& what) {
    return "the lock file " + file.string() + " " + what + "; remove it and start the game again";
}

// What is wrong with a lock file that did not open, from what lies there.
std::string whatLiesThere(const std::filesystem::path& file, int error) {
    // lstat looks at the link itself; stat below follows it, which tells a dangling link from one
    // with a target.
    struct stat info {};
    if (::lstat(file.c_str(), &info) == 0) {
        if (S_ISLNK(info.st_mode)) {
            struct stat target {};
            return ::stat(file.c_str(), &target) == 0 ? "is a symbolic link, not a file"
                                                      : "is a symbolic link that leads nowhere, not a file";
        }
        if (S_ISDIR(info.st_mode)) return "is a folder, not a file";
        if (!S_ISREG(info.st_mode)) return "is not a regular file";
    }
    return std::string("cannot be opened (") + std::strerror(error) + ")";
}

}  // namespace

DataFolderLock::Result DataFolderLock::take(const std::filesystem::path& dataDir, std::optional<DataFolderLock>& lock,
                                            std::string& reason) {
    // Any lock the caller still holds goes first: flock treats a second open of the same file as a
    // rival even within one process, so keeping it would end in HeldElsewhere.
    lock.reset();
    std::error_code ec;
    std::filesystem::create_directories(dataDir, ec);
    if (ec) {
        reason = "cannot make folder " + dataDir.string() + ": " + ec.message();
        return Result::FolderRefuses;
    }
    const std::filesystem::path file = lockFile(dataDir);
    int fd = ::open(file.c_str(), O_RDWR | O_CREAT | kOpenFlags, 0644);
    if (fd < 0 && folderRefusesWrites(errno)) {
        // A lock needs no write: an existing lock file of a read-only folder
        // (or of another user) still locks.
        const int writeError = errno;
        fd = ::open(file.c_str(), O_RDONLY | kOpenFlags);
        // ENOENT here means there is no lock file and none can be made, so the folder is at fault.
        // The first open's error is reported, for example a read-only disk, because "no such file"
        // would hide the cause. Any other failure falls through to Broken.
        if (fd < 0 && errno == ENOENT) {
            reason = "cannot make " + file.string() + ": " + std::strerror(writeError);
            return Result::FolderRefuses;
        }
    }
    if (fd < 0) {
        reason = brokenLock(file, whatLiesThere(file, errno));
        return Result::Broken;
    }
    struct stat info {};
    // A successful open is not enough: a folder opens read-only, and a named pipe can open too.
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        ::close(fd);
        reason = brokenLock(file, "is not a regular file");
        return Result::Broken;
    }
    int rc;
    // A signal may interrupt the call, which says nothing about who holds the lock, so it is
    // repeated.
    do {
        rc = ::flock(fd, LOCK_EX | LOCK_NB);
    } while (rc != 0 && errno == EINTR);
    if (rc != 0) {
        const int error = errno;
        ::close(fd);
        if (error == EWOULDBLOCK) {
            reason = "the data folder " + dataDir.string() + " is in use by another game";
            return Result::HeldElsewhere;
        }
        reason = brokenLock(file, std::string("cannot be locked (") + std::strerror(error) + ")");
        return Result::Broken;
    }
    // The temporary gives up its descriptor when moved from, so its destructor does not close the
    // one just locked.
    lock.emplace(DataFolderLock(fd));
    return Result::Taken;
}

DataFolderLock::~DataFolderLock() {
    if (fd_ >= 0) ::close(fd_);
}

}  // namespace engine
