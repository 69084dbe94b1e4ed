#include "engine/core/Input.h"

namespace engine {

void Input::reportKey(std::string_view name, bool down) {
    if (down) {
        pendingKeys_.insert(std::string(name));
    } else {
        pendingKeys_.erase(std::string(name));
    }
}

void Input::reportKeyPress(std::string_view name) {
    pendingKeys_.insert(std::string(name));
    presses_.insert(std::string(name));
}

void Input::endSeenPresses() {
    for (const std::string& key : presses_) {
        if (!keys_.contains(key)) continue;  // not yet seen by a frame
        keys_.erase(key);
        pendingKeys_.erase(key);
    }
    std::erase_if(presses_, [this](const std::string& key) { return !pendingKeys_.contains(key); });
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
    wheel_ = pendingWheel_;
    pendingWheel_ = {0, 0};
}

}  // namespace engine
