#include "engine/ui/Ui.h"

#include <algorithm>

#include "engine/Engine.h"

namespace engine {

Rect UiRect::canvasRect() const {
    Rect r = rect;
    for (SceneObject* p = object().parent(); p; p = p->parent()) {
        if (auto* pr = p->get<UiRect>()) {
            Rect outer = pr->canvasRect();
            r.x += outer.x;
            r.y += outer.y;
            break;
        }
    }
    return r;
}

void Button::click() {
    // A handler may load a scene or add handlers; walk a copy.
    auto handlers = onClick;
    for (auto& h : handlers) h();
}

std::unique_ptr<Component> Button::clone() const {
    auto copy = std::make_unique<Button>();
    copy->interactable = interactable;  // handlers are attached in code, per object
    return copy;
}

void Label::setText(std::string text) {
    if (text == text_) return;
    text_ = std::move(text);
    if (attached()) object().scene().markChanged();
}

void Animator::setTrigger(const std::string& name) {
    lastTrigger_ = name;
    triggeredAt_ = engine().time().time;
    fired_.push_back(name);
    object().scene().markChanged();
}

int Animator::triggerCount(const std::string& name) const {
    return static_cast<int>(std::count(fired_.begin(), fired_.end(), name));
}

namespace {

struct UiHit {
    SceneObject* object = nullptr;
    Button* button = nullptr;
    bool blocks = false;
};

// The topmost control under the point: highest layer, then latest made.
UiHit topmostAt(Scene& scene, Vec2 canvasPoint) {
    UiHit best;
    int bestLayer = -1000000;
    for (size_t i = 0; i < scene.objectCount(); ++i) {
        SceneObject& o = scene.objectAt(i);
        if (o.destroyed() || !o.activeInHierarchy()) continue;
        auto* r = o.get<UiRect>();
        if (!r) continue;
        auto* b = o.get<Button>();
        auto* img = o.get<Image>();
        bool blocks = b != nullptr || (img && img->blocksPointer);
        if (!blocks) continue;
        if (!r->canvasRect().contains(canvasPoint)) continue;
        if (r->layer >= bestLayer) {
            bestLayer = r->layer;
            best = {&o, b, true};
        }
    }
    return best;
}

}  // namespace

void processUiPointer(Engine& engine) {
    Scene* scene = engine.scene();
    if (!scene) return;
    Input& in = engine.input();
    Vec2 canvas = engine.screen().screenToCanvas(in.pointerPosition());

    // The pressed button is remembered on the button itself.
    if (in.pointerWentDown()) {
        UiHit hit = topmostAt(*scene, canvas);
        if (hit.object) {
            if (hit.button && hit.button->interactable) hit.button->pressed = true;
            in.consumePress();
            scene->markChanged();
        }
    } else if (in.pointerWentUp()) {
        Button* pressed = nullptr;
        for (SceneObject* o : scene->objects()) {
            if (auto* b = o->get<Button>(); b && b->pressed) {
                b->pressed = false;
                pressed = b;
                scene->markChanged();
            }
        }
        if (pressed) {
            in.consumeRelease();
            UiHit hit = topmostAt(*scene, canvas);
            if (hit.button == pressed && pressed->interactable && pressed->object().activeInHierarchy()) {
                pressed->click();
            }
        }
    }
}

Button* findButton(Engine& engine, const std::string& objectName) {
    Scene* scene = engine.scene();
    if (!scene) return nullptr;
    for (SceneObject* o : scene->objects()) {
        if (o->name() == objectName && o->activeInHierarchy()) {
            if (auto* b = o->get<Button>()) return b;
        }
    }
    return nullptr;
}

}  // namespace engine
