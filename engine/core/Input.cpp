#include "engine/core/Input.h"

#include <algorithm>

namespace engine {

void Input::reportKey(std::string_view name, bool down, bool repeat) {
    if (down) {
        // A press of a key already down is a repeat, from the platform or not.
        if (!repeat && pendingKeys_.contains(name)) return;
        pendingKeys_.insert(std::string(name));
        pendingPresses_.emplace_back(name);
    } else {
        if (auto it = pendingKeys_.find(name); it != pendingKeys_.end()) pendingKeys_.erase(it);
    }
}

bool Input::keyHeld(std::string_view name) const { return keys_.contains(name) && !taken_.contains(name); }

int Input::keyPresses(std::string_view name) const {
    return static_cast<int>(std::count(presses_.begin(), presses_.end(), name));
}

bool Input::takeKeyPress(std::string_view name) {
    auto it = std::find(presses_.begin(), presses_.end(), name);
    if (it == presses_.end()) return false;
    it->clear();
    taken_.insert(std::string(name));
    return true;
}

void Input::reportKeyPress(std::string_view name) {
    pendingKeys_.insert(std::string(name));
    pendingPresses_.emplace_back(name);
    oncePresses_.insert(std::string(name));
}

void Input::endSeenPresses() {
    for (const std::string& key : oncePresses_) {
        if (!keys_.contains(key)) continue;  // not yet seen by a frame
        keys_.erase(key);
        pendingKeys_.erase(key);
    }
    std::erase_if(oncePresses_, [this](const std::string& key) { return !pendingKeys_.contains(key); });
}

void Input::beginFrame() {
    position_ = pendingPosition_;
    wentDown_ = false;
    wentUp_ = false;
    consumed_ = false;
    // One transition per frame: a press and its release that arrive between
    // two frames are seen in two frames, press first.
    if (!held_ && pendingDowns_ > 0) {
        --pendingDowns_;
        wentDown_ = true;
        held_ = true;
    } else if (held_ && pendingUps_ > 0) {
        --pendingUps_;
        wentUp_ = true;
        held_ = false;
    } else if (held_ && pendingDowns_ > 0) {
        pendingDowns_ = 0;  // a second down without an up: already held
    } else if (!held_ && pendingUps_ > 0) {
        pendingUps_ = 0;  // an up without a down
    }
    keys_ = pendingKeys_;
    presses_.swap(pendingPresses_);
    pendingPresses_.clear();
    // A key let go is free again: its next press counts.
    for (auto it = taken_.begin(); it != taken_.end();) {
        it = keys_.contains(*it) ? std::next(it) : taken_.erase(it);
    }
    wheel_ = pendingWheel_;
    pendingWheel_ = {0, 0};
}

}  // namespace engine
