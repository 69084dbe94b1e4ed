/*
 * Computes grid cells and turns pointer, wheel and glide input into a vertical scroll position.
 * That position is kept as a fraction of the scroll range, and placeContent turns it into the
 * content's rectangle. A press starts tracking, moves past the threshold make it a drag that
 * records samples, and the release turns those samples into a glide speed. advance then carries
 * the glide on once per frame, so it has to run even when there is no input.
 */
#include "engine/ui/ScrollView.h"

#include <algorithm>
#include <cmath>

#include "engine/scene/Scene.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/Ui.h"

namespace engine {

namespace {

// Looks at the child's own switch, not its ancestors', so hiding a whole page leaves cell numbers
// and content height as they were.
bool takesCell(const SceneObject& o) { return !o.destroyed() && o.activeSelf(); }

// Below this a glide has stopped (canvas pixels per second).
constexpr float kRestingSpeed = 1;
// The stretch of a drag whose travel sets the speed of the glide.
constexpr double kSpeedWindowSeconds = 0.1;

}  // namespace

Rect GridLayout::cellRect(int n) const {
    int cols = std::max(columns, 1);
    int row = n / cols;
    int col = n % cols;
    if (rightToLeft) {
        // The first cell of a row at the right: the row mirrored inside the
        // layout's own width, so that the padding stays at the edges.
        float width = rowWidth() + paddingLeft;
        if (auto* r = object().get<UiRect>(); r && r->rect.width > 0) width = r->rect.width;
        float x = paddingLeft + static_cast<float>(col) * (cellSize.x + spacing.x);
        // With three cells of 100, no spacing, left padding 10 and width 320, column 0 lands at
        // 210 and column 2 at 10.
        return {width - x - cellSize.x, paddingTop + static_cast<float>(row) * (cellSize.y + spacing.y), cellSize.x,
                cellSize.y};
    }
    return {paddingLeft + static_cast<float>(col) * (cellSize.x + spacing.x),
            paddingTop + static_cast<float>(row) * (cellSize.y + spacing.y), cellSize.x, cellSize.y};
}

int GridLayout::indexOf(const SceneObject& child) const {
    int n = 0;
    for (const SceneObject* c : object().children()) {
        if (c == &child) return takesCell(*c) ? n : -1;
        if (takesCell(*c)) ++n;
    }
    return -1;
}

int GridLayout::cellCount() const {
    int n = 0;
    for (const SceneObject* c : object().children()) {
        if (takesCell(*c)) ++n;
    }
    return n;
}

float GridLayout::contentHeight() const {
    int cols = std::max(columns, 1);
    // Rounds up so a part-filled row counts: 7 children in 3 columns give (7 + 2) / 3 = 3 rows.
    int rows = (cellCount() + cols - 1) / cols;
    float body = rows > 0 ? static_cast<float>(rows) * cellSize.y + static_cast<float>(rows - 1) * spacing.y : 0;
    return paddingTop + body + paddingBottom;
}

float GridLayout::rowWidth() const {
    int cols = std::max(columns, 1);
    return paddingLeft + static_cast<float>(cols) * cellSize.x + static_cast<float>(cols - 1) * spacing.x;
}

SceneObject* ScrollView::viewport() const {
    if (viewportName.empty()) return &object();
    return object().findChild(viewportName);
}

SceneObject* ScrollView::content() const { return object().findChild(contentName); }

float ScrollView::contentHeight() const {
    SceneObject* c = content();
    if (!c) return 0;
    // A grid's height comes from its cells, so it follows children that are added or hidden; other
    // content uses its own rectangle.
    if (auto* grid = c->get<GridLayout>()) return grid->contentHeight();
    auto* r = c->get<UiRect>();
    return r ? r->rect.height : 0;
}

float ScrollView::scrollRange() const {
    SceneObject* v = viewport();
    auto* vr = v ? v->get<UiRect>() : nullptr;
    if (!vr) return 0;
    return std::max(0.0f, contentHeight() - vr->rect.height);
}

void ScrollView::setNormalizedPosition(Vec2 position) {
    normalized_ = {std::clamp(position.x, 0.0f, 1.0f), std::clamp(position.y, 0.0f, 1.0f)};
    velocity_ = 0;
    placeContent();
}

void ScrollView::scrollTo(float scrolledPixels) {
    float range = scrollRange();
    // With nothing to scroll the position stays as it was set.
    if (range <= 0) return;
    // With a range of 400, scrolling 100 down stores 0.75, which scrolled() turns back into 100.
    normalized_.y = 1 - std::clamp(scrolledPixels, 0.0f, range) / range;
}

void ScrollView::placeContent() {
    if (!attached()) return;
    SceneObject* c = content();
    auto* r = c ? c->get<UiRect>() : nullptr;
    if (!r) return;
    float y = -scrolled();
    float h = contentHeight();
    // Runs every frame through advance, so the scene is marked changed only when the rectangle
    // really differs.
    if (r->rect.y != y || r->rect.height != h) {
        r->rect.y = y;
        r->rect.height = h;
        object().scene().markChanged();
    }
}

void ScrollView::pointerPressed(Vec2 canvasPoint) {
    tracking_ = true;
    dragging_ = false;
    pressPoint_ = canvasPoint;
    pressScrolled_ = scrolled();
    // A press catches a gliding list.
    velocity_ = 0;
    samples_.clear();
    dragClock_ = 0;
}

bool ScrollView::pointerMoved(Vec2 canvasPoint, float dt) {
    if (!tracking_) return false;
    bool began = false;
    if (!dragging_) {
        if (std::fabs(canvasPoint.y - pressPoint_.y) < dragThreshold &&
            std::fabs(canvasPoint.x - pressPoint_.x) < dragThreshold) {
            return false;
        }
        dragging_ = true;
        began = true;
        // The content starts to follow from here, without a jump.
        pressPoint_ = canvasPoint;
        pressScrolled_ = scrolled();
        samples_.push_back({dragClock_, pressScrolled_});
    }
    // A finger moving up, say from y 900 to 850, adds 50 and so scrolls down.
    scrollTo(pressScrolled_ + (pressPoint_.y - canvasPoint.y));
    placeContent();
    dragClock_ += dt;
    samples_.push_back({dragClock_, scrolled()});
    // The oldest sample kept lies at or before the window's start, so that
    // slow frames still give a span.
    while (samples_.size() > 2 && samples_[1].time <= dragClock_ - kSpeedWindowSeconds) samples_.erase(samples_.begin());
    return began;
}

// Average speed over the samples kept: from 100 to 150 pixels in 0.1 s is 500 per second. A zero
// time span gives 0 instead of a division by zero.
float ScrollView::dragSpeed() const {
    if (samples_.size() < 2) return 0;
    const Sample& first = samples_.front();
    const Sample& last = samples_.back();
    double span = last.time - first.time;
    return span > 0 ? static_cast<float>((last.scrolled - first.scrolled) / span) : 0;
}

void ScrollView::pointerReleased() {
    // Must come before the resets below, since it reads both dragging_ and the samples; a plain
    // tap leaves no glide.
    velocity_ = dragging_ && inertia ? dragSpeed() : 0;
    tracking_ = false;
    dragging_ = false;
    samples_.clear();
}

void ScrollView::wheelTurned(float notches) {
    if (tracking_ || notches == 0) return;
    velocity_ = 0;
    scrollTo(scrolled() - notches * wheelStep);
    placeContent();
}

void ScrollView::advance(float dt) {
    if (!tracking_ && velocity_ != 0 && dt > 0) {
        float before = scrolled();
        scrollTo(before + velocity_ * dt);
        float after = scrolled();
        // Raising the rate to dt makes the slowdown independent of frame rate: two steps of half a
        // second slow it as much as one of a second.
        velocity_ *= std::pow(decelerationRate, dt);
        // An unchanged position also covers content that fits its viewport, where scrollTo does
        // nothing and the glide would otherwise run on.
        bool atEnd = after == before || after <= 0 || after >= scrollRange();
        if (std::fabs(velocity_) < kRestingSpeed || atEnd) velocity_ = 0;
    }
    placeContent();
}

std::unique_ptr<Component> ScrollView::clone() const {
    auto copy = std::make_unique<ScrollView>();
    // Copied field by field, so a new setting has to be added here as well.
    copy->viewportName = viewportName;
    copy->contentName = contentName;
    copy->inertia = inertia;
    copy->decelerationRate = decelerationRate;
    copy->dragThreshold = dragThreshold;
    copy->wheelStep = wheelStep;
    copy->normalized_ = normalized_;
    return copy;
}

}  // namespace engine
