#pragma once
// The pointer and the keys as the game sees them in one frame. The platform
// reports events as they come; beginFrame() makes them this frame's state, so
// a press or release takes effect in the frame after it happened.
//
// Keys by name: "ArrowUp", "ArrowDown", "ArrowLeft", "ArrowRight", "Enter",
// "Space", "Escape" (a phone's back key too), "Backspace", "Tab",
// "Shift+Tab", "H". A key is held from its press to its release; every press
// counts once, a quick press and release between two frames too, and a key
// the platform repeats while it is held down presses again.

#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Math.h"

namespace engine {

class Input {
public:
    bool pointerWentDown() const { return wentDown_; }
    bool pointerWentUp() const { return wentUp_; }
    bool pointerHeld() const { return held_; }
    // Screen pixels, origin at the top left.
    Vec2 pointerPosition() const { return position_; }
    // Held now; false once a press of it was taken, until the key is let go.
    bool keyHeld(std::string_view name) const;
    // How often the key was pressed in this frame, less the presses taken.
    int keyPresses(std::string_view name) const;
    bool keyPressed(std::string_view name) const { return keyPresses(name) > 0; }
    // Takes one press of the key, if there is one: whatever runs after does
    // not see it, and the key does not count as held until it is let go
    // (so that one press does not do two things). Returns whether it took one.
    bool takeKeyPress(std::string_view name);
    // Any key pressed in this frame (taken or not).
    bool anyKeyPressed() const { return !presses_.empty(); }
    // The mouse wheel's turn in this frame, in notches (fractions from a
    // touchpad): y > 0 away from the player (towards the top of a list),
    // x > 0 to the right. Zero once a list has taken it.
    Vec2 wheel() const { return wheel_; }
    void consumeWheel() { wheel_ = {0, 0}; }

    // A modal layer (an advertisement card, say) takes this frame's press and
    // release so that nothing under it sees them.
    void consumePointer() {
        consumePress();
        consumeRelease();
    }
    void consumePress() {
        if (wentDown_) consumed_ = true;
        wentDown_ = false;
    }
    void consumeRelease() {
        if (wentUp_) consumed_ = true;
        wentUp_ = false;
    }
    bool pointerConsumed() const { return consumed_; }

    // Platform side.
    void reportPointerMoved(Vec2 screenPixels) { pendingPosition_ = screenPixels; }
    void reportPointerDown() { ++pendingDowns_; }
    void reportPointerUp() { ++pendingUps_; }
    // Turns add up until the next frame takes them.
    void reportWheel(Vec2 notches) { pendingWheel_ = pendingWheel_ + notches; }
    // A key went down (`repeat`: again, held down) or up.
    void reportKey(std::string_view name, bool down, bool repeat = false);
    // A press that counts once however long the key is held (a phone's back
    // key, a browser's back): one press in the next frame, and the key reads
    // as held from that frame until one fixed step has seen it, then as
    // released. The engine ends it.
    void reportKeyPress(std::string_view name);
    void beginFrame();
    // Ends the presses that a fixed step has now seen.
    void endSeenPresses();
    // Presses or releases reported but not yet seen by a frame (one
    // transition per frame), or a move not yet taken in.
    bool hasPendingEvents() const {
        return pendingDowns_ > 0 || pendingUps_ > 0 || differs(pendingPosition_, position_) || pendingKeys_ != keys_ ||
               !pendingPresses_.empty() || !oncePresses_.empty() || pendingWheel_.x != 0 || pendingWheel_.y != 0;
    }

private:
    Vec2 position_;
    Vec2 pendingPosition_;
    bool wentDown_ = false;
    bool wentUp_ = false;
    bool held_ = false;
    bool consumed_ = false;
    Vec2 wheel_;
    Vec2 pendingWheel_;
    int pendingDowns_ = 0;
    int pendingUps_ = 0;
    std::set<std::string, std::less<>> keys_;
    std::set<std::string, std::less<>> pendingKeys_;
    // This frame's presses in order; a taken one is emptied. Keys whose press
    // was taken, until they are let go.
    std::vector<std::string> presses_;
    std::vector<std::string> pendingPresses_;
    std::set<std::string, std::less<>> taken_;
    // Keys pressed once (reportKeyPress) that a fixed step has yet to see.
    std::set<std::string, std::less<>> oncePresses_;
};

}  // namespace engine
