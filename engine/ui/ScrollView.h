#pragma once
// A vertical scroll view and the grid that lays out its content.
//
// The viewport is a UiRect with clipChildren (the scroll view's own object, or
// a named descendant); the content is a descendant whose UiRect moves up as
// the view scrolls down. A press inside the viewport that travels further than
// `dragThreshold` becomes a drag: the content follows the pointer, the button
// under the press is not clicked, and on release the content glides on and
// slows down. processUiPointer drives it; nothing else needs to.

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "engine/scene/Component.h"

namespace engine {

class SceneObject;

// Places the active children of its object in rows of `columns` cells, left to
// right (right to left when `rightToLeft`), then top to bottom. The children's
// own rectangles do not count.
class GridLayout : public Component {
public:
    int columns = 1;
    bool rightToLeft = false;
    Vec2 cellSize{100, 100};
    Vec2 spacing{0, 0};
    float paddingLeft = 0;
    float paddingTop = 0;
    float paddingBottom = 0;

    // The n-th cell, relative to the layout's object.
    Rect cellRect(int n) const;
    // The place of `child` among the children that take a cell, or -1.
    int indexOf(const SceneObject& child) const;
    int cellCount() const;
    // Padding included: the height the content needs.
    float contentHeight() const;
    // The width the cells take, padding at the start included.
    float rowWidth() const;

    std::unique_ptr<Component> clone() const override { return std::make_unique<GridLayout>(*this); }
};

class ScrollView : public Component {
public:
    // Descendants of this object by name; an empty viewport name means the
    // scroll view's own object.
    std::string viewportName;
    std::string contentName = "Content";
    bool inertia = true;
    // The share of its speed a glide keeps after one second.
    float decelerationRate = 0.135f;
    // Canvas pixels a press may travel and still be a tap.
    float dragThreshold = 16;
    // Canvas pixels one notch of the mouse wheel scrolls.
    float wheelStep = 160;

    SceneObject* viewport() const;
    SceneObject* content() const;

    // Each from 0 to 1; y = 1 shows the top of the content, y = 0 its bottom.
    // The view scrolls vertically only; x is kept as given.
    Vec2 normalizedPosition() const { return normalized_; }
    // Clamps to 0..1 and stops a glide.
    void setNormalizedPosition(Vec2 position);

    // How far the content can move: its height less the viewport's, at least 0.
    float scrollRange() const;
    float contentHeight() const;
    // Canvas pixels scrolled down from the top.
    float scrolled() const { return (1 - normalized_.y) * scrollRange(); }
    // Canvas pixels per second, positive while the content moves up: the
    // glide's speed, or while dragging the finger's speed of late.
    float velocity() const { return dragging_ ? dragSpeed() : velocity_; }
    bool dragging() const { return dragging_; }
    bool tracking() const { return tracking_; }
    bool gliding() const { return !tracking_ && velocity_ != 0; }

    // The pointer, in canvas pixels (see processUiPointer).
    void pointerPressed(Vec2 canvasPoint);
    // True when this move turns the press into a drag.
    bool pointerMoved(Vec2 canvasPoint, float dt);
    void pointerReleased();
    // The mouse wheel: notches away from the player scroll towards the top.
    // Stops a glide; ignored while a finger holds the list.
    void wheelTurned(float notches);
    // Once per frame: the glide, and the content kept where the position says.
    void advance(float dt);

    // A copy keeps the settings and the position, not a drag or a glide.
    std::unique_ptr<Component> clone() const override;

private:
    void scrollTo(float scrolledPixels);
    void placeContent();
    float dragSpeed() const;

    struct Sample {
        double time;
        float scrolled;
    };

    Vec2 normalized_{0, 1};
    bool tracking_ = false;
    bool dragging_ = false;
    Vec2 pressPoint_;
    float pressScrolled_ = 0;
    float velocity_ = 0;
    // Where the content was over the last moments of a drag; a finger that
    // stopped before letting go flings nothing.
    std::vector<Sample> samples_;
    double dragClock_ = 0;
};

}  // namespace engine
