/*
 * Decides whether an interstitial load must be held back, and carries the play time and counts
 * behind that decision from run to run as JSON. A file that is missing or fails a check gives a
 * fresh memory, so the caller of load gets a usable one either way. Saving goes through a second
 * file and a rename, and its log lines are built from errno, which is therefore kept across the
 * close calls.
 */
#include "engine/ads/InterstitialCap.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cmath>
#include <cstring>
#include <system_error>

#include <nlohmann/json.hpp>

#include "base/BoundedFile.h"
#include "base/Utf8.h"
#include "engine/core/Log.h"

namespace engine::ads {

namespace {

// Rounds down, so 299.9 reads as "299 s" and a message does not claim a limit was reached early.
std::string seconds(double s) { return std::to_string(static_cast<long long>(std::floor(s))) + " s"; }

// A play time a player can have had.
bool plausibleSeconds(const nlohmann::json& j) {
    // The type test comes first because get<double>() throws on a value such as a string.
    return j.is_number() && std::isfinite(j.get<double>()) && j.get<double>() >= 0 && j.get<double>() <= kMostPlaySeconds;
}

// Writes all of `text` to `fd`; false with errno set on a failure.
bool writeAll(int fd, const std::string& text) {
    size_t done = 0;
    while (done < text.size()) {
        // write may take only part of the text, so each turn resumes at `done`. A result of zero
        // counts as a failure, which keeps the loop from spinning.
        const ssize_t n = ::write(fd, text.data() + done, text.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        done += static_cast<size_t>(n);
    }
    return true;
}

// The rename reaches the disk. A file system that cannot flush a folder
// (EINVAL) has nothing to flush.
bool syncFolder(const std::filesystem::path& folder) {
    // A bare file name has an empty parent path, which means the current folder.
    const int fd = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return errno == EINVAL || errno == ENOTSUP;
    const bool ok = ::fsync(fd) == 0 || errno == EINVAL || errno == ENOTSUP;
    // close may change errno, and the caller's log line needs the value from fsync.
    const int error = errno;
    ::close(fd);
    errno = error;
    return ok;
}

}  // namespace

std::optional<std::string> CapMemory::capReason(const InterstitialCap& cap) const {
    if (!cap.enabled) return std::nullopt;
    if (playSeconds < cap.newPlayerSeconds) {
        return "Frequency cap: no interstitial in a new player's first " + seconds(cap.newPlayerSeconds) +
               " of play (" + seconds(playSeconds) + " played)";
    }
    // Before the first card there is nothing to measure the two spacing rules from.
    if (!lastCardAt) return std::nullopt;
    // One less than the limit, because the next opportunity is the one that shows the card. With 3
    // levels per card, loads are held at counts 0 and 1 and pass from 2; with 1 this rule holds
    // nothing back.
    if (opportunitiesSinceCard < cap.levelsPerCard - 1) {
        return "Frequency cap: one interstitial per " + std::to_string(cap.levelsPerCard) + " solved levels (" +
               std::to_string(opportunitiesSinceCard) + " since the last one)";
    }
    const double since = playSeconds - *lastCardAt;
    if (since < cap.secondsBetween) {
        return "Frequency cap: " + seconds(cap.secondsBetween) + " of play between interstitials (" + seconds(since) +
               " since the last one)";
    }
    return std::nullopt;
}

std::string CapMemory::text() const {
    nlohmann::ordered_json j;
    j["playSeconds"] = playSeconds;
    j["lastCardAt"] = lastCardAt ? nlohmann::ordered_json(*lastCardAt) : nlohmann::ordered_json(nullptr);
    j["opportunitiesSinceCard"] = opportunitiesSinceCard;
    j["cards"] = cards;
    return j.dump();
}

std::optional<CapMemory> CapMemory::parse(const std::string& text) {
    // The last argument turns exceptions off; broken JSON comes back as a discarded value.
    auto j = nlohmann::json::parse(text, nullptr, false);
    if (j.is_discarded() || !j.is_object()) return std::nullopt;
    CapMemory m;
    auto play = j.find("playSeconds");
    // The one key that must be present; the others fall back to their defaults.
    if (play == j.end() || !plausibleSeconds(*play)) return std::nullopt;
    m.playSeconds = play->get<double>();
    auto last = j.find("lastCardAt");
    if (last != j.end() && !last->is_null()) {
        // A card later than the total play time is impossible and would make the time since it
        // negative in capReason.
        if (!plausibleSeconds(*last) || last->get<double>() > m.playSeconds) return std::nullopt;
        m.lastCardAt = last->get<double>();
    }
    for (auto [key, into] : {std::pair{"opportunitiesSinceCard", &m.opportunitiesSinceCard}, std::pair{"cards", &m.cards}}) {
        auto it = j.find(key);
        if (it == j.end()) continue;
        // The range is checked as long long, before the value is narrowed to int.
        if (!it->is_number_integer() || it->get<long long>() < 0 || it->get<long long>() > kMostCountedCards) {
            return std::nullopt;
        }
        *into = static_cast<int>(it->get<long long>());
    }
    return m;
}

CapMemory CapMemoryFile::load(Log& log) const {
    if (path_.empty()) return {};
    std::error_code ec;
    // symlink_status does not follow links, so a dangling link is not mistaken for a first run and
    // goes on to the read and its log line.
    if (!std::filesystem::exists(std::filesystem::symlink_status(path_, ec))) return {};  // a first run
    base::BoundedRead read = base::readBoundedFile(path_, kMaxMemoryFileBytes);
    std::string why = read.problem;
    if (read.text) {
        if (!base::isValidUtf8(*read.text)) {
            why = "not valid UTF-8";
        } else if (auto m = CapMemory::parse(*read.text)) {
            return *m;
        } else {
            why = "damaged or out of range";
        }
    }
    log.line("Advertising: " + base::toValidUtf8(path_.string()) + " does not read (" + why + "); counting play time from now");
    return {};
}

bool CapMemoryFile::save(const CapMemory& memory, Log* log) const {
    if (path_.empty()) return true;
    // The same folder means the same file system, which rename needs to replace the file in one
    // step.
    std::filesystem::path next = path_;
    next += ".new";
    auto fail = [&](const std::string& what) {
        if (log) log->line("Advertising: cannot " + what + ": " + std::strerror(errno));
        return false;
    };
    // O_NOFOLLOW: a link left where the new file goes is not written through.
    const int fd = ::open(next.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC | O_NOFOLLOW, 0644);
    if (fd < 0) return fail("write " + next.string());
    // The content has to be on the disk before the rename, or a power cut could leave the real
    // name on an incomplete file.
    const bool written = writeAll(fd, memory.text()) && ::fsync(fd) == 0;
    const int writeError = errno;
    ::close(fd);
    if (!written) {
        errno = writeError;
        fail("write " + next.string());
        ::unlink(next.c_str());
        return false;
    }
    if (::rename(next.c_str(), path_.c_str()) != 0) return fail("replace " + path_.string());
    // The new memory is already in place here; false means only that the rename may not survive a
    // power cut.
    if (!syncFolder(path_.parent_path())) return fail("flush the folder of " + path_.string());
    return true;
}

}  // namespace engine::ads
