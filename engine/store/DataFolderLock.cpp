#include "engine/store/DataFolderLock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <system_error>

namespace engine {

DataFolderLock::Result DataFolderLock::take(const std::filesystem::path& dataDir, std::optional<DataFolderLock>& lock,
                                            std::string& reason) {
    lock.reset();
    std::error_code ec;
    std::filesystem::create_directories(dataDir, ec);
    if (ec) {
        reason = "cannot make folder " + dataDir.string() + ": " + ec.message();
        return Result::NotPossible;
    }
    const std::filesystem::path file = lockFile(dataDir);
    const int fd = ::open(file.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0644);
    if (fd < 0) {
        reason = "cannot open " + file.string() + ": " + std::strerror(errno);
        return Result::NotPossible;
    }
    int rc;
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
        reason = "cannot lock " + file.string() + ": " + std::strerror(error);
        return Result::NotPossible;
    }
    lock.emplace(DataFolderLock(fd));
    return Result::Taken;
}

DataFolderLock::~DataFolderLock() {
    if (fd_ >= 0) ::close(fd_);
}

}  // namespace engine
