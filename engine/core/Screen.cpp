/*
 * Converts points between screen pixels and canvas units through one uniform scale and one centred
 * viewport. The smaller ratio wins so that the whole canvas fits: a 1080 x 2400 screen gives scale
 * 1 and bars of 240 pixels above and below.
 */
#include "engine/core/Screen.h"

#include <algorithm>

namespace engine {

float Screen::canvasScale() const {
    return std::min(static_cast<float>(width) / kReferenceWidth, static_cast<float>(height) / kReferenceHeight);
}

Rect Screen::canvasViewport() const {
    float s = canvasScale();
    float w = kReferenceWidth * s;
    float h = kReferenceHeight * s;
    return {(static_cast<float>(width) - w) * 0.5f, (static_cast<float>(height) - h) * 0.5f, w, h};
}

Vec2 Screen::screenToCanvas(Vec2 p) const {
    Rect v = canvasViewport();
    float s = canvasScale();
    return {(p.x - v.x) / s, (p.y - v.y) / s};
}

Vec2 Screen::canvasToScreen(Vec2 c) const {
    Rect v = canvasViewport();
    float s = canvasScale();
    return {v.x + c.x * s, v.y + c.y * s};
}

}  // namespace engine
