#pragma once
// The engine's log: single lines, no levels. Lines go to standard error (unless
// muted) and are kept so that the automation driver and tests can read them.

#include <cstddef>
#include <functional>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class Log {
public:
    // Appends one line. Line breaks inside `text` are replaced by blanks so
    // that one call is always one line.
    void line(std::string_view text);

    // The log keeps at least this many of its latest lines (and at most twice
    // as many), so that a long run does not grow without bound.
    static constexpr size_t kKeptLines = 10000;

    // Every line since the last call, oldest first (of the lines still kept).
    std::vector<std::string> takeNew();
    // Every line since the start, or the latest ones once there were more than
    // twice kKeptLines.
    std::vector<std::string> all() const;

    void setEcho(bool echo) { echo_ = echo; }
    // An extra observer of each line (for example the driver's own output).
    void setObserver(std::function<void(const std::string&)> observer) { observer_ = std::move(observer); }

private:
    mutable std::mutex mutex_;  // the audio thread of a platform may log too
    std::vector<std::string> lines_;
    size_t taken_ = 0;
    bool echo_ = true;
    std::function<void(const std::string&)> observer_;
};

}  // namespace engine
