#pragma once
// Play without a pointer: a keyboard focus over the current scene's buttons.
// Tab and Shift+Tab walk the buttons in reading order, the arrow keys move to
// the nearest button that way (a level grid's cells, say, scrolled into view),
// Enter or Space presses the focused one; a visible ring marks it. A screen
// with a keyboard of its own (the puzzle's pieces) takes the keys it uses
// before this runs (Input::takeKeyPress) and may ask for the ring around what
// it has selected instead. The focus appears with the first key and goes with
// a press of the pointer or a new scene.

#include <cstdint>
#include <optional>
#include <vector>

#include "engine/core/Math.h"

namespace engine {

class Button;
class Engine;
class SceneObject;

class KeyboardFocus {
public:
    // The focused button's object; none until a key brings the focus up.
    SceneObject* focusedObject(Engine& engine) const;
    Button* focused(Engine& engine) const;
    void focus(SceneObject* buttonObject);
    void clear() { focusedAs_ = 0; }
    bool hasFocus() const { return focusedAs_ != 0; }

    // Screens that read from the right: Tab walks each row right to left.
    bool rightToLeft = false;

    // A ring asked for in this frame around something that is not a button,
    // in canvas pixels; drawn while no button has the focus. Cleared at the
    // start of every frame.
    struct Ring {
        Rect canvasRect;
        float cornerRadius = 0;
    };
    void ringAround(Rect canvasRect, float cornerRadius) { ring_ = Ring{canvasRect, cornerRadius}; }
    const std::optional<Ring>& requestedRing() const { return ring_; }
    void newFrame() { ring_.reset(); }

private:
    uint64_t focusedAs_ = 0;  // the object's SceneObject::madeAs, 0: none
    std::optional<Ring> ring_;
};

// The buttons the keyboard can reach now, in reading order: active ones that
// take clicks and have come in, those of a modal layer (a card over the whole
// screen) alone while one is up; buttons of a scroll view's content count
// outside its viewport too.
std::vector<Button*> keyboardButtons(Engine& engine);

// Tab, the arrows and Enter as above; runs after the frame's steps, so that
// keys a screen took are gone.
void processUiKeys(Engine& engine);

}  // namespace engine
