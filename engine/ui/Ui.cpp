#include "engine/ui/Ui.h"

#include <algorithm>
#include <cstdint>

#include "engine/Engine.h"
#include "engine/ui/Appear.h"
#include "engine/ui/ScrollView.h"

namespace engine {

Rect UiRect::canvasRect() const {
    Rect r = rect;
    if (SceneObject* parent = object().parent()) {
        if (auto* grid = parent->get<GridLayout>()) {
            if (int n = grid->indexOf(object()); n >= 0) r = grid->cellRect(n);
        }
    }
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

const Appear* appearOf(const SceneObject& object) {
    for (const SceneObject* p = &object; p; p = p->parent()) {
        if (auto* a = p->get<Appear>()) return a;
    }
    return nullptr;
}

namespace {

struct UiHit {
    SceneObject* object = nullptr;
    Button* button = nullptr;
    bool blocks = false;
};

// False when an ancestor that clips its children leaves the point outside.
bool insideClips(const SceneObject& o, Vec2 canvasPoint) {
    for (SceneObject* p = o.parent(); p; p = p->parent()) {
        auto* r = p->get<UiRect>();
        if (r && r->clipChildren && !r->canvasRect().contains(canvasPoint)) return false;
    }
    return true;
}

// The topmost control under the point: highest layer, then latest made. A
// control that has not come in yet (or has gone) is not there.
UiHit topmostAt(Scene& scene, Vec2 canvasPoint, double now, uint64_t madeBy = UINT64_MAX) {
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
        if (!r->canvasRect().contains(canvasPoint) || !insideClips(o, canvasPoint)) continue;
        if (const Appear* a = appearOf(o); a && !a->takesPresses(now)) continue;
        if (o.madeAs() > madeBy) continue;
        if (r->layer >= bestLayer) {
            bestLayer = r->layer;
            best = {&o, b, true};
        }
    }
    return best;
}

std::vector<ScrollView*> scrollViews(Scene& scene, bool activeOnly = true) {
    std::vector<ScrollView*> out;
    for (size_t i = 0; i < scene.objectCount(); ++i) {
        SceneObject& o = scene.objectAt(i);
        if (o.destroyed() || (activeOnly && !o.activeInHierarchy())) continue;
        if (auto* v = o.get<ScrollView>()) out.push_back(v);
    }
    return out;
}

bool viewportContains(const ScrollView& view, Vec2 canvasPoint) {
    SceneObject* v = view.viewport();
    auto* r = v ? v->get<UiRect>() : nullptr;
    return r && r->canvasRect().contains(canvasPoint) && insideClips(*v, canvasPoint);
}

// The scroll view a press at the point belongs to: the nearest one around the
// control that was hit, or, on bare ground, the topmost one under the point.
ScrollView* scrollViewForPress(Scene& scene, const UiHit& hit, Vec2 canvasPoint) {
    if (hit.object) {
        for (SceneObject* o = hit.object; o; o = o->parent()) {
            if (auto* v = o->get<ScrollView>(); v && viewportContains(*v, canvasPoint)) return v;
        }
        return nullptr;
    }
    ScrollView* best = nullptr;
    int bestLayer = -1000000;
    for (ScrollView* v : scrollViews(scene)) {
        if (!viewportContains(*v, canvasPoint)) continue;
        auto* r = v->viewport()->get<UiRect>();
        if (r->layer >= bestLayer) {
            bestLayer = r->layer;
            best = v;
        }
    }
    return best;
}

void releaseButtons(Scene& scene) {
    for (SceneObject* o : scene.objects()) {
        if (auto* b = o->get<Button>(); b && b->pressed) {
            b->pressed = false;
            scene.markChanged();
        }
    }
}

}  // namespace

void processUiPointer(Engine& engine) {
    Scene* scene = engine.scene();
    if (!scene) return;
    Input& in = engine.input();
    Vec2 canvas = engine.screen().screenToCanvas(in.pointerPosition());
    float dt = engine.time().deltaTime;

    // A press that turns into a drag scrolls its view and clicks nothing.
    if (in.pointerHeld() || in.pointerWentUp()) {
        for (ScrollView* v : scrollViews(*scene)) {
            if (!v->tracking()) continue;
            if (v->pointerMoved(canvas, dt)) releaseButtons(*scene);
        }
    }

    // The pressed button is remembered on the button itself.
    if (in.pointerWentDown()) {
        UiHit hit = topmostAt(*scene, canvas, engine.time().time);
        ScrollView* view = scrollViewForPress(*scene, hit, canvas);
        if (view) view->pointerPressed(canvas);
        if (hit.object || view) {
            if (hit.button && hit.button->interactable) {
                hit.button->pressed = true;
                hit.button->pressedAmong = scene->objectsMade();
            }
            in.consumePress();
            scene->markChanged();
        }
    } else if (in.pointerWentUp()) {
        bool tracked = false;
        // Hidden views too: a page switched off under the finger still lets go.
        for (ScrollView* v : scrollViews(*scene, false)) {
            if (!v->tracking()) continue;
            tracked = true;
            v->pointerReleased();
        }
        Button* pressed = nullptr;
        for (SceneObject* o : scene->objects()) {
            if (auto* b = o->get<Button>(); b && b->pressed) {
                b->pressed = false;
                pressed = b;
                scene->markChanged();
            }
        }
        if (pressed || tracked) in.consumeRelease();
        if (pressed) {
            UiHit hit = topmostAt(*scene, canvas, engine.time().time, pressed->pressedAmong);
            if (hit.button == pressed && pressed->interactable && pressed->object().activeInHierarchy()) {
                pressed->click();
            }
        }
    }

    // The mouse wheel scrolls the list under the pointer, and no other.
    if (Vec2 wheel = in.wheel(); wheel.y != 0 && engine.scene() == scene) {
        if (ScrollView* view = scrollViewForPress(*scene, UiHit{}, canvas)) {
            view->wheelTurned(wheel.y);
            in.consumeWheel();
        }
    }

    // After the clicks, which may have changed what a view holds.
    if (engine.scene() == scene) {
        for (ScrollView* v : scrollViews(*scene)) {
            v->advance(dt);
            // A glide moves with time alone: keep the frames coming.
            if (v->gliding()) engine.requestFrame();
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
