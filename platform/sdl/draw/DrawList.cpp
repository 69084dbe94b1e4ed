/*
 * Turns the scene into a flat list of items in screen pixels, ordered back to front.
 * buildDrawList() lays down the backdrop, the interface layers below 0, the world, the ordinary
 * interface, the world objects held above it, and last the modal layers. Every step appends to the
 * same list, and its `animating` flag is handed down by reference, raised by whatever is still
 * moving and not lowered again. unchangedEnds() and countDraws() work on finished lists and do not
 * touch the engine.
 */
#include "platform/sdl/draw/DrawList.h"

#include <algorithm>
#include <cmath>

#include "engine/render/Camera.h"
#include "engine/render/DrawBounce.h"
#include "engine/render/Renderer.h"
#include "engine/ui/Appear.h"

namespace platform::sdl {

using engine::Color;
using engine::Rect;

namespace {


// White on dark or see-through faces, the ground colour on light ones.
Color contrastOn(Color face) {
    // Green weighs most: pure green gives 0.7152 and gets the dark colour, pure red gives 0.2126
    // and gets white.
    float luminance = 0.2126f * face.r + 0.7152f * face.g + 0.0722f * face.b;
    if (face.a < 0.5f || luminance < 0.6f) return {1, 1, 1, 1};
    return {0.13f, 0.16f, 0.19f, 1};
}

// Rectangles that do not meet give a size of zero, never a negative one: 0..10 and 20..30 yield a
// width of 0. Callers test for that to drop what is wholly clipped.
Rect intersect(Rect a, Rect b) {
    float x0 = std::max(a.x, b.x);
    float y0 = std::max(a.y, b.y);
    float x1 = std::min(a.x + a.width, b.x + b.width);
    float y1 = std::min(a.y + a.height, b.y + b.height);
    return {x0, y0, std::max(0.0f, x1 - x0), std::max(0.0f, y1 - y0)};
}

Rect canvasToScreen(const engine::Screen& screen, Rect r) {
    engine::Vec2 a = screen.canvasToScreen({r.x, r.y});
    engine::Vec2 b = screen.canvasToScreen({r.x + r.width, r.y + r.height});
    return {a.x, a.y, b.x - a.x, b.y - a.y};
}

// The position moves towards the centre by the same factor as the size: a rectangle from 0 to 100
// scaled by 0.9 about 50 runs from 5 to 95.
Rect scaledAbout(Rect r, engine::Vec2 centre, float s) {
    return {centre.x + (r.x - centre.x) * s, centre.y + (r.y - centre.y) * s, r.width * s, r.height * s};
}

engine::Vec2 centreOf(Rect r) { return {r.x + r.width / 2, r.y + r.height / 2}; }

// Whole pixels keep neighbouring tiles from blurring into each other.
Rect snapped(Rect r) {
    // Rounds the edges, not the size, so that neighbours share one: a tile from 0.4 to 10.7 ends
    // at 11, where the next one starts. Rounding its width of 10.3 by itself would leave a gap of
    // a pixel.
    float x0 = std::round(r.x);
    float y0 = std::round(r.y);
    return {x0, y0, std::round(r.x + r.width) - x0, std::round(r.y + r.height) - y0};
}

// The bounce of an object's drawing: its own, else its parent's (a piece's
// start unit carries it for its further units), and the world point it
// grows about, when it names one.
struct Bounce {
    float scale = 1;
    // Empty means that the drawing grows about the centre of its own rectangle.
    std::optional<engine::Vec3> pivot;
};
// The nearest object up the chain that has a DrawBounce decides alone; bounces further up are not
// multiplied in.
Bounce bounceOf(const engine::SceneObject& o, double now, bool& animating) {
    for (const engine::SceneObject* p = &o; p; p = p->parent()) {
        if (auto* b = p->get<engine::DrawBounce>()) {
            Bounce out{b->scaleAt(now, animating), std::nullopt};
            // The offset counts from the object that carries the bounce, which may be a parent of
            // `o`, so that all units of a piece grow about one point.
            if (b->hasPivot) out.pivot = p->position() + b->pivot;
            return out;
        }
    }
    return {};
}

// World objects in drawing order, split into those under the interface and
// those drawn over it (a held piece).
void addWorld(engine::Engine& engine, std::vector<DrawItem>& out, std::vector<DrawItem>& overInterface,
              bool& animating) {
    engine::Camera* camera = engine.mainCamera();
    engine::Scene* scene = engine.scene();
    if (!camera || !scene) return;
    // The sort moves these small keys; the items stay where they are made.
    struct Entry {
        float z;
        int order;
        size_t index;
        size_t item;
    };
    // Kept from frame to frame: a frame's lists then allocate nothing (fresh
    // memory every frame costs its page faults again).
    static thread_local std::vector<Entry> entries;
    static thread_local std::vector<DrawItem> made;
    // clear() keeps the capacity, which is what lets later frames do without allocating. It also
    // removes the moved-from items the last frame left in `made`.
    entries.clear();
    made.clear();
    entries.reserve(scene->objectCount());
    made.reserve(scene->objectCount());
    const engine::Screen& screen = engine.screen();
    for (size_t i = 0; i < scene->objectCount(); ++i) {
        engine::SceneObject& o = scene->objectAt(i);
        if (o.destroyed() || !o.activeInHierarchy()) continue;
        auto* r = o.get<engine::Renderer>();
        if (!r || !r->visible) continue;
        const engine::Material& m = r->sharedMaterial();
        if (!m.look) continue;
        engine::Bounds b = r->bounds();
        // Two opposite corners of the bounds, both at the centre's depth. The min and fabs below
        // give a proper rectangle whichever way the world's axes run on the screen.
        engine::Vec2 a = screen.canvasToScreen(camera->worldToCanvas({b.min().x, b.max().y, b.center.z}));
        engine::Vec2 c = screen.canvasToScreen(camera->worldToCanvas({b.max().x, b.min().y, b.center.z}));
        Rect rect{std::min(a.x, c.x), std::min(a.y, c.y), std::fabs(c.x - a.x), std::fabs(c.y - a.y)};
        // Tested before bounceOf(), so that an object too small to be drawn does not raise
        // `animating`. The size meant is the one without the bounce.
        if (rect.width < 0.5f || rect.height < 0.5f) continue;
        const Bounce bounce = bounceOf(o, engine.time().time, animating);
        if (bounce.scale != 1) {
            engine::Vec2 about = centreOf(rect);
            if (bounce.pivot) about = screen.canvasToScreen(camera->worldToCanvas(*bounce.pivot));
            rect = scaledAbout(rect, about, bounce.scale);
        }
        const engine::Look& look = *m.look;
        DrawItem item;
        item.color = m.hasColor("_Color") ? m.color("_Color") : Color{1, 1, 1, 1};
        if (look.hasGround) {
            // The ground with a trace of the object's own colour.
            const Color g = look.ground;
            const Color c = item.color;
            const float t = look.groundTint;
            // With ground 0.8, own colour 0.4 and a tint of 0.25 a channel becomes 0.7. The alpha
            // is the ground's alone.
            item.color = {g.r + (c.r - g.r) * t, g.g + (c.g - g.g) * t, g.b + (c.b - g.b) * t, g.a};
        }
        item.name = look.name;
        item.rect = snapped(rect);
        if (look.kind == engine::Look::Kind::Tile) {
            item.kind = DrawItem::Kind::Tile;
            // Only a pointer to the material's look is kept, so that look has to live as long as
            // the list is in use.
            item.look = &look;
            item.joins = r->joins;
        } else {
            item.kind = DrawItem::Kind::Panel;
            // panelRadius is a share of the shorter side: 0.25 on a panel of 40 by 100 gives 10
            // pixels.
            item.radius = std::round(std::min(rect.width, rect.height) * look.panelRadius);
            item.shadow = look.panelShadow;
        }
        // made.size() is the place the item is about to take, so the key has to be added before
        // the item.
        entries.push_back({b.center.z, r->drawOrder, i, made.size()});
        made.push_back(std::move(item));
    }
    std::stable_sort(entries.begin(), entries.end(), [](const Entry& x, const Entry& y) {
        // The scene's draw order first (board, cells, pieces, the held piece),
        // then depth: pieces on the board lie at the board's own depth, behind
        // the cells, yet must be seen over them.
        if (x.order != y.order) return x.order < y.order;
        if (x.z != y.z) return x.z > y.z;  // farther first: nearer means smaller z
        // Objects equal in order and depth keep their order in the scene, so they do not swap from
        // one frame to the next.
        return x.index < y.index;
    });
    out.reserve(out.size() + entries.size());
    // Each item is moved out exactly once, in sorted order, and the draw order alone decides which
    // of the two lists gets it.
    for (const Entry& e : entries) {
        (e.order >= engine::Renderer::kAboveInterface ? overInterface : out).push_back(std::move(made[e.item]));
    }
}

// Sort key of an interface object; `index` is its place in the scene and settles ties within a
// layer.
struct UiEntry {
    int layer;
    size_t index;
    engine::SceneObject* object;
};

// The pulse of an animator still playing "IncreaseHintTrigger", as a scale.
float pulseOf(const engine::Animator& a, double now, bool& animating) {
    // A scale of exactly 1 stands for no pulse, and addUiObject() compares against it. A negative
    // trigger time counts as not triggered.
    if (a.lastTrigger() != "IncreaseHintTrigger" || a.triggeredAt() < 0) return 1;
    double t = now - a.triggeredAt();
    if (t < 0 || t >= kPulseSeconds) return 1;
    animating = true;
    // Half a sine wave: 1 at the trigger, 1.28 halfway through, and back towards 1 at
    // kPulseSeconds. `animating` is raised even at the first moment, when the scale is still 1, or
    // the pulse might not get its next frame.
    return 1 + 0.28f * static_cast<float>(std::sin(3.14159265 * t / kPulseSeconds));
}

// Appends the image first and the text after it, so the text lies on top. `o` must have a UiRect,
// since `ui` is used unchecked; buildDrawList() passes only such objects.
void addUiObject(engine::Engine& engine, engine::SceneObject& o, std::vector<DrawItem>& out, bool& animating) {
    const engine::Screen& screen = engine.screen();
    auto* ui = o.get<engine::UiRect>();
    auto* image = o.get<engine::Image>();
    auto* label = o.get<engine::Label>();
    if (!image && !label) return;

    Rect rect = canvasToScreen(screen, ui->canvasRect());
    // A control that comes in (or goes): faint and lower as it does, not
    // there before or after.
    float shown = 1;
    if (const engine::Appear* a = engine::appearOf(o)) {
        shown = a->shownAt(engine.time().time, animating);
        if (shown <= 0) return;
        // The rise is in canvas units and shrinks as the control appears: a rise of 20, a quarter
        // shown, at a canvas scale of 2 puts it 30 pixels lower.
        rect.y += a->rise * (1 - shown) * screen.canvasScale();
    }
    std::optional<Rect> clip;
    float scale = 1;
    bool pressedHere = false;
    // Walks from the object to the root and gathers both the clip and the scaling on the way.
    for (engine::SceneObject* p = &o; p; p = p->parent()) {
        // An object's clipChildren bounds what is below it, not itself. Nested clips narrow each
        // other.
        if (p != &o) {
            if (auto* pr = p->get<engine::UiRect>(); pr && pr->clipChildren) {
                Rect c = canvasToScreen(screen, pr->canvasRect());
                clip = clip ? intersect(*clip, c) : c;
            }
        }
        // A pressed button and a pulsing animator take their whole subtree along.
        auto* pr = p->get<engine::UiRect>();
        if (auto* b = p->get<engine::Button>(); b && b->pressed && b->interactable && pr) {
            Rect around = canvasToScreen(screen, pr->canvasRect());
            // Scaled about the centre of the button, not of this part, so that an icon or label
            // off to one side moves inward together with the face.
            rect = scaledAbout(rect, centreOf(around), kPressedScale);
            scale *= kPressedScale;
            // Only the button's own image darkens and loses its shadow; the objects below it
            // merely shrink.
            if (p == &o) pressedHere = true;
        }
        if (auto* a = p->get<engine::Animator>(); a && pr) {
            float s = pulseOf(*a, engine.time().time, animating);
            if (s != 1) {
                Rect around = canvasToScreen(screen, pr->canvasRect());
                rect = scaledAbout(rect, centreOf(around), s);
                // Presses and pulses along the chain multiply. The rectangle already includes
                // them; the product is kept for the text, which needs it separately.
                scale *= s;
            }
        }
    }
    // No clip means unbounded, whereas an empty one hides the object entirely.
    if (clip && (clip->width <= 0 || clip->height <= 0)) return;
    const float px = screen.canvasScale();
    if (image) {
        DrawItem item;
        item.rect = rect;
        item.clip = clip;
        item.color = image->color;
        item.color.a *= shown;
        if (pressedHere) item.color = {image->color.r * 0.82f, image->color.g * 0.82f, image->color.b * 0.82f, image->color.a};
        const engine::IconRef icon = engine::findIcon(engine.service<engine::LookBook>(), image->picture);
        if (icon.shape && image->cornerRadius > 0) {
            // A picture on a rounded image is the face of a button: the
            // rounded image in its colour, the icon on it in a colour that
            // stands out.
            item.kind = DrawItem::Kind::Panel;
            // Capped at half of each side so that opposite corners cannot overlap: a radius of 30
            // on a face of 40 by 100 becomes 20.
            item.radius = std::round(std::min({image->cornerRadius * px, rect.width / 2, rect.height / 2}));
            item.rect = snapped(rect);
            // Only an opaque face casts a shadow, and a pressed one lies flat.
            item.shadow = image->color.a >= 0.99f && !pressedHere;
            if (item.color.a > 0.001f) out.push_back(item);
            DrawItem glyph;
            glyph.kind = DrawItem::Kind::Icon;
            glyph.icon = icon;
            glyph.name = image->picture;
            glyph.clip = clip;
            // A centred square of 58% of the shorter side: on a face of 100 by 50 the icon is 29
            // pixels wide.
            float side = std::min(rect.width, rect.height) * 0.58f;
            glyph.rect = snapped({rect.x + (rect.width - side) / 2, rect.y + (rect.height - side) / 2, side, side});
            // Chosen from the image's plain colour, not the darkened or faded one, so the icon
            // does not switch between light and dark during a press or while it appears.
            glyph.color = contrastOn(image->color);
            glyph.color.a *= shown;
            out.push_back(std::move(glyph));
            // The zero alpha makes the push at the end of this block skip the face, which would
            // otherwise cover its own icon.
            item.color.a = 0;  // already drawn
        } else if (icon.shape) {
            item.kind = DrawItem::Kind::Icon;
            item.icon = icon;
            item.name = image->picture;
            item.rect = snapped(rect);
        } else {
            item.kind = DrawItem::Kind::Panel;
            item.name = image->picture;
            item.radius = std::round(std::min({image->cornerRadius * px, rect.width / 2, rect.height / 2}));
            // Square panels keep their fractional edges; only rounded ones are put on whole
            // pixels.
            item.rect = item.radius > 0 ? snapped(rect) : rect;
            item.shadow = image->cornerRadius > 0 && image->color.a >= 0.99f && !pressedHere;
        }
        if (item.color.a > 0.001f) out.push_back(std::move(item));
    }
    if (label && !label->text().empty()) {
        DrawItem item;
        item.kind = DrawItem::Kind::Text;
        // Text is laid out at its unscaled size and drawn scaled, so a pulse
        // or a press does not make new text every frame.
        item.rect = scale != 1 ? scaledAbout(rect, centreOf(rect), 1 / scale) : rect;
        // The rectangle was divided by this factor and drawing multiplies it back: at 1.28 a box
        // 128 pixels wide is stored as 100.
        item.scale = scale;
        item.clip = clip;
        item.color = label->color;
        item.color.a *= shown;
        item.text = label->text();
        // Follows the canvas scale only, not `scale`, so the size stays the same throughout a
        // pulse or press.
        item.fontPixels = std::round(label->fontSize * px);
        item.minFontPixels = std::round(label->minFontSize * px);
        item.maxLines = label->maxLines;
        item.align = label->align;
        item.bold = label->bold;
        out.push_back(std::move(item));
    }
}

// The focus ring, when the keyboard has brought one up; `modal` tells whether
// it marks a modal control.
std::optional<DrawItem> focusRing(engine::Engine& engine, bool& modal) {
    const engine::Screen& screen = engine.screen();
    const float px = screen.canvasScale();
    const engine::KeyboardFocus& focus = engine.keyboardFocus();
    Rect around;
    float radius = 0;
    std::optional<Rect> clip;
    // A focused object takes precedence over a requested ring. If it is inactive or has no UiRect
    // there is no ring at all, rather than the requested one.
    if (engine::SceneObject* o = focus.focusedObject(engine)) {
        auto* r = o->get<engine::UiRect>();
        if (!r || !o->activeInHierarchy()) return std::nullopt;
        around = r->canvasRect();
        if (auto* image = o->get<engine::Image>()) radius = image->cornerRadius;
        // Set only for a focused object; a requested ring leaves the caller's value as it was.
        modal = r->layer >= kModalLayer;
        // Starts at the parent, since a control's own clipChildren does not bound the ring around
        // it.
        for (engine::SceneObject* p = o->parent(); p; p = p->parent()) {
            if (auto* pr = p->get<engine::UiRect>(); pr && pr->clipChildren) {
                Rect c = canvasToScreen(screen, pr->canvasRect());
                clip = clip ? intersect(*clip, c) : c;
            }
        }
    } else if (const auto& ring = focus.requestedRing()) {
        around = ring->canvasRect;
        radius = ring->cornerRadius;
    } else {
        return std::nullopt;
    }
    const float g = kFocusRingGap;
    // Widened on both sides while still in canvas units, so the gap scales with the canvas: with a
    // gap of 3 a control 100 wide gets a ring 106 wide.
    around = {around.x - g, around.y - g, around.width + 2 * g, around.height + 2 * g};
    DrawItem item;
    item.kind = DrawItem::Kind::Ring;
    item.rect = snapped(canvasToScreen(screen, around));
    // The gap is added to the corner radius too, which keeps the ring at an even distance around
    // the corners.
    item.radius = std::round(std::min({(radius + g) * px, item.rect.width / 2, item.rect.height / 2}));
    // At least two pixels, so that the ring stays visible on a small canvas.
    item.ringWidth = std::max(2.0f, std::round(kFocusRingWidth * px));
    const engine::LookBook fallback;
    const engine::LookBook* book = engine.service<engine::LookBook>();
    item.color = (book ? book : &fallback)->focusRing;
    item.clip = clip;
    item.name = "focusRing";
    if (clip && (clip->width <= 0 || clip->height <= 0)) return std::nullopt;
    return item;
}

}  // namespace

// Counts the equal items at the start and at the end, so that only the middle differs: A B C D
// against A X C D gives a head of 1 and a tail of 2. Identical lists give a full head and a tail
// of 0.
UnchangedEnds unchangedEnds(const DrawList& now, const DrawList& before) {
    const std::vector<DrawItem>& a = now.items;
    const std::vector<DrawItem>& b = before.items;
    UnchangedEnds same;
    same.head = static_cast<size_t>(std::mismatch(a.begin(), a.end(), b.begin(), b.end()).first - a.begin());
    // The tail may use only what the head left over in the shorter list, so the two never count an
    // item twice. For A A A against A A the head is 2 and the tail 0; unbounded, the tail would be
    // 2 as well. The limit also keeps the reverse comparison inside both lists.
    const size_t room = std::min(a.size(), b.size()) - same.head;
    same.tail = static_cast<size_t>(std::mismatch(a.rbegin(), a.rbegin() + static_cast<std::ptrdiff_t>(room), b.rbegin()).first -
                                    a.rbegin());
    return same;
}

// Works out the number of draws from the items' kinds and shapes; nothing is drawn for it.
DrawCounts countDraws(const DrawList& list) {
    DrawCounts c;
    for (const DrawItem& item : list.items) {
        switch (item.kind) {
        case DrawItem::Kind::Backdrop: ++c.rects; break;
        case DrawItem::Kind::Tile:
        case DrawItem::Kind::Icon: ++c.textures; break;
        case DrawItem::Kind::Text: ++c.texts; break;
        case DrawItem::Kind::Ring:
            c.rects += 4;
            c.textures += 4;
            break;
        case DrawItem::Kind::Panel: {
            // The shadow is a second copy of the panel's shape. A rounded panel with one counts 6
            // rectangles and 8 textures, a square one without just 1 rectangle.
            int copies = item.shadow ? 2 : 1;
            c.rects += (item.radius >= 1 ? 3 : 1) * copies;
            c.textures += (item.radius >= 1 ? 4 : 0) * copies;
            break;
        }
        }
    }
    return c;
}

DrawList buildDrawList(engine::Engine& engine) {
    DrawList list;
    const engine::Screen& screen = engine.screen();
    DrawItem backdrop;
    backdrop.kind = DrawItem::Kind::Backdrop;
    backdrop.rect = screen.canvasViewport();
    const engine::LookBook fallback;
    const engine::LookBook* book = engine.service<engine::LookBook>();
    backdrop.color = (book ? book : &fallback)->pageTop;
    backdrop.color2 = (book ? book : &fallback)->pageBottom;
    list.items.push_back(backdrop);

    engine::Scene* scene = engine.scene();
    // Without a scene the backdrop alone still covers the viewport.
    if (!scene) return list;
    // Reused between frames for its capacity; the object pointers in it are read only during the
    // call that stored them.
    static thread_local std::vector<UiEntry> ui;
    ui.clear();
    for (size_t i = 0; i < scene->objectCount(); ++i) {
        engine::SceneObject& o = scene->objectAt(i);
        if (o.destroyed() || !o.activeInHierarchy()) continue;
        if (auto* r = o.get<engine::UiRect>()) ui.push_back({r->layer, i, &o});
    }
    std::stable_sort(ui.begin(), ui.end(), [](const UiEntry& a, const UiEntry& b) {
        if (a.layer != b.layer) return a.layer < b.layer;
        return a.index < b.index;
    });
    // The list is sorted by layer, so these two positions cut it into three runs: behind the
    // world, ordinary and modal. kModalLayer must not be below 0, or the middle loop would start
    // past its end.
    auto firstFront = std::find_if(ui.begin(), ui.end(), [](const UiEntry& e) { return e.layer >= 0; });
    auto firstModal = std::find_if(ui.begin(), ui.end(), [](const UiEntry& e) { return e.layer >= kModalLayer; });
    std::vector<DrawItem> overInterface;
    for (auto it = ui.begin(); it != firstFront; ++it) addUiObject(engine, *it->object, list.items, list.animating);
    addWorld(engine, list.items, overInterface, list.animating);
    for (auto it = firstFront; it != firstModal; ++it) addUiObject(engine, *it->object, list.items, list.animating);
    // Held pieces come after the ordinary interface but before the modal layers, so a dialog still
    // covers them.
    for (auto& item : overInterface) list.items.push_back(std::move(item));
    bool modalRing = false;
    // Worked out once and placed by `modalRing`: an ordinary ring goes in before the modal layers,
    // which can cover it, and a modal one goes last, over its control.
    const std::optional<DrawItem> ring = focusRing(engine, modalRing);
    if (ring && !modalRing) list.items.push_back(*ring);
    for (auto it = firstModal; it != ui.end(); ++it) addUiObject(engine, *it->object, list.items, list.animating);
    if (ring && modalRing) list.items.push_back(*ring);
    return list;
}

}  // namespace platform::sdl
