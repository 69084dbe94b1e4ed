/*
 * Builds the looks of the board and what lies on it, each once on first use, and hands out
 * references to those lasting objects. Small helpers layer the settings: tile, then raised, then
 * dashed. Pieces and hinted pieces each have a table with a plain look first and one look per
 * symbol after it. A piece colour becomes a symbol number in symbolOf, and that number picks a
 * look from a table or a bare shape from symbolShape. Looks point at their mark shapes, and
 * withSymbol knows looks by address, so both rely on these objects staying where they are.
 */
#include "game/looks/BoardLooks.h"

#include <array>
#include <limits>

#include "levels/model/Palette.h"

// symbolOf wraps the palette index by kSymbols, so an eighth colour would get 7 % 7 = 0 and share
// the symbol of the first.
static_assert(levels::kPiecePalette.size() <= game::looks::kSymbols, "every palette colour needs a symbol of its own");

namespace game::looks {

using engine::Look;
using engine::VectorShape;
namespace shape = engine::shape;

namespace {

Look tile(const char* name) {
    Look l;
    l.name = name;
    l.kind = Look::Kind::Tile;
    return l;
}

// A piece: one raised shape, rounded at its outer corners, a thin darker
// edge all round, so that touching pieces of close colours stay apart.
Look raised(const char* name) {
    Look l = tile(name);
    l.margin = 0.045f;
    l.cornerRadius = 0.17f;
    l.bevelWidth = 0.13f;
    l.bevelLit = 0.42f;
    l.bevelShaded = -0.32f;
    l.edgeWidth = 0.035f;
    l.edgeDarken = 0.45f;
    return l;
}

// Takes its look by value, so the dashes go on a copy and the rest of the look passed in is kept.
Look dashed(Look l) {
    l.dashInset = 0.2f;
    l.dashWidth = 0.035f;
    l.dashLight = 0.85f;
    return l;
}

// The place in this array is the symbol's number, matched to the palette index by symbolOf, and
// Icons.cpp also picks shapes by it. Coordinates are centred on 0, with y growing downwards: the
// triangle's tip is at -0.72.
const std::array<VectorShape, kSymbols>& symbols() {
    static const std::array<VectorShape, kSymbols> all = [] {
        std::array<VectorShape, kSymbols> s;
        s[0].parts = {shape::circle({0, 0}, 0.62f)};
        s[1].parts = {shape::box({0, 0}, {0.56f, 0.56f}, 0.06f)};
        s[2].parts = {shape::polygon({{0, -0.72f}, {0.74f, 0.58f}, {-0.74f, 0.58f}}, 0.04f)};
        s[3].parts = {shape::polygon({{0, -0.8f}, {0.7f, 0}, {0, 0.8f}, {-0.7f, 0}}, 0.02f)};
        s[4].parts = {shape::box({0, 0}, {0.74f, 0.22f}, 0.04f), shape::box({0, 0}, {0.22f, 0.74f}, 0.04f)};
        s[5].parts = {shape::star(5, 0.86f, 0.38f, {0, 0.06f})};
        s[6].parts = {shape::circle({0, 0}, 0.7f), shape::cut(shape::circle({0, 0}, 0.34f))};
        return s;
    }();
    return all;
}

// Shifts by one because slot 0 holds the plain look. With 8 looks, symbol 6 gives slot 7, while -1
// and 7 both fall back to slot 0.
template <size_t N>
const Look& pick(const std::array<Look, N>& looks, int symbol) {
    return symbol >= 0 && symbol < static_cast<int>(N) - 1 ? looks[static_cast<size_t>(symbol) + 1] : looks[0];
}

// Index 0 without a symbol, then one per symbol.
template <typename Make>
std::array<Look, kSymbols + 1> withEverySymbol(Make make) {
    std::array<Look, kSymbols + 1> out;
    out[0] = make();
    for (int i = 0; i < kSymbols; ++i) {
        Look l = make();
        // Points into the static array of symbols(), not at a copy, so the shape outlives the
        // looks that refer to it.
        l.mark = &symbols()[static_cast<size_t>(i)];
        l.markSize = 0.34f;
        out[static_cast<size_t>(i) + 1] = l;
    }
    return out;
}

// Must return the one static table by reference: withSymbol compares addresses with its elements.
const std::array<Look, kSymbols + 1>& pieces() {
    static const auto all = withEverySymbol([] { return raised("piece"); });
    return all;
}

const std::array<Look, kSymbols + 1>& hinted() {
    static const auto all = withEverySymbol([] { return dashed(raised("hint")); });
    return all;
}

}  // namespace

const Look& boardLook() {
    static const Look l = [] {
        Look b;
        b.name = "board";
        b.kind = Look::Kind::Panel;
        b.panelRadius = 0.035f;
        b.panelShadow = true;
        return b;
    }();
    return l;
}

const Look& trayLook() {
    static const Look l = [] {
        Look t;
        t.name = "tray";
        t.kind = Look::Kind::Panel;
        t.panelRadius = 0.035f;
        return t;
    }();
    return l;
}

const Look& cellLook() {
    static const Look l = [] {
        Look c = tile("cell");
        // The same margin and corner radius as raised() and landingLook, so that cell, piece and
        // landing outline share one contour; change the three together.
        c.margin = 0.045f;
        c.cornerRadius = 0.17f;
        c.hasGround = true;
        c.ground = kCellGround;
        c.groundTint = kCellTint;
        // Slightly sunk: a soft shadow along the top edge.
        c.bevelWidth = 0.13f;
        c.bevelLit = -0.28f;
        c.bevelShaded = 0.06f;
        return c;
    }();
    return l;
}

const Look& fixedLook() {
    static const Look l = [] {
        // Level with the frame, filling its cells and joining its neighbours
        // into one raised ledge of the board.
        Look f = tile("fixed");
        f.bevelWidth = 0.10f;
        f.bevelLit = 0.16f;
        f.bevelShaded = -0.22f;
        return f;
    }();
    return l;
}

const Look& landingLook() {
    static const Look l = [] {
        Look o = tile("landing");
        o.margin = 0.045f;
        o.cornerRadius = 0.17f;
        o.fillAlpha = 0.14f;
        o.ringWidth = 0.06f;
        return o;
    }();
    return l;
}

const Look& pieceLook(int symbol) { return pick(pieces(), symbol); }

const Look& hintLook(int symbol) { return pick(hinted(), symbol); }

const Look& hintStartLook() {
    static const Look l = [] {
        Look h = dashed(raised("hint_start"));
        // This look is in neither table, so withSymbol returns it unchanged and the bulb is never
        // replaced by a symbol.
        h.mark = &bulbShape();
        h.markSize = 0.46f;
        return h;
    }();
    return l;
}

// Finds the family by address, not by name or content, so a copy of a piece look comes back
// unchanged. A look that already has a symbol can be switched: pieceLook(2) with symbol 5 gives
// pieceLook(5), and with -1 the plain piece.
const Look& withSymbol(const Look& look, int symbol) {
    for (const Look& l : pieces()) {
        if (&l == &look) return pieceLook(symbol);
    }
    for (const Look& l : hinted()) {
        if (&l == &look) return hintLook(symbol);
    }
    return look;
}

// A number out of range gives shape 0, the dot, since a shape must be returned; pieceLook and
// hintLook go to the plain look instead.
const VectorShape& symbolShape(int symbol) {
    return symbols()[static_cast<size_t>(symbol >= 0 && symbol < kSymbols ? symbol : 0)];
}

// Compares squared distances, which order the colours as true distances would: differences of 3,
// -4 and 0 give 9 + 16 + 0 = 25. A colour that is not in the palette still gets a symbol, and on a
// tie the earlier palette entry wins.
int symbolOf(const PlixData::PlixColor& c) {
    int best = 0;
    long bestDistance = std::numeric_limits<long>::max();
    for (size_t i = 0; i < levels::kPiecePalette.size(); ++i) {
        const auto& p = levels::kPiecePalette[i];
        const long dr = c.r - p.r;
        const long dg = c.g - p.g;
        const long db = c.b - p.b;
        const long d = dr * dr + dg * dg + db * db;
        if (d < bestDistance) {
            bestDistance = d;
            best = static_cast<int>(i);
        }
    }
    return best % kSymbols;
}

const VectorShape& bulbShape() {
    // A round glass over a tapering neck and two threads: nothing like the
    // lock's keyhole (a circle over a stem cut out of a body).
    static const VectorShape bulb = [] {
        VectorShape b;
        // The glass reaches down to -0.28 + 0.56 = 0.28 and the neck starts at -0.05, so the two
        // overlap and no gap shows between them.
        b.parts = {
            shape::circle({0, -0.28f}, 0.56f),
            shape::polygon({{-0.40f, -0.05f}, {0.40f, -0.05f}, {0.24f, 0.40f}, {-0.24f, 0.40f}}, 0.02f),
            shape::box({0, 0.54f}, {0.26f, 0.07f}, 0.05f),
            shape::box({0, 0.74f}, {0.18f, 0.07f}, 0.06f),
        };
        return b;
    }();
    return bulb;
}

}  // namespace game::looks
