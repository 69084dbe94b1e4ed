#pragma once
// Turns a wide panel into horizontal pages: the panel follows the pointer
// sideways while it is dragged, and on release glides to the neighbouring
// page or back to where it was.
//
// The panel's position is its object's position in screen pixels (the units
// of the pointer); when the panel is an interface control its rectangle
// follows that position, so the pages move on screen.

#include "engine/core/Math.h"
#include "engine/scene/Behaviour.h"

namespace game::screens {

class PageSwiper : public engine::Behaviour {
private:
    engine::Vec3 panelLocation;

public:
    float percentThreshold = 0.2f;
    float easing = 0.5f;
    int totalPages = 1;
    // Pages count from 0; the construction value is 1 all the same.
    int currentPage = 1;
    float pageWide = 0;
    float padding = 0;

private:
    bool onMove = false;
    engine::Vec3 startPosition;

public:
    void start() override;
    void update() override;

    // Where the panel rests, the reference of the next drag.
    engine::Vec3 restingPlace() const { return panelLocation; }
    bool dragging() const { return onMove; }

private:
    engine::Routine SmoothMove(engine::Vec3 startpos, engine::Vec3 endpos, float seconds);
    // The mouse wheel turns one page per notch, down or right for the next
    // page, as a drag to the left does; not while a drag or a glide runs.
    void wheelTurned(engine::Vec2 notches);
    // One page on (+1) or back (-1), gliding there; none past either end.
    void turnPage(int step);
    int glides_ = 0;
    float wheelTurn_ = 0;

    engine::Vec3 panelPosition() const;
    void placePanel(engine::Vec3 position);
    float panelWidth() const;
};

}  // namespace game::screens
