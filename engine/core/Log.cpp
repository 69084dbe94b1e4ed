/*
 * Stores each logged line in a bounded history and passes a copy on to standard error and an
 * observer. The history and the read position `taken_` share one mutex, so trimming and reading
 * stay in step.
 */
#include "engine/core/Log.h"

#include <cstdio>

namespace engine {

void Log::line(std::string_view text) {
    std::string clean(text);
    for (char& c : clean) {
        if (c == '\n' || c == '\r') c = ' ';
    }
    std::function<void(const std::string&)> observer;
    {
        std::lock_guard lock(mutex_);
        lines_.push_back(clean);
        // A long run keeps its recent history only; dropping in halves keeps
        // the cost per line constant.
        if (lines_.size() > 2 * kKeptLines) {
            const size_t dropped = lines_.size() - kKeptLines;
            lines_.erase(lines_.begin(), lines_.begin() + static_cast<std::ptrdiff_t>(dropped));
            taken_ = taken_ > dropped ? taken_ - dropped : 0;
        }
        observer = observer_;
    }
    if (echo_) {
        std::fprintf(stderr, "%s\n", clean.c_str());
    }
    // Called after the lock is released, so an observer may itself log without deadlocking.
    if (observer) observer(clean);
}

std::vector<std::string> Log::takeNew() {
    std::lock_guard lock(mutex_);
    std::vector<std::string> fresh(lines_.begin() + static_cast<std::ptrdiff_t>(taken_), lines_.end());
    taken_ = lines_.size();
    return fresh;
}

std::vector<std::string> Log::all() const {
    std::lock_guard lock(mutex_);
    return lines_;
}

}  // namespace engine
