#pragma once
// A short bounce in how an object is drawn: its picture grows (or, with a
// negative depth, shrinks) about its own centre and comes back, starting at a
// game time and lasting a fraction of a second. Only the drawing moves: the
// object's transform, renderer bounds and hit volumes stay as they are, so a
// bounce never changes where a piece lies or what a press hits. The object's
// children bounce with it, about one point, so that what is joined stays so.

#include <cmath>
#include <memory>

#include "engine/core/Math.h"
#include "engine/scene/Component.h"

namespace engine {

class DrawBounce : public Component {
public:
    double startsAt = 0;
    double seconds = 0.25;
    float depth = 0.15f;
    // The point the picture grows about, from the object's position (world
    // units); the centre of the object's own picture when there is none.
    bool hasPivot = false;
    Vec3 pivot;

    // The drawing scale at game time `now`; `running` is set while the bounce
    // has still to start or to end, so that frames keep coming until then.
    float scaleAt(double now, bool& running) const {
        if (now >= startsAt + seconds || seconds <= 0) return 1;
        running = true;
        if (now <= startsAt) return 1;
        const double t = (now - startsAt) / seconds;
        return 1 + depth * static_cast<float>(std::sin(3.14159265358979 * t));
    }

    std::unique_ptr<Component> clone() const override { return std::make_unique<DrawBounce>(*this); }
};

}  // namespace engine
