/*
 * Moves a panel sideways page by page, by drag, wheel or turnPage(). panelLocation is the place a
 * drag is measured from, and a page turn shifts it by one page width plus padding. SmoothMove()
 * glides there over several frames, writing each step back to panelLocation, while glides_ counts
 * the glides under way so that the wheel waits for them. The page count and page width have to be
 * set from outside.
 */
#include "game/screens/PageSwiper.h"

#include <algorithm>
#include <cmath>

#include "engine/Engine.h"
#include "engine/ui/Ui.h"

namespace game::screens {

void PageSwiper::start() {
    // A control's position is taken from where its rectangle lies on screen.
    if (auto* rect = object().get<engine::UiRect>()) {
        const engine::Rect c = rect->canvasRect();
        const engine::Vec2 s = engine().screen().canvasToScreen({c.x, c.y});
        object().setPosition({s.x, s.y, object().position().z});
    }
    panelLocation = panelPosition();
}

void PageSwiper::update() {
    const engine::Input& input = engine().input();
    const engine::Vec2 pointer = input.pointerPosition();
    wheelTurned(input.wheel());
    if (input.pointerWentDown() || onMove) {
        if (!onMove) {
            startPosition = {pointer.x, pointer.y, 0};
            onMove = true;
        }
        const engine::Vec3 now = panelPosition();
        // The offset is taken from the press point and not from the last frame, so rounding does
        // not add up over a long drag.
        placePanel({panelLocation.x + (pointer.x - startPosition.x), now.y, now.z});
    }
    if (input.pointerWentUp()) {
        onMove = false;
        const engine::Vec3 now = panelPosition();
        const float width = panelWidth();
        // Positive when the panel was dragged left, towards the next page: from 400 to 240 with a
        // width of 800 gives 0.2. A panel without width gives 0.
        const float p = width != 0 ? (panelLocation.x - now.x) / width : 0.0f;
        if (std::fabs(p) < percentThreshold) {
            startRoutine(SmoothMove(now, panelLocation, easing));
            return;
        }
        // At the first or last page neither branch below may apply; the target then stays
        // panelLocation and the panel glides back.
        engine::Vec3 newLocation = panelLocation;
        if (p > 0 && currentPage < totalPages - 1) {
            currentPage += 1;
            newLocation.x += -(pageWide + padding);
        } else if (p < 0 && currentPage > 0) {
            currentPage -= 1;
            newLocation.x += pageWide + padding;
        }
        startRoutine(SmoothMove(now, newLocation, easing));
        panelLocation = newLocation;
    }
}

void PageSwiper::wheelTurned(engine::Vec2 notches) {
    const float turn = notches.x - notches.y;
    if (turn == 0) return;
    if (onMove || glides_ > 0) {
        wheelTurn_ = 0;  // a turn during a glide would run on to the page after
        return;
    }
    // A touchpad turns in fractions of a notch: they add up to a page.
    wheelTurn_ += turn;
    if (std::fabs(wheelTurn_) < 1) return;
    const int step = wheelTurn_ > 0 ? 1 : -1;
    // What is left over is dropped: three turns of 0.4 make 1.2, which is one page, and counting
    // starts again from 0.
    wheelTurn_ = 0;
    turnPage(step);
}

void PageSwiper::turnPage(int step) {
    engine::Vec3 target = panelLocation;
    if (step > 0 && currentPage < totalPages - 1) {
        currentPage += 1;
        target.x += -(pageWide + padding);
    } else if (step < 0 && currentPage > 0) {
        currentPage -= 1;
        target.x += pageWide + padding;
    } else {
        return;
    }
    startRoutine(SmoothMove(panelPosition(), target, easing));
    panelLocation = target;
}

engine::Routine PageSwiper::SmoothMove(engine::Vec3 startpos, engine::Vec3 endpos, float seconds) {
    ++glides_;
    float t = 0;
    while (t <= 1) {
        // A zero duration jumps to the end.
        t += seconds > 0 ? engine().time().deltaTime / seconds : 2.0f;
        const float c = std::clamp(t, 0.0f, 1.0f);
        // Eases in and out: a quarter of the way through the time s is about 0.16, and halfway it
        // is 0.5.
        const float s = 3 * c * c - 2 * c * c * c;
        // The last step lands exactly on the end, whatever the rounding.
        placePanel(c >= 1 ? endpos : startpos + (endpos - startpos) * s);
        panelLocation = panelPosition();
        co_await engine::nextFrame();
    }
    // Reached a frame after the last step, so the wheel stays shut until the panel has arrived.
    --glides_;
}

engine::Vec3 PageSwiper::panelPosition() const { return object().position(); }

void PageSwiper::placePanel(engine::Vec3 position) {
    object().setPosition(position);
    auto* rect = object().get<engine::UiRect>();
    if (!rect) return;
    const engine::Vec2 c = engine().screen().screenToCanvas({position.x, position.y});
    float parentX = 0;
    // The rectangle's x is relative to the nearest ancestor that has a UiRect: a canvas x of 300
    // under a parent at 40 becomes 260.
    for (engine::SceneObject* p = object().parent(); p; p = p->parent()) {
        if (auto* pr = p->get<engine::UiRect>()) {
            const engine::Rect outer = pr->canvasRect();
            parentX = outer.x;
            break;
        }
    }
    // Only sideways: the pages never move up or down.
    rect->rect.x = c.x - parentX;
    scene().markChanged();
}

float PageSwiper::panelWidth() const {
    auto* rect = object().get<engine::UiRect>();
    return rect ? rect->rect.width : 0.0f;
}

}  // namespace game::screens
