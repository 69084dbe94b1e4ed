#pragma once
// A burst of coloured squares thrown up over the screen, falling away within
// a moment: the celebration of a finished board size. The squares are the
// object's children (images the scene makes); the object stays hidden until
// burst() and hides itself again when the last square has fallen. Drawing
// only: it takes no presses.

#include <vector>

#include "engine/core/Math.h"
#include "engine/scene/Behaviour.h"
#include "engine/ui/Ui.h"

namespace game::screens {

class Confetti : public engine::Behaviour {
public:
    static constexpr double kSeconds = 1.8;

    void start() override;
    void update() override;

    void burst();
    bool bursting() const { return startedAt_ >= 0; }
    // When the burst is over (game seconds; 0 before one).
    double endsAt() const { return startedAt_ >= 0 ? startedAt_ + kSeconds : 0; }

private:
    struct Flake {
        engine::UiRect* rect = nullptr;
        engine::Vec2 from;
        engine::Vec2 speed;  // canvas pixels a second
    };
    void place(double t);

    std::vector<Flake> flakes_;
    double startedAt_ = -1;
};

}  // namespace game::screens
