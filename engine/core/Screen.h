#pragma once
// The screen in pixels, and the portrait canvas the game is laid out on. The
// canvas (1080 x 1920 reference pixels) is letterboxed into the screen.

#include "engine/core/Math.h"

namespace engine {

struct Screen {
    static constexpr float kReferenceWidth = 1080;
    static constexpr float kReferenceHeight = 1920;

    int width = 1080;
    int height = 1920;

    // The canvas rectangle on the screen, in screen pixels.
    Rect canvasViewport() const;
    // Canvas units per screen pixel inverted: screen pixels per canvas unit.
    float canvasScale() const;
    Vec2 screenToCanvas(Vec2 screen) const;
    Vec2 canvasToScreen(Vec2 canvas) const;
};

}  // namespace engine
