/*
 * Pictures are computed one pixel at a time: the signed distance from the pixel's centre to a
 * shape becomes coverage, and coverage becomes alpha. Tiles take their outline from TileOutline
 * and then layer bevel, dashes, dark edge, translucent fill and mark over the face colour, in that
 * order. Corners, rings and icons are plain white and hold their shape in alpha alone. All of them
 * start from a transparent picture and write through put.
 */
#include "platform/sdl/draw/Raster.h"

#include <algorithm>
#include <cmath>

namespace platform::sdl {

namespace {

using engine::Color;
using engine::Vec2;

constexpr float kDimAlpha = 0.38f;

using engine::clamp01;
using engine::dot;
using engine::length;
using engine::roundBoxDistance;

// Clamping before rounding keeps an out-of-range value from wrapping: 1.2 gives 255, and 0.5 gives
// 128.
uint8_t byte(float v) { return static_cast<uint8_t>(std::lround(clamp01(v) * 255.0f)); }

// Nothing checks x and y, so they must lie inside the picture. The colour's own alpha scales
// `alpha`, while the channels are stored unmultiplied.
void put(Pixels& px, int x, int y, Color c, float alpha) {
    uint8_t* o = &px.rgba[(static_cast<size_t>(y) * px.width + x) * 4];
    o[0] = byte(c.r);
    o[1] = byte(c.g);
    o[2] = byte(c.b);
    o[3] = byte(alpha * c.a);
}

// A size of zero or less becomes one pixel. Callers take their measures from the result, not from
// their arguments, so they never divide by a zero side. The zero fill is transparent, which lets
// them skip uncovered pixels.
Pixels blank(int w, int h) {
    Pixels p;
    p.width = std::max(1, w);
    p.height = std::max(1, h);
    p.rgba.assign(static_cast<size_t>(p.width) * p.height * 4, 0);
    return p;
}

// Alpha stays that of `a`; the alpha of `b` is ignored.
Color mix(Color a, Color b, float t) {
    t = clamp01(t);
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a};
}
const Color kWhite{1, 1, 1, 1};
const Color kBlack{0, 0, 0, 1};

// Towards white by k, or towards black by -k.
Color tone(Color c, float k) { return k >= 0 ? mix(c, kWhite, k) : mix(c, kBlack, -k); }

// Coverage of a pixel by a shape whose distance is `d` pixels.
float coverage(float d) { return clamp01(0.5f - d); }

// Lines and margins of a look never thin out below a pixel.
float atLeast(float fraction, float side, float least) {
    // A fraction of zero switches the feature off, so it must not be raised to the minimum.
    return fraction > 0 ? std::max(least, fraction * side) : 0.0f;
}

// The outline of one square of a shape: a box inset by the margin on the
// sides that do not join (reaching far past the sides that do), rounded at
// the shape's outer corners, with a notch at each inner corner, where two
// joined sides meet round a neighbour that is not of the shape.
class TileOutline {
public:
    // With side 32, margin 2 and only the right side joined, the box runs from x = 2 to x = 64.
    // Its right edge lies a whole square away, so no bevel or edge shows along the join.
    TileOutline(float side, float margin, float radius, unsigned joins) : s_(side), m_(margin) {
        using namespace engine;
        left_ = !(joins & kJoinLeft);
        right_ = !(joins & kJoinRight);
        up_ = !(joins & kJoinUp);
        down_ = !(joins & kJoinDown);
        const float x0 = left_ ? margin : -side;
        const float x1 = right_ ? side - margin : 2 * side;
        const float y0 = up_ ? margin : -side;
        const float y1 = down_ ? side - margin : 2 * side;
        centre_ = {(x0 + x1) / 2, (y0 + y1) / 2};
        half_ = {(x1 - x0) / 2, (y1 - y0) / 2};
        // A radius beyond half the box would leave no valid rounded box, so it is cut to the
        // smaller half.
        radius_ = std::min({radius, half_.x, half_.y});
        // A notch needs both sides joined and the diagonal neighbour missing.
        notch_[0] = !up_ && !left_ && !(joins & kJoinUpLeft);
        notch_[1] = !up_ && !right_ && !(joins & kJoinUpRight);
        notch_[2] = !down_ && !left_ && !(joins & kJoinDownLeft);
        notch_[3] = !down_ && !right_ && !(joins & kJoinDownRight);
    }

    // Signed distance in pixels, negative inside.
    float distance(Vec2 p) const {
        const bool atLeft = p.x < centre_.x;
        const bool atTop = p.y < centre_.y;
        // The quarter of the box that holds p decides the corner, which is round only when both of
        // its sides are open.
        const bool outer = (atLeft ? left_ : right_) && (atTop ? up_ : down_);
        float d = roundBoxDistance(p - centre_, half_, outer ? radius_ : 0);
        if (m_ > 0) {
            const Vec2 corners[4] = {{0, 0}, {s_, 0}, {0, s_}, {s_, s_}};
            for (int i = 0; i < 4; ++i) {
                // Taking the larger distance cuts a disc of the margin's radius out of the box.
                // With margin 2, a point 1 pixel from the corner gets at least 1 and is outside;
                // one 3 pixels away gets -1 from the notch and stays inside.
                if (notch_[i]) d = std::max(d, m_ - length(p - corners[i]));
            }
        }
        return d;
    }

    // The outward direction of the outline nearest p.
    Vec2 normal(Vec2 p) const {
        // The distance grows fastest straight outwards, so differences across half a pixel each
        // way give the direction.
        const float e = 0.5f;
        const float dx = distance({p.x + e, p.y}) - distance({p.x - e, p.y});
        const float dy = distance({p.x, p.y + e}) - distance({p.x, p.y - e});
        const float l = std::sqrt(dx * dx + dy * dy);
        // Where the differences cancel, as in the middle of a symmetric tile, there is no
        // direction; the zero vector then leaves the bevel without effect.
        return l > 1e-6f ? Vec2{dx / l, dy / l} : Vec2{0, 0};
    }

private:
    float s_;
    float m_;
    bool left_, right_, up_, down_;
    Vec2 centre_;
    Vec2 half_;
    float radius_;
    // Up left, up right, down left, down right: the same order as the corners in distance().
    bool notch_[4];
};

}  // namespace

Color Pixels::colorAt(int x, int y) const {
    const uint8_t* o = &rgba[(static_cast<size_t>(y) * width + x) * 4];
    return {o[0] / 255.0f, o[1] / 255.0f, o[2] / 255.0f, o[3] / 255.0f};
}

Color markToneOn(Color face) {
    // Green weighs most: pure green gives 0.7152 and a dark mark, pure red 0.2126 and a light one.
    // The alpha returned is the strength with which the mark covers the face.
    const float luminance = 0.2126f * face.r + 0.7152f * face.g + 0.0722f * face.b;
    if (luminance > 0.5f) return {0.08f, 0.09f, 0.11f, 0.8f};
    return {1, 1, 1, 0.92f};
}

Pixels rasterTile(const engine::Look& look, int size, Color face, unsigned joins) {
    Pixels px = blank(size, size);
    const float s = static_cast<float>(px.width);
    const float margin = atLeast(look.margin, s, 1);
    const TileOutline outline(s, margin, look.cornerRadius * s, joins);
    const float bevel = atLeast(look.bevelWidth, s, 1.5f);
    const float edge = atLeast(look.edgeWidth, s, 1);
    const float dashInset = look.dashInset * s;
    const float dashWidth = atLeast(look.dashWidth, s, 1);
    const float dashPeriod = s / 4;
    const float ring = atLeast(look.ringWidth, s, 1.5f);
    const float markUnit = look.markSize * s / 2;  // pixels per unit of the mark's shape
    const Color markTone = markToneOn(face);
    const Vec2 light{-0.7071f, -0.7071f};  // from the top left
    for (int y = 0; y < px.height; ++y) {
        for (int x = 0; x < px.width; ++x) {
            const Vec2 p{static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f};
            const float d = outline.distance(p);
            float a = coverage(d);
            if (a <= 0) continue;
            const float depth = -d;  // pixels inside the outline
            Color c = face;
            if (bevel > 0 || look.dashLight > 0) {
                const Vec2 n = outline.normal(p);
                if (bevel > 0) {
                    // With a bevel of 4 pixels, a depth of 1 gives 0.75.
                    const float band = clamp01(1 - depth / bevel);  // 1 at the edge, 0 past the bevel
                    const float facing = dot(n, light);
                    // A top edge has the normal (0, -1) and faces the light by 0.7071, so it is
                    // lit; a right edge gets -0.7071 and is shaded.
                    c = tone(c, facing > 0 ? look.bevelLit * facing * band : look.bevelShaded * -facing * band);
                }
                if (look.dashLight > 0) {
                    // Dashes along the side the outline runs, four to a square,
                    // so that they run on from square to square.
                    const float along = std::fabs(n.x) > std::fabs(n.y) ? p.y : p.x;
                    // On a 64 pixel tile the period is 16 and the dash covers 4 to 12. The half
                    // gaps at both ends join those of the next tile.
                    const float phase = std::fmod(along, dashPeriod) / dashPeriod;
                    const float onDash = phase >= 0.25f && phase < 0.75f ? 1.0f : 0.0f;
                    c = mix(c, kWhite, look.dashLight * onDash * coverage(std::fabs(depth - dashInset) - dashWidth));
                }
            }
            // With an edge of 2, the darkening is full down to depth 1.5, half at 2 and gone at
            // 2.5.
            if (edge > 0) c = mix(c, kBlack, look.edgeDarken * clamp01(edge + 0.5f - depth));
            // The ring keeps its full alpha and the inside falls to fillAlpha.
            if (look.fillAlpha < 1) a *= look.fillAlpha + (1 - look.fillAlpha) * clamp01(ring + 0.5f - depth);
            if (look.mark && markUnit > 0) {
                const Vec2 q{(p.x - s / 2) / markUnit, (p.y - s / 2) / markUnit};
                // The distance comes back in mark units; scaling it to pixels keeps the smoothed
                // rim one pixel wide at any mark size.
                const float cover = coverage(engine::shapeDistance(*look.mark, q) * markUnit);
                // Only the colour changes, so a mark on a translucent fill is as translucent as
                // the fill.
                if (cover > 0) c = mix(c, {markTone.r, markTone.g, markTone.b, c.a}, markTone.a * cover);
            }
            put(px, x, y, c, a);
        }
    }
    return px;
}

Pixels rasterCorner(int radius) {
    Pixels px = blank(radius, radius);
    const float r = static_cast<float>(px.width);
    for (int y = 0; y < px.height; ++y) {
        for (int x = 0; x < px.width; ++x) {
            const Vec2 p{static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f};
            // The disc's centre is the picture's bottom right corner.
            put(px, x, y, kWhite, coverage(length(p - Vec2{r, r}) - r));
        }
    }
    return px;
}

Pixels rasterRingCorner(int radius, int width) {
    Pixels px = blank(radius, radius);
    const float r = static_cast<float>(px.width);
    const float inner = r - static_cast<float>(width);
    for (int y = 0; y < px.height; ++y) {
        for (int x = 0; x < px.width; ++x) {
            const Vec2 p{static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f};
            const float d = length(p - Vec2{r, r});
            // The outer disc less the inner one. With radius 8 and width 2, a distance of 7 gives
            // 1 - 0, and a distance of 3 gives 1 - 1, which is left transparent.
            const float a = coverage(d - r) - coverage(d - inner);
            if (a > 0) put(px, x, y, kWhite, a);
        }
    }
    return px;
}

Pixels rasterIcon(const engine::VectorShape& shape, int width, int height, bool mirrored, bool dim) {
    Pixels out = blank(width, height);
    const float strength = dim ? kDimAlpha : 1.0f;
    const float side = static_cast<float>(std::min(out.width, out.height));
    // A 40 x 20 box has a unit of 10 and its centre at x = 20, so icon coordinates -1 to 1 span
    // pixels 10 to 30.
    const float unit = side / 2;  // pixels per icon unit
    const float cx = static_cast<float>(out.width) / 2;
    const float cy = static_cast<float>(out.height) / 2;
    for (int y = 0; y < out.height; ++y) {
        for (int x = 0; x < out.width; ++x) {
            Vec2 p{(static_cast<float>(x) + 0.5f - cx) / unit, (static_cast<float>(y) + 0.5f - cy) / unit};
            // Flipping the sampling point mirrors the icon about the box's centre.
            if (mirrored) p.x = -p.x;
            const float a = coverage(engine::shapeDistance(shape, p) * unit) * strength;
            if (a > 0) put(out, x, y, kWhite, a);
        }
    }
    return out;
}

}  // namespace platform::sdl
