/*
 * Reads a regular file into memory under a size bound, and checks or repairs UTF-8 text. The
 * reader opens first and examines the open descriptor, so the file it checked is the one it reads;
 * each failure closes the descriptor and returns a problem without text. Both text functions walk
 * the input with sequenceLength, one stopping at the first malformed byte, the other replacing it
 * and going on.
 */
#include "engine/assets/BoundedFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <algorithm>
#include <cstring>

namespace engine {

namespace {

// The length of the well-formed UTF-8 sequence at the start of `s`, or 0.
size_t sequenceLength(std::string_view s) {
    // Plain char may be signed, which would make bytes from 0x80 up negative and break the
    // comparisons below. The caller must pass a non-empty text, as b(0) is read at once.
    const auto b = [&](size_t i) { return static_cast<unsigned char>(s[i]); };
    const unsigned char c = b(0);
    if (c < 0x80) return 1;
    size_t n = 0;
    // Only the second byte's range depends on the lead byte; later ones are always 0x80 to 0xBF.
    // E0 80 80, for instance, raises lo to 0xA0 and fails at its second byte.
    unsigned char lo = 0x80;
    unsigned char hi = 0xBF;
    if (c >= 0xC2 && c <= 0xDF) {
        n = 2;
    } else if (c >= 0xE0 && c <= 0xEF) {
        n = 3;
        if (c == 0xE0) lo = 0xA0;  // overlong
        if (c == 0xED) hi = 0x9F;  // surrogates
    } else if (c >= 0xF0 && c <= 0xF4) {
        n = 4;
        if (c == 0xF0) lo = 0x90;  // overlong
        if (c == 0xF4) hi = 0x8F;  // beyond U+10FFFF
    } else {
        return 0;
    }
    if (s.size() < n) return 0;
    if (b(1) < lo || b(1) > hi) return 0;
    for (size_t i = 2; i < n; ++i) {
        if (b(i) < 0x80 || b(i) > 0xBF) return 0;
    }
    return n;
}

}  // namespace

bool isValidUtf8(std::string_view text) {
    while (!text.empty()) {
        const size_t n = sequenceLength(text);
        if (n == 0) return false;
        text.remove_prefix(n);
    }
    return true;
}

std::string toValidUtf8(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    while (!text.empty()) {
        const size_t n = sequenceLength(text);
        if (n == 0) {
            out += "\xEF\xBF\xBD";
            // Only one byte is skipped, so a valid character right after a broken lead byte
            // survives. A cut-off E2 82 gives two replacement characters.
            text.remove_prefix(1);
        } else {
            out.append(text.substr(0, n));
            text.remove_prefix(n);
        }
    }
    return out;
}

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
    const size_t limit = maxBytes + 1;
    // The spare byte lets a file of unchanged size reach its end without growing the buffer: 10
    // bytes are read into 11, and the next read returns 0. A file that reports too small a size
    // makes the buffer double, up to limit.
    text.resize(static_cast<size_t>(info.st_size) + 1);
    size_t got = 0;
    while (got < limit) {
        if (got == text.size()) text.resize(std::min(limit, text.size() * 2));
        const ssize_t n = ::read(fd, text.data() + got, text.size() - got);
        // A signal interrupted the read before any data came; nothing is lost by asking again.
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
    // Reaching the extra byte proves that the file outgrew the bound after fstat, so it is refused
    // rather than cut short.
    if (got > maxBytes) {
        result.problem = "larger than " + std::to_string(maxBytes) + " bytes";
        return result;
    }
    text.resize(got);
    result.text = std::move(text);
    return result;
}

}  // namespace engine
