#include "game/screens/Confetti.h"

#include <cmath>

#include "engine/Engine.h"
#include "engine/core/Screen.h"

namespace game::screens {

namespace {

// The same burst every time: a spread from a fixed sequence, not the
// device's random numbers (which choose the hints).
float spread(size_t i, unsigned salt) {
    unsigned v = static_cast<unsigned>(i) * 2654435761u + salt * 40503u;
    v ^= v >> 13;
    v *= 0x5bd1e995u;
    v ^= v >> 15;
    return static_cast<float>(v % 10000u) / 10000.0f;
}

constexpr float kGravity = 2600;  // canvas pixels a second, a second

}  // namespace

void Confetti::start() {
    flakes_.clear();
    const float width = engine::Screen::kReferenceWidth;
    for (engine::SceneObject* child : object().children()) {
        auto* rect = child->get<engine::UiRect>();
        if (!rect) continue;
        const size_t i = flakes_.size();
        Flake f;
        f.rect = rect;
        // From the bottom half of the board, up and out.
        f.from = {width * (0.15f + 0.7f * spread(i, 1)), 900 + 300 * spread(i, 2)};
        f.speed = {(spread(i, 3) - 0.5f) * 900, -(1500 + 900 * spread(i, 4))};
        flakes_.push_back(f);
    }
    if (!bursting()) object().setActive(false);
}

void Confetti::burst() {
    startedAt_ = engine().time().time;
    object().setActive(true);
    place(0);
}

void Confetti::update() {
    if (!bursting()) return;
    const double t = engine().time().time - startedAt_;
    if (t >= kSeconds) {
        object().setActive(false);
        return;
    }
    place(t);
    engine().requestFrame();
}

void Confetti::place(double t) {
    const float s = static_cast<float>(t);
    for (Flake& f : flakes_) {
        f.rect->rect.x = f.from.x + f.speed.x * s;
        f.rect->rect.y = f.from.y + f.speed.y * s + kGravity * s * s / 2;
    }
    scene().markChanged();
}

}  // namespace game::screens
