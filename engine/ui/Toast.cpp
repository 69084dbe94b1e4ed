/*
 * Shows a timed note as a rounded box with a text child, first destroying any note already up. The
 * timer is a component of the box and destroys that same object, so an earlier note's timer can't
 * take away a later one.
 */
#include "engine/ui/Toast.h"

#include "engine/Engine.h"
#include "engine/scene/Behaviour.h"
#include "engine/ui/Ui.h"

namespace engine {

namespace {

constexpr int kToastLayer = 200;  // over the screens and their cards

class ToastTimer : public Behaviour {
public:
    explicit ToastTimer(double seconds) : seconds_(seconds) {}
    void start() override { startRoutine(expire()); }

private:
    Routine expire() {
        co_await waitSeconds(seconds_);
        scene().destroy(object());
    }
    double seconds_;
};

}  // namespace

void showToast(Engine& engine, const std::string& text, double seconds) {
    Scene* scene = engine.scene();
    if (!scene) return;
    if (SceneObject* old = scene->find(kToastObjectName)) scene->destroy(*old);

    const Rect box{140, 1730, Screen::kReferenceWidth - 280, 110};
    SceneObject& toast = scene->create(kToastObjectName);
    toast.add<UiRect>(box).layer = kToastLayer;
    Image& shade = toast.add<Image>();
    shade.color = {0.08f, 0.09f, 0.11f, 0.92f};
    // Half the height, 55 here, makes both ends full half circles.
    shade.cornerRadius = box.height / 2;

    SceneObject& caption = scene->create("ToastText", &toast);
    // Placed relative to the box, whose origin canvasRect adds, so 0, 0 covers it exactly.
    caption.add<UiRect>(Rect{0, 0, box.width, box.height}).layer = kToastLayer;
    Label& label = caption.add<Label>(text);
    label.fontSize = 44;
    label.color = {1, 1, 1, 1};

    toast.add<ToastTimer>(seconds);
    engine.requestFrame();
}

}  // namespace engine
