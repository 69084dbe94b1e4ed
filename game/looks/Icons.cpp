/*
 * Draws the icons from simple shape parts and files them by name in one LookBook, together with
 * the page and focus ring colours. The first call of lookBook runs addAll, and later calls return
 * the same book. Some drawings are shared with the board: the hint icon is the bulb that marks
 * hinted pieces, and the shapes icon is put together from scaled copies of the piece symbols, so a
 * change in BoardLooks.cpp shows here too.
 */
#include "game/looks/Icons.h"

#include "game/looks/BoardLooks.h"

namespace game::looks {

namespace shape = engine::shape;
using engine::VectorShape;

namespace {

VectorShape of(std::vector<engine::ShapePart> parts) {
    VectorShape s;
    s.parts = std::move(parts);
    return s;
}

// Shared by the on and off icons, so the speaker stays in place when the sound is switched and
// only the marks to its right change.
engine::ShapePart speaker() {
    return shape::polygon({{-0.85f, -0.28f}, {-0.45f, -0.28f}, {-0.02f, -0.72f}, {-0.02f, 0.72f}, {-0.45f, 0.28f},
                           {-0.85f, 0.28f}},
                          0.04f);
}

// The names are the link to the scenes, which ask for pictures by the same strings, such as
// icon_check on a solved level's badge. Rename an icon in both places.
void addAll(engine::LookBook& book) {
    book.pageTop = kPageTop;
    book.pageBottom = kPageBottom;
    book.focusRing = kFocusRing;
    book.addIcon("icon_sound_on", of({speaker(), shape::arc({-0.05f, 0}, 0.42f, 0, 0.75f, 0.08f),
                                      shape::arc({-0.05f, 0}, 0.78f, 0, 0.80f, 0.08f)}));
    book.addIcon("icon_sound_off", of({speaker(), shape::segment({0.30f, -0.32f}, {0.86f, 0.32f}, 0.085f),
                                       shape::segment({0.30f, 0.32f}, {0.86f, -0.32f}, 0.085f)}));
    {
        // The dots and the links use the same three points, so moving one keeps the figure joined.
        const engine::Vec2 a{0.52f, -0.62f}, b{-0.52f, 0}, c{0.52f, 0.62f};
        book.addIcon("icon_share", of({shape::circle(a, 0.26f), shape::circle(b, 0.26f), shape::circle(c, 0.26f),
                                       shape::segment(b, a, 0.075f), shape::segment(b, c, 0.075f)}));
    }
    {
        engine::ShapePart star = shape::star(5, 0.92f, 0.40f, {0, 0.06f});
        star.width = 0.03f;
        book.addIcon("icon_rate", of({star}));
    }
    book.addIcon("icon_hint", bulbShape());
    // The arc's angles are its middle and the reach to either side: -1.5708 is straight up, and
    // 1.5708 each way makes a half circle. It ends at x = -0.36 and 0.36, y = -0.22, where the two
    // straight legs take over. The two cuts form the keyhole.
    book.addIcon("icon_lock",
                 of({shape::box({0, 0.28f}, {0.62f, 0.48f}, 0.14f), shape::arc({0, -0.22f}, 0.36f, -1.5708f, 1.5708f, 0.11f),
                     shape::segment({-0.36f, -0.22f}, {-0.36f, 0}, 0.11f), shape::segment({0.36f, -0.22f}, {0.36f, 0}, 0.11f),
                     shape::cut(shape::circle({0, 0.18f}, 0.13f)), shape::cut(shape::segment({0, 0.18f}, {0, 0.46f}, 0.06f))}));
    book.addIcon("icon_back", of({shape::segment({-0.68f, 0}, {0.74f, 0}, 0.11f),
                                  shape::segment({-0.70f, 0}, {-0.12f, -0.58f}, 0.11f),
                                  shape::segment({-0.70f, 0}, {-0.12f, 0.58f}, 0.11f)}));
    // The arc begins at 0.5 - 2.0 = -1.5 radians, which is about (0.14, -0.45), the middle of the
    // arrowhead's base. A change to the centre, radius or angles must move the arrowhead too.
    book.addIcon("icon_undo", of({shape::arc({0.10f, 0.10f}, 0.55f, 0.5f, 2.0f, 0.11f),
                                  shape::polygon({{-0.30f, -0.45f}, {0.14f, -0.80f}, {0.14f, -0.10f}}, 0.02f)}));
    // Here the arc begins at 2.356 - 2.45 = -0.094 radians, about (0.60, -0.06), and the arrowhead
    // sits on that end.
    book.addIcon("icon_reset", of({shape::arc({0, 0}, 0.60f, 2.356f, 2.45f, 0.11f),
                                   shape::polygon({{0.59f, -0.50f}, {0.92f, -0.02f}, {0.26f, -0.02f}}, 0.02f)}));
    // Pieces going back down into the tray, an open box.
    book.addIcon("icon_tray", of({shape::box({-0.42f, -0.62f}, {0.17f, 0.17f}, 0.04f),
                                  shape::box({0, -0.62f}, {0.17f, 0.17f}, 0.04f),
                                  shape::box({0.42f, -0.62f}, {0.17f, 0.17f}, 0.04f),
                                  shape::segment({0, -0.30f}, {0, 0.22f}, 0.09f),
                                  shape::polygon({{-0.26f, 0.08f}, {0.26f, 0.08f}, {0, 0.40f}}, 0.02f),
                                  shape::segment({-0.80f, 0.36f}, {-0.80f, 0.80f}, 0.08f),
                                  shape::segment({-0.80f, 0.80f}, {0.80f, 0.80f}, 0.08f),
                                  shape::segment({0.80f, 0.80f}, {0.80f, 0.36f}, 0.08f)}));
    book.addIcon("icon_check", of({shape::segment({-0.62f, 0.02f}, {-0.18f, 0.46f}, 0.13f),
                                   shape::segment({-0.18f, 0.46f}, {0.64f, -0.42f}, 0.13f)}));
    // The daily puzzle: a calendar page, its rings on top and its days below.
    {
        VectorShape cal = of({shape::box({0, 0.08f}, {0.80f, 0.72f}, 0.16f), shape::cut(shape::box({0, 0.22f}, {0.64f, 0.46f}, 0.06f)),
                              shape::segment({-0.40f, -0.88f}, {-0.40f, -0.52f}, 0.10f),
                              shape::segment({0.40f, -0.88f}, {0.40f, -0.52f}, 0.10f)});
        // Two rows of three days. They lie within the area that the cut above takes out of the
        // page, and are added after it.
        for (float y : {0.04f, 0.40f}) {
            for (float x : {-0.36f, 0.0f, 0.36f}) cal.parts.push_back(shape::box({x, y}, {0.12f, 0.12f}, 0.03f));
        }
        book.addIcon("icon_daily", cal);
    }
    book.addIcon("icon_close", of({shape::segment({-0.58f, -0.58f}, {0.58f, 0.58f}, 0.12f),
                                   shape::segment({-0.58f, 0.58f}, {0.58f, -0.58f}, 0.12f)}));
    // The shapes on pieces: three of the symbols.
    {
        // Scales a shape about its own origin, then shifts it to a new centre. The parts are
        // copied, so the shared symbols stay as they are. The triangle's tip at (0, -0.72), with
        // scale 0.5 and centre (0, -0.45), lands at (0, -0.81).
        auto moved = [](const VectorShape& s, engine::Vec2 at, float scale) {
            VectorShape out;
            for (engine::ShapePart p : s.parts) {
                p.a = {at.x + p.a.x * scale, at.y + p.a.y * scale};
                // The meaning of b depends on the kind: a box keeps its extent there, which must
                // scale but not shift, while a segment keeps its second end, which moves as a
                // does. Other kinds leave b alone.
                if (p.kind == engine::ShapePart::Kind::Box) p.b = p.b * scale;
                else if (p.kind == engine::ShapePart::Kind::Segment) p.b = {at.x + p.b.x * scale, at.y + p.b.y * scale};
                p.radius *= scale;
                p.width *= scale;
                for (engine::Vec2& q : p.points) q = {at.x + q.x * scale, at.y + q.y * scale};
                out.parts.push_back(std::move(p));
            }
            return out;
        };
        // Symbols 2, 0 and 1 are the triangle, the dot and the square; reordering symbols() would
        // change this icon.
        VectorShape s = moved(symbolShape(2), {0, -0.45f}, 0.5f);
        for (const auto& p : moved(symbolShape(0), {-0.5f, 0.45f}, 0.45f).parts) s.parts.push_back(p);
        for (const auto& p : moved(symbolShape(1), {0.5f, 0.45f}, 0.45f).parts) s.parts.push_back(p);
        book.addIcon("icon_shapes", s);
    }
}

}  // namespace

// The reference is not const, so whatever a caller changes in the book is seen by all later users
// of it.
engine::LookBook& lookBook() {
    static engine::LookBook book = [] {
        engine::LookBook b;
        addAll(b);
        return b;
    }();
    return book;
}

}  // namespace game::looks
