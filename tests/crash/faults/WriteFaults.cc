// Preloaded into the game by the crash-consistency test (LD_PRELOAD): counts
// the calls that write to files under PLIX_FAULT_DIR (write, pwrite, writev,
// fsync, fdatasync, ftruncate, fallocate and their 64-bit forms) and makes the
// PLIX_FAULT_AT-th of them fail with errno PLIX_FAULT_ERRNO, as a disk that
// refuses one write would. After every counted call the count so far is
// written to the file PLIX_FAULT_COUNT. Everything else passes through.

#include <dlfcn.h>
#include <fcntl.h>
#include <sys/types.h>
#include <sys/uio.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

std::atomic<long> counted{0};

template <typename F>
F next(const char* name) {
    return reinterpret_cast<F>(dlsym(RTLD_NEXT, name));
}

const char* folder() {
    static const char* dir = std::getenv("PLIX_FAULT_DIR");
    return dir;
}

bool inFolder(int fd) {
    const char* dir = folder();
    if (!dir || !*dir) return false;
    char link[64];
    std::snprintf(link, sizeof link, "/proc/self/fd/%d", fd);
    char path[4096];
    const ssize_t n = readlink(link, path, sizeof path - 1);
    if (n <= 0) return false;
    path[n] = '\0';
    return std::strncmp(path, dir, std::strlen(dir)) == 0;
}

void noteCount(long count) {
    static const char* file = std::getenv("PLIX_FAULT_COUNT");
    if (!file || !*file) return;
    static auto realOpen = next<int (*)(const char*, int, ...)>("open");
    static auto realWrite = next<ssize_t (*)(int, const void*, size_t)>("write");
    const int fd = realOpen(file, O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) return;
    char text[32];
    const int length = std::snprintf(text, sizeof text, "%ld\n", count);
    (void)!realWrite(fd, text, static_cast<size_t>(length));
    close(fd);
}

// True when this call is the one to fail (errno is then set).
bool failsNow(int fd) {
    if (!inFolder(fd)) return false;
    const long count = ++counted;
    noteCount(count);
    static const long at = std::getenv("PLIX_FAULT_AT") ? std::atol(std::getenv("PLIX_FAULT_AT")) : 0;
    if (at <= 0 || count != at) return false;
    static const int error = std::getenv("PLIX_FAULT_ERRNO") ? std::atoi(std::getenv("PLIX_FAULT_ERRNO")) : EIO;
    errno = error;
    return true;
}

}  // namespace

extern "C" {

ssize_t write(int fd, const void* data, size_t size) {
    static auto real = next<ssize_t (*)(int, const void*, size_t)>("write");
    return failsNow(fd) ? -1 : real(fd, data, size);
}

ssize_t pwrite(int fd, const void* data, size_t size, off_t at) {
    static auto real = next<ssize_t (*)(int, const void*, size_t, off_t)>("pwrite");
    return failsNow(fd) ? -1 : real(fd, data, size, at);
}

ssize_t pwrite64(int fd, const void* data, size_t size, off64_t at) {
    static auto real = next<ssize_t (*)(int, const void*, size_t, off64_t)>("pwrite64");
    return failsNow(fd) ? -1 : real(fd, data, size, at);
}

ssize_t writev(int fd, const struct iovec* parts, int count) {
    static auto real = next<ssize_t (*)(int, const struct iovec*, int)>("writev");
    return failsNow(fd) ? -1 : real(fd, parts, count);
}

int fsync(int fd) {
    static auto real = next<int (*)(int)>("fsync");
    return failsNow(fd) ? -1 : real(fd);
}

int fdatasync(int fd) {
    static auto real = next<int (*)(int)>("fdatasync");
    return failsNow(fd) ? -1 : real(fd);
}

int ftruncate(int fd, off_t length) {
    static auto real = next<int (*)(int, off_t)>("ftruncate");
    return failsNow(fd) ? -1 : real(fd, length);
}

int ftruncate64(int fd, off64_t length) {
    static auto real = next<int (*)(int, off64_t)>("ftruncate64");
    return failsNow(fd) ? -1 : real(fd, length);
}

int fallocate(int fd, int mode, off_t at, off_t length) {
    static auto real = next<int (*)(int, int, off_t, off_t)>("fallocate");
    return failsNow(fd) ? -1 : real(fd, mode, at, length);
}

int posix_fallocate(int fd, off_t at, off_t length) {
    static auto real = next<int (*)(int, off_t, off_t)>("posix_fallocate");
    if (failsNow(fd)) return errno;
    return real(fd, at, length);
}

}  // extern "C"
