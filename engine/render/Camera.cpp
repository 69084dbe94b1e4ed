/*
 * Maps between canvas, screen and world for a camera that looks along +z, with screen conversions
 * going through the canvas. The camera's position is the view's centre; its rotation is not
 * applied.
 */
#include "engine/render/Camera.h"

#include "engine/scene/SceneObject.h"

namespace engine {

Vec3 Camera::canvasToWorld(Vec2 c) const {
    Vec3 p = object().position();
    float u = c.x / Screen::kReferenceWidth - 0.5f;
    // Canvas y grows downwards and world y upwards, hence the flip. At the default size canvas
    // (1080, 0) lies 540 right of and 960 above the camera.
    float v = 0.5f - c.y / Screen::kReferenceHeight;
    return {p.x + u * 2 * viewHalfWidth(), p.y + v * 2 * orthographicSize, p.z};
}

Vec2 Camera::worldToCanvas(Vec3 w) const {
    Vec3 p = object().position();
    float u = (w.x - p.x) / (2 * viewHalfWidth()) + 0.5f;
    float v = 0.5f - (w.y - p.y) / (2 * orthographicSize);
    return {u * Screen::kReferenceWidth, v * Screen::kReferenceHeight};
}

Vec3 Camera::screenToWorld(Vec2 s, const Screen& screen) const {
    return canvasToWorld(screen.screenToCanvas(s));
}

Ray Camera::screenPointToRay(Vec2 s, const Screen& screen) const {
    return {screenToWorld(s, screen), {0, 0, 1}};
}

Vec3 Camera::worldToScreen(Vec3 w, const Screen& screen) const {
    Vec2 c = screen.canvasToScreen(worldToCanvas(w));
    return {c.x, c.y, w.z - object().position().z};
}

}  // namespace engine
