/*
 * Describes icons as lists of simple parts and measures a point's signed distance to them,
 * negative inside. The `shape` helpers build the parts, `shapeDistance` combines the distances in
 * list order, and a `LookBook` keeps finished shapes by name. `findIcon` separates drawing flags
 * from a picture's name before looking up its shape.
 */
#include "engine/render/Look.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {

constexpr float kPi = 3.14159265f;

float dot(Vec2 a, Vec2 b) { return a.x * b.x + a.y * b.y; }
float len(Vec2 a) { return std::sqrt(dot(a, a)); }
float clamp01(float v) { return std::clamp(v, 0.0f, 1.0f); }

float roundBox(Vec2 p, Vec2 half, float r) {
    Vec2 q{std::fabs(p.x) - half.x + r, std::fabs(p.y) - half.y + r};
    Vec2 outside{std::max(q.x, 0.0f), std::max(q.y, 0.0f)};
    return len(outside) + std::min(std::max(q.x, q.y), 0.0f) - r;
}

float segmentDistance(Vec2 p, Vec2 a, Vec2 b, float halfWidth) {
    Vec2 pa = p - a;
    Vec2 ba = b - a;
    const float l = dot(ba, ba);
    // The nearest point's place along the segment, held between its ends. A segment of zero length
    // uses its start, which makes it a circle.
    const float h = l > 0 ? clamp01(dot(pa, ba) / l) : 0;
    return len(pa - ba * h) - halfWidth;
}

// `facing` is the angle of the arc's middle in radians, and `halfSpan` reaches to either side of
// it. The offset is wrapped into -pi to pi so that an arc across the atan2 seam stays whole.
float arcDistance(Vec2 p, Vec2 c, float r, float facing, float halfSpan, float halfWidth) {
    Vec2 d = p - c;
    float a = std::atan2(d.y, d.x) - facing;
    while (a > kPi) a -= 2 * kPi;
    while (a < -kPi) a += 2 * kPi;
    if (std::fabs(a) <= halfSpan) return std::fabs(len(d) - r) - halfWidth;
    // Beyond the span the nearest point is one of the two ends, which gives the stroke round caps.
    Vec2 e1 = c + Vec2{std::cos(facing + halfSpan), std::sin(facing + halfSpan)} * r;
    Vec2 e2 = c + Vec2{std::cos(facing - halfSpan), std::sin(facing - halfSpan)} * r;
    return std::min(len(p - e1), len(p - e2)) - halfWidth;
}

float polygonDistance(Vec2 p, const std::vector<Vec2>& v) {
    if (v.size() < 3) return 1e9f;
    // `d` stays a squared distance until the return, which saves a root per edge.
    float d = dot(p - v[0], p - v[0]);
    float s = 1;
    for (size_t i = 0, j = v.size() - 1; i < v.size(); j = i, ++i) {
        Vec2 e = v[j] - v[i];
        Vec2 w = p - v[i];
        Vec2 b = w - e * clamp01(dot(w, e) / dot(e, e));
        d = std::min(d, dot(b, b));
        bool c1 = p.y >= v[i].y;
        bool c2 = p.y < v[j].y;
        bool c3 = e.x * w.y > e.y * w.x;
        // Each edge crossed on the way from `p` towards +x flips the sign, so an odd count means
        // inside, whichever way the points run. The half-open y tests count a shared corner once
        // and ignore horizontal edges.
        if ((c1 && c2 && c3) || (!c1 && !c2 && !c3)) s = -s;
    }
    return s * std::sqrt(d);
}

// The kind decides what the fields mean: `b` is a segment's end but a box's half-sides, and
// `width` is half a stroke but a polygon's outward growth.
float partDistance(const ShapePart& part, Vec2 p) {
    switch (part.kind) {
        case ShapePart::Kind::Circle: return len(p - part.a) - part.radius;
        case ShapePart::Kind::Segment: return segmentDistance(p, part.a, part.b, part.width);
        case ShapePart::Kind::Arc: return arcDistance(p, part.a, part.radius, part.facing, part.span, part.width);
        case ShapePart::Kind::Box: return roundBox(p - part.a, part.b, part.radius);
        case ShapePart::Kind::Polygon: return polygonDistance(p, part.points) - part.width;
    }
    return 1e9f;
}

constexpr std::string_view kDim = "_dim";
constexpr std::string_view kMirrored = "_mirrored";

bool cutSuffix(std::string_view& name, std::string_view suffix) {
    // A name that is nothing but the suffix is left whole, so the lookup never gets an empty name.
    if (name.size() <= suffix.size() || !name.ends_with(suffix)) return false;
    name.remove_suffix(suffix.size());
    return true;
}

}  // namespace

namespace shape {

ShapePart circle(Vec2 centre, float radius) {
    ShapePart p;
    p.kind = ShapePart::Kind::Circle;
    p.a = centre;
    p.radius = radius;
    return p;
}

ShapePart segment(Vec2 from, Vec2 to, float halfWidth) {
    ShapePart p;
    p.kind = ShapePart::Kind::Segment;
    p.a = from;
    p.b = to;
    p.width = halfWidth;
    return p;
}

ShapePart arc(Vec2 centre, float radius, float facing, float span, float halfWidth) {
    ShapePart p;
    p.kind = ShapePart::Kind::Arc;
    p.a = centre;
    p.radius = radius;
    p.facing = facing;
    p.span = span;
    p.width = halfWidth;
    return p;
}

ShapePart box(Vec2 centre, Vec2 half, float radius) {
    ShapePart p;
    p.kind = ShapePart::Kind::Box;
    p.a = centre;
    p.b = half;
    p.radius = radius;
    return p;
}

ShapePart polygon(std::vector<Vec2> points, float grow) {
    ShapePart p;
    p.kind = ShapePart::Kind::Polygon;
    p.points = std::move(points);
    p.width = grow;
    return p;
}

// Outer and inner corners alternate from the smallest y: five points give ten corners, 36 degrees
// apart.
ShapePart star(int points, float outer, float inner, Vec2 centre) {
    std::vector<Vec2> v;
    for (int i = 0; i < points * 2; ++i) {
        const float a = -kPi / 2 + static_cast<float>(i) * kPi / static_cast<float>(points);
        const float r = (i % 2 == 0) ? outer : inner;
        v.push_back({centre.x + std::cos(a) * r, centre.y + std::sin(a) * r});
    }
    return polygon(std::move(v));
}

ShapePart cut(ShapePart part) {
    part.cut = true;
    return part;
}

}  // namespace shape

// Order matters, as a cut removes only from the parts before it. At the centre of a circle of
// radius 10 with a cut of radius 4, -10 becomes max(-10, 4) = 4, which is outside. A shape without
// parts is far from everywhere.
float shapeDistance(const VectorShape& s, Vec2 p) {
    float d = 1e9f;
    for (const ShapePart& part : s.parts) {
        const float f = partDistance(part, p);
        d = part.cut ? std::max(d, -f) : std::min(d, f);
    }
    return d;
}

void LookBook::addIcon(std::string name, VectorShape s) { icons_[std::move(name)] = std::move(s); }

// The pointer leads into the book's own storage, so the book must outlive its use.
const VectorShape* LookBook::icon(std::string_view name) const {
    auto it = icons_.find(name);
    return it == icons_.end() ? nullptr : &it->second;
}

std::vector<std::string> LookBook::iconNames() const {
    std::vector<std::string> out;
    for (const auto& [name, s] : icons_) out.push_back(name);
    return out;
}

IconRef findIcon(const LookBook* book, std::string_view picture) {
    IconRef ref;
    if (!book || picture.empty()) return ref;
    // "_dim" is cut first and so must come last: "x_mirrored_dim" sets both flags, while
    // "x_dim_mirrored" sets only `mirrored` and looks up "x_dim".
    ref.dim = cutSuffix(picture, kDim);
    ref.mirrored = cutSuffix(picture, kMirrored);
    ref.shape = book->icon(picture);
    if (!ref.shape) ref.shape = book->icon("icon_" + std::string(picture));
    // A fresh result also drops the flags read from an unknown name.
    if (!ref.shape) return IconRef{};
    return ref;
}

}  // namespace engine
