/*
 * Opens the path first and then checks the open descriptor, so the file that is checked is the one
 * that is read, even if the path is replaced meanwhile. The size is tested twice, on what fstat
 * reports and on the bytes received. Each return after a successful open closes the descriptor
 * first.
 */
#include "base/BoundedFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

namespace base {

BoundedRead readBoundedFile(const std::filesystem::path& file, size_t maxBytes) {
    BoundedRead result;
    // O_NONBLOCK: opening a named pipe must not wait for a writer.
    const int fd = ::open(file.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (fd < 0) {
        result.problem = errno == ENOENT ? "the file is missing" : std::string("cannot open: ") + std::strerror(errno);
        return result;
    }
    struct stat info {};
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        ::close(fd);
        result.problem = "not a regular file";
        return result;
    }
    if (static_cast<unsigned long long>(info.st_size) > maxBytes) {
        ::close(fd);
        result.problem = "larger than " + std::to_string(maxBytes) + " bytes";
        return result;
    }
    // The file may grow while we read: never read more than the bound and one byte.
    std::string text;
    // One byte past the bound tells a full file from a longer one: with maxBytes 10, receiving 11
    // bytes means too large.
    const size_t limit = maxBytes + 1;
    // The spare byte lets an unchanged file reach its end without a resize: 5 bytes get a buffer
    // of 6, and the next read returns 0.
    text.resize(static_cast<size_t>(info.st_size) + 1);
    size_t got = 0;
    while (got < limit) {
        if (got == text.size()) text.resize(std::min(limit, text.size() * 2));
        const ssize_t n = ::read(fd, text.data() + got, text.size() - got);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            ::close(fd);
            result.problem = std::string("cannot read: ") + std::strerror(errno);
            return result;
        }
        if (n == 0) break;
        got += static_cast<size_t>(n);
    }
    ::close(fd);
    if (got > maxBytes) {
        result.problem = "larger than " + std::to_string(maxBytes) + " bytes";
        return result;
    }
    text.resize(got);
    result.text = std::move(text);
    return result;
}

}  // namespace base
