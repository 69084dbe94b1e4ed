#include "engine/ui/KeyboardFocus.h"

#include <algorithm>
#include <cmath>

#include "engine/Engine.h"
#include "engine/ui/Appear.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/Ui.h"

namespace engine {

namespace {

Vec2 centreOf(const Rect& r) { return {r.x + r.width / 2, r.y + r.height / 2}; }

// The layer of a modal control up now: an image over the whole canvas that
// takes presses (an advertisement card's shade). Lower ones are out of reach.
std::optional<int> modalLayer(Scene& scene) {
    std::optional<int> layer;
    for (size_t i = 0; i < scene.objectCount(); ++i) {
        SceneObject& o = scene.objectAt(i);
        if (o.destroyed() || !o.activeInHierarchy()) continue;
        auto* image = o.get<Image>();
        auto* r = o.get<UiRect>();
        if (!image || !r || !image->blocksPointer) continue;
        const Rect c = r->canvasRect();
        if (c.x > 0 || c.y > 0 || c.x + c.width < Screen::kReferenceWidth || c.y + c.height < Screen::kReferenceHeight) continue;
        layer = std::max(layer.value_or(r->layer), r->layer);
    }
    return layer;
}

// False when a clipping ancestor that is no scroll view leaves the button out of sight.
bool inSight(const SceneObject& o, const Rect& rect) {
    for (SceneObject* p = o.parent(); p; p = p->parent()) {
        auto* r = p->get<UiRect>();
        if (!r || !r->clipChildren) continue;
        bool scrolls = false;
        for (SceneObject* q = p; q && !scrolls; q = q->parent()) scrolls = q->get<ScrollView>() != nullptr;
        if (scrolls) continue;
        const Rect c = r->canvasRect();
        if (rect.x + rect.width <= c.x || c.x + c.width <= rect.x || rect.y + rect.height <= c.y || c.y + c.height <= rect.y) {
            return false;
        }
    }
    return true;
}

Rect rectOf(const Button& b) { return b.object().get<UiRect>()->canvasRect(); }

// The scroll view a button's content scrolls in, if any: the view brought to
// show the whole button.
void scrollIntoView(SceneObject& button) {
    for (SceneObject* p = button.parent(); p; p = p->parent()) {
        auto* view = p->get<ScrollView>();
        if (!view || !view->viewport()) continue;
        auto* port = view->viewport()->get<UiRect>();
        if (!port || view->scrollRange() <= 0) return;
        const Rect v = port->canvasRect();
        const Rect b = button.get<UiRect>()->canvasRect();
        float scrolled = view->scrolled();
        if (b.y < v.y) scrolled -= v.y - b.y;
        else if (b.y + b.height > v.y + v.height) scrolled += b.y + b.height - (v.y + v.height);
        else return;
        const float range = view->scrollRange();
        view->setNormalizedPosition({view->normalizedPosition().x, 1 - std::clamp(scrolled, 0.0f, range) / range});
        button.scene().markChanged();
        return;
    }
}

// The nearest button from `from` in a direction (dx, dy of -1, 0, 1): ahead
// of it that way, near along the way and, twice as much, in line with it.
Button* nearestToward(const std::vector<Button*>& buttons, Button* from, int dx, int dy) {
    const Rect f = rectOf(*from);
    const Vec2 c = centreOf(f);
    // Ahead means beyond the button's own edge that way, not just a little lower in its row.
    const float least = std::max(1.0f, (dx != 0 ? f.width : f.height) / 2);
    Button* best = nullptr;
    float bestScore = 0;
    for (Button* b : buttons) {
        if (b == from) continue;
        const Rect r = rectOf(*b);
        const Vec2 d = centreOf(r);
        const float along = dx != 0 ? (d.x - c.x) * static_cast<float>(dx) : (d.y - c.y) * static_cast<float>(dy);
        if (along < least) continue;
        // Across: the gap between the two buttons' spans (none when one lies
        // beside the other), then, as a tie-break, between their middles.
        const float gap = dx != 0 ? std::max({0.0f, r.y - (f.y + f.height), f.y - (r.y + r.height)})
                                  : std::max({0.0f, r.x - (f.x + f.width), f.x - (r.x + r.width)});
        const float middles = dx != 0 ? std::fabs(d.y - c.y) : std::fabs(d.x - c.x);
        const float score = along + 2 * gap + 0.01f * middles;
        if (!best || score < bestScore) {
            best = b;
            bestScore = score;
        }
    }
    return best;
}

}  // namespace

SceneObject* KeyboardFocus::focusedObject(Engine& engine) const {
    Scene* scene = engine.scene();
    if (!scene || focusedAs_ == 0) return nullptr;
    for (size_t i = 0; i < scene->objectCount(); ++i) {
        SceneObject& o = scene->objectAt(i);
        if (o.madeAs() == focusedAs_) return o.destroyed() ? nullptr : &o;
    }
    return nullptr;
}

Button* KeyboardFocus::focused(Engine& engine) const {
    SceneObject* o = focusedObject(engine);
    return o ? o->get<Button>() : nullptr;
}

void KeyboardFocus::focus(SceneObject* buttonObject) {
    focusedAs_ = buttonObject ? buttonObject->madeAs() : 0;
    if (buttonObject) buttonObject->scene().markChanged();
}

std::vector<Button*> keyboardButtons(Engine& engine) {
    std::vector<Button*> out;
    Scene* scene = engine.scene();
    if (!scene) return out;
    const std::optional<int> modal = modalLayer(*scene);
    const double now = engine.time().time;
    for (size_t i = 0; i < scene->objectCount(); ++i) {
        SceneObject& o = scene->objectAt(i);
        if (o.destroyed() || !o.activeInHierarchy()) continue;
        auto* b = o.get<Button>();
        auto* r = o.get<UiRect>();
        if (!b || !r || !b->interactable) continue;
        if (modal && r->layer < *modal) continue;
        if (const Appear* a = appearOf(o); a && !a->takesPresses(now)) continue;
        const Rect rect = r->canvasRect();
        if (rect.width <= 0 || rect.height <= 0 || !inSight(o, rect)) continue;
        out.push_back(b);
    }
    // Rows top to bottom (buttons whose middles lie within half the smaller
    // one's height are one row), each row in reading order.
    const bool rtl = engine.keyboardFocus().rightToLeft;
    std::stable_sort(out.begin(), out.end(), [rtl](Button* a, Button* b) {
        const Rect ra = rectOf(*a), rb = rectOf(*b);
        const Vec2 ca = centreOf(ra), cb = centreOf(rb);
        if (std::fabs(ca.y - cb.y) >= std::min(ra.height, rb.height) / 2) return ca.y < cb.y;
        return rtl ? ca.x > cb.x : ca.x < cb.x;
    });
    return out;
}

void processUiKeys(Engine& engine) {
    Input& input = engine.input();
    KeyboardFocus& focus = engine.keyboardFocus();
    if (input.pointerWentDown()) focus.clear();
    if (!input.anyKeyPressed() || !engine.scene()) return;
    const std::vector<Button*> buttons = keyboardButtons(engine);
    Button* current = focus.focused(engine);
    if (current && std::find(buttons.begin(), buttons.end(), current) == buttons.end()) current = nullptr;
    auto moveTo = [&](Button* b) {
        if (!b) return;
        focus.focus(&b->object());
        scrollIntoView(b->object());
        current = b;
    };
    auto step = [&](int by) {
        if (buttons.empty()) return;
        const auto n = static_cast<int>(buttons.size());
        if (!current) {
            moveTo(buttons[by > 0 ? 0 : static_cast<size_t>(n - 1)]);
            return;
        }
        const auto at = static_cast<int>(std::find(buttons.begin(), buttons.end(), current) - buttons.begin());
        moveTo(buttons[static_cast<size_t>(((at + by) % n + n) % n)]);
    };
    for (int i = input.keyPresses("Tab"); i > 0; --i) step(1);
    for (int i = input.keyPresses("Shift+Tab"); i > 0; --i) step(-1);
    struct Arrow {
        const char* name;
        int dx, dy;
    };
    for (const Arrow& a : {Arrow{"ArrowLeft", -1, 0}, Arrow{"ArrowRight", 1, 0}, Arrow{"ArrowUp", 0, -1}, Arrow{"ArrowDown", 0, 1}}) {
        for (int i = input.keyPresses(a.name); i > 0; --i) {
            if (!current) {
                step(1);
            } else {
                moveTo(nearestToward(buttons, current, a.dx, a.dy));
            }
        }
    }
    if (current && (input.keyPressed("Enter") || input.keyPressed("Space"))) {
        if (!input.takeKeyPress("Enter")) input.takeKeyPress("Space");
        current->click();
    }
}

}  // namespace engine
