#pragma once
// A control that comes in and, if asked, goes again: from `startsAt` (game
// time) it fades in and rises into place over `seconds`; from `hidesAt` it
// fades out over the same time. Before it has come in and after it has gone
// it is neither drawn nor hit, with its children. Only the drawing and the
// presses change: the control stays where it is, active as it is.

#include <algorithm>
#include <memory>

#include "engine/scene/Component.h"

namespace engine {

class SceneObject;

class Appear : public Component {
public:
    double startsAt = 0;
    double seconds = 0.25;
    // Canvas pixels it rises by as it comes in.
    float rise = 40;
    // When it starts to go; negative: it stays.
    double hidesAt = -1;

    // How much of it shows at game time `now`, from 0 to 1; `running` is set
    // while that is still to change.
    float shownAt(double now, bool& running) const {
        if (now < startsAt) {
            running = true;
            return 0;
        }
        float in = seconds > 0 ? static_cast<float>(std::min(1.0, (now - startsAt) / seconds)) : 1;
        if (hidesAt >= 0 && now >= hidesAt) {
            const float out = seconds > 0 ? static_cast<float>(std::min(1.0, (now - hidesAt) / seconds)) : 1;
            in = std::min(in, 1 - out);
        }
        if (in < 1 && in > 0) running = true;
        if (hidesAt >= 0 && now < hidesAt + seconds) running = true;
        return in;
    }
    // Whether it takes presses now: come in, and not gone.
    bool takesPresses(double now) const { return now >= startsAt && (hidesAt < 0 || now < hidesAt); }

    std::unique_ptr<Component> clone() const override { return std::make_unique<Appear>(*this); }
};

// The nearest Appear of the object or its ancestors, or none.
const Appear* appearOf(const SceneObject& object);

}  // namespace engine
