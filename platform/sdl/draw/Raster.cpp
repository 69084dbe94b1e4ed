#include "platform/sdl/draw/Raster.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <functional>
#include <string_view>

namespace platform::sdl {

namespace {

struct P {
    float x;
    float y;
};
P operator-(P a, P b) { return {a.x - b.x, a.y - b.y}; }
P operator+(P a, P b) { return {a.x + b.x, a.y + b.y}; }
P operator*(P a, float s) { return {a.x * s, a.y * s}; }
float dot(P a, P b) { return a.x * b.x + a.y * b.y; }
float len(P a) { return std::sqrt(dot(a, a)); }
float clamp01(float v) { return std::clamp(v, 0.0f, 1.0f); }

// Signed distances: negative inside.
float roundBox(P p, P half, float r) {
    P q{std::fabs(p.x) - half.x + r, std::fabs(p.y) - half.y + r};
    P outside{std::max(q.x, 0.0f), std::max(q.y, 0.0f)};
    return len(outside) + std::min(std::max(q.x, q.y), 0.0f) - r;
}
float circle(P p, P c, float r) { return len(p - c) - r; }
float segment(P p, P a, P b, float halfWidth) {
    P pa = p - a;
    P ba = b - a;
    float h = clamp01(dot(pa, ba) / dot(ba, ba));
    return len(pa - ba * h) - halfWidth;
}
// A ring of radius r about c, only where the angle from c lies within
// `halfSpan` radians of `facing`, with round ends.
float arc(P p, P c, float r, float facing, float halfSpan, float halfWidth) {
    P d = p - c;
    float a = std::atan2(d.y, d.x) - facing;
    while (a > 3.14159265f) a -= 6.2831853f;
    while (a < -3.14159265f) a += 6.2831853f;
    if (std::fabs(a) <= halfSpan) return std::fabs(len(d) - r) - halfWidth;
    P e1 = c + P{std::cos(facing + halfSpan), std::sin(facing + halfSpan)} * r;
    P e2 = c + P{std::cos(facing - halfSpan), std::sin(facing - halfSpan)} * r;
    return std::min(len(p - e1), len(p - e2)) - halfWidth;
}
float polygon(P p, const std::vector<P>& v) {
    float d = dot(p - v[0], p - v[0]);
    float s = 1;
    for (size_t i = 0, j = v.size() - 1; i < v.size(); j = i, ++i) {
        P e = v[j] - v[i];
        P w = p - v[i];
        P b = w - e * clamp01(dot(w, e) / dot(e, e));
        d = std::min(d, dot(b, b));
        bool c1 = p.y >= v[i].y;
        bool c2 = p.y < v[j].y;
        bool c3 = e.x * w.y > e.y * w.x;
        if ((c1 && c2 && c3) || (!c1 && !c2 && !c3)) s = -s;
    }
    return s * std::sqrt(d);
}
std::vector<P> star(int points, float outer, float inner) {
    std::vector<P> v;
    for (int i = 0; i < points * 2; ++i) {
        float a = -3.14159265f / 2 + static_cast<float>(i) * 3.14159265f / static_cast<float>(points);
        float r = (i % 2 == 0) ? outer : inner;
        v.push_back({std::cos(a) * r, std::sin(a) * r});
    }
    return v;
}

uint8_t byte(float v) { return static_cast<uint8_t>(std::lround(clamp01(v) * 255.0f)); }

void put(Pixels& px, int x, int y, engine::Color c, float alpha) {
    uint8_t* o = &px.rgba[(static_cast<size_t>(y) * px.width + x) * 4];
    o[0] = byte(c.r);
    o[1] = byte(c.g);
    o[2] = byte(c.b);
    o[3] = byte(alpha * c.a);
}

Pixels blank(int w, int h) {
    Pixels p;
    p.width = std::max(1, w);
    p.height = std::max(1, h);
    p.rgba.assign(static_cast<size_t>(p.width) * p.height * 4, 0);
    return p;
}

engine::Color mix(engine::Color a, engine::Color b, float t) {
    t = clamp01(t);
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a};
}
const engine::Color kWhite{1, 1, 1, 1};
const engine::Color kBlack{0, 0, 0, 1};

// Coverage of a pixel by a shape whose distance is `d` pixels.
float coverage(float d) { return clamp01(0.5f - d); }

using Field = std::function<float(P)>;

// The outward normal of the tile's rounded box at p (y grows downwards).
P boxNormal(P p, P half, float r) {
    const float e = 0.5f;
    float dx = roundBox({p.x + e, p.y}, half, r) - roundBox({p.x - e, p.y}, half, r);
    float dy = roundBox({p.x, p.y + e}, half, r) - roundBox({p.x, p.y - e}, half, r);
    float l = std::sqrt(dx * dx + dy * dy);
    return l > 1e-6f ? P{dx / l, dy / l} : P{0, 0};
}

}  // namespace

engine::Color Pixels::colorAt(int x, int y) const {
    const uint8_t* o = &rgba[(static_cast<size_t>(y) * width + x) * 4];
    return {o[0] / 255.0f, o[1] / 255.0f, o[2] / 255.0f, o[3] / 255.0f};
}

Pixels rasterTile(TileLook look, int size, engine::Color color) {
    Pixels px = blank(size, size);
    const float s = static_cast<float>(px.width);
    const bool flat = look == TileLook::Fixed;
    const float margin = flat ? 0.0f : std::max(1.0f, s * 0.045f);
    const P half{s / 2 - margin, s / 2 - margin};
    const float radius = flat ? std::min(1.5f, s * 0.05f) : s * 0.17f;
    const float bevel = std::max(1.5f, s * 0.13f);
    const P light{-0.7071f, -0.7071f};  // from the top left
    for (int y = 0; y < px.height; ++y) {
        for (int x = 0; x < px.width; ++x) {
            P p{static_cast<float>(x) + 0.5f - s / 2, static_cast<float>(y) + 0.5f - s / 2};
            float d = roundBox(p, half, radius);
            float a = coverage(d);
            if (a <= 0) continue;
            float depth = -d;                            // pixels inside the edge
            float band = clamp01(1 - depth / bevel);     // 1 at the edge, 0 past the bevel
            float facing = dot(boxNormal(p, half, radius), light);
            float vertical = (p.y / half.y);             // -1 top, +1 bottom
            engine::Color c = color;
            switch (look) {
            case TileLook::Piece:
                c = mix(c, kWhite, 0.10f * -vertical * 0.5f + 0.04f);
                c = vertical > 0 ? mix(c, kBlack, 0.10f * vertical) : c;
                if (facing > 0) c = mix(c, kWhite, 0.45f * facing * band);
                else c = mix(c, kBlack, 0.35f * -facing * band);
                break;
            case TileLook::Fixed: {
                // Flat and seamless, so that neighbouring fixed cells make one
                // surface; engraved with faint diagonals.
                const float period = std::max(4.0f, s * 0.22f);
                const float diag = std::fmod(static_cast<float>(x + y) + 1000 * period, period);
                if (diag < std::max(1.0f, period * 0.18f)) c = mix(c, kBlack, 0.18f);
                break;
            }
            case TileLook::Hint:
            case TileLook::HintMarked: {
                // Raised like a piece, in the piece's colour...
                c = mix(c, kWhite, 0.10f * -vertical * 0.5f + 0.04f);
                c = vertical > 0 ? mix(c, kBlack, 0.10f * vertical) : c;
                if (facing > 0) c = mix(c, kWhite, 0.35f * facing * band);
                else c = mix(c, kBlack, 0.30f * -facing * band);
                // ...with a dotted inner outline: "placed by a hint".
                const float inset = s * 0.20f;
                const P inner{half.x - inset, half.y - inset};
                const float ring = std::fabs(roundBox(p, inner, radius * 0.6f));
                const float along = std::atan2(p.y, p.x);
                const float dots = 0.5f + 0.5f * std::cos(along * 16.0f);
                const float lineWidth = std::max(1.0f, s * 0.035f);
                c = mix(c, kWhite, 0.85f * coverage(ring - lineWidth) * (dots > 0.45f ? 1.0f : 0.0f));
                if (look == TileLook::HintMarked) {
                    const float u = s * 0.13f;  // the bulb's scale
                    float bulb = circle(p, {0, -u * 0.35f}, u);
                    bulb = std::min(bulb, roundBox(p - P{0, u * 0.95f}, {u * 0.48f, u * 0.42f}, u * 0.1f));
                    c = mix(c, kWhite, 0.92f * coverage(bulb));
                }
                break;
            }
            case TileLook::Landing: {
                const float ring = clamp01(std::max(1.5f, s * 0.06f) + 0.5f - depth);  // a solid outline
                c = color;
                a *= 0.14f + 0.86f * ring;
                break;
            }
            case TileLook::Cell:
                // Sunk: a soft shadow along the top edge.
                if (facing > 0) c = mix(c, kBlack, 0.28f * facing * band);
                else c = mix(c, kWhite, 0.06f * -facing * band);
                break;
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
            P p{static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f};
            put(px, x, y, kWhite, coverage(circle(p, {r, r}, r)));
        }
    }
    return px;
}

namespace {

// Icons in a box from -1 to 1 (y down); distances in those units.
Field iconField(const std::string& name) {
    auto speaker = [](P p) {
        static const std::vector<P> body{{-0.85f, -0.28f}, {-0.45f, -0.28f}, {-0.02f, -0.72f},
                                         {-0.02f, 0.72f},  {-0.45f, 0.28f},  {-0.85f, 0.28f}};
        return polygon(p, body) - 0.04f;
    };
    if (name == "icon_sound_on") {
        return [speaker](P p) {
            float d = speaker(p);
            d = std::min(d, arc(p, {-0.05f, 0}, 0.42f, 0, 0.75f, 0.08f));
            d = std::min(d, arc(p, {-0.05f, 0}, 0.78f, 0, 0.80f, 0.08f));
            return d;
        };
    }
    if (name == "icon_sound_off") {
        return [speaker](P p) {
            float d = speaker(p);
            d = std::min(d, segment(p, {0.30f, -0.32f}, {0.86f, 0.32f}, 0.085f));
            d = std::min(d, segment(p, {0.30f, 0.32f}, {0.86f, -0.32f}, 0.085f));
            return d;
        };
    }
    if (name == "icon_share") {
        return [](P p) {
            P a{0.52f, -0.62f};
            P b{-0.52f, 0.0f};
            P c{0.52f, 0.62f};
            float d = std::min({circle(p, a, 0.26f), circle(p, b, 0.26f), circle(p, c, 0.26f)});
            d = std::min(d, segment(p, b, a, 0.075f));
            return std::min(d, segment(p, b, c, 0.075f));
        };
    }
    if (name == "icon_rate") {
        return [](P p) {
            static const std::vector<P> s = star(5, 0.92f, 0.40f);
            return polygon({p.x, p.y - 0.06f}, s) - 0.03f;
        };
    }
    if (name == "icon_hint") {
        return [](P p) {
            float bulb = circle(p, {0, -0.22f}, 0.56f);
            float neck = roundBox(p - P{0, 0.38f}, {0.26f, 0.22f}, 0.06f);
            float d = std::min(bulb, neck);
            d = std::max(d, -segment(p, {-0.30f, 0.47f}, {0.30f, 0.47f}, 0.035f));  // the screw thread
            d = std::min(d, segment(p, {-0.16f, 0.82f}, {0.16f, 0.82f}, 0.07f));
            return std::max(d, -arc(p, {0, -0.22f}, 0.34f, -2.4f, 0.45f, 0.05f));  // the shine
        };
    }
    if (name == "icon_lock") {
        return [](P p) {
            float body = roundBox(p - P{0, 0.28f}, {0.62f, 0.48f}, 0.14f);
            float shackle = arc(p, {0, -0.22f}, 0.36f, -1.5708f, 1.5708f, 0.11f);
            shackle = std::min(shackle, segment(p, {-0.36f, -0.22f}, {-0.36f, 0.0f}, 0.11f));
            shackle = std::min(shackle, segment(p, {0.36f, -0.22f}, {0.36f, 0.0f}, 0.11f));
            float d = std::min(body, shackle);
            float hole = std::min(circle(p, {0, 0.18f}, 0.13f), segment(p, {0, 0.18f}, {0, 0.46f}, 0.06f));
            return std::max(d, -hole);
        };
    }
    if (name == "icon_back") {
        return [](P p) {
            float d = segment(p, {-0.68f, 0}, {0.74f, 0}, 0.11f);
            d = std::min(d, segment(p, {-0.70f, 0}, {-0.12f, -0.58f}, 0.11f));
            return std::min(d, segment(p, {-0.70f, 0}, {-0.12f, 0.58f}, 0.11f));
        };
    }
    if (name == "icon_undo") {
        return [](P p) {
            static const std::vector<P> head{{-0.30f, -0.45f}, {0.14f, -0.80f}, {0.14f, -0.10f}};
            float d = arc(p, {0.10f, 0.10f}, 0.55f, 0.5f, 2.0f, 0.11f);
            return std::min(d, polygon(p, head) - 0.02f);
        };
    }
    if (name == "icon_reset") {
        return [](P p) {
            static const std::vector<P> head{{0.59f, -0.50f}, {0.92f, -0.02f}, {0.26f, -0.02f}};
            float d = arc(p, {0, 0}, 0.60f, 2.356f, 2.45f, 0.11f);
            return std::min(d, polygon(p, head) - 0.02f);
        };
    }
    if (name == "icon_tray") {
        // Pieces going back down into the tray.
        return [](P p) {
            float d = roundBox(p - P{-0.42f, -0.62f}, {0.17f, 0.17f}, 0.04f);
            d = std::min(d, roundBox(p - P{0.0f, -0.62f}, {0.17f, 0.17f}, 0.04f));
            d = std::min(d, roundBox(p - P{0.42f, -0.62f}, {0.17f, 0.17f}, 0.04f));
            d = std::min(d, segment(p, {0, -0.30f}, {0, 0.22f}, 0.09f));
            static const std::vector<P> head{{-0.26f, 0.08f}, {0.26f, 0.08f}, {0, 0.40f}};
            d = std::min(d, polygon(p, head) - 0.02f);
            // The tray: an open box.
            d = std::min(d, segment(p, {-0.80f, 0.36f}, {-0.80f, 0.80f}, 0.08f));
            d = std::min(d, segment(p, {-0.80f, 0.80f}, {0.80f, 0.80f}, 0.08f));
            return std::min(d, segment(p, {0.80f, 0.80f}, {0.80f, 0.36f}, 0.08f));
        };
    }
    if (name == "icon_check") {
        return [](P p) {
            return std::min(segment(p, {-0.62f, 0.02f}, {-0.18f, 0.46f}, 0.13f),
                            segment(p, {-0.18f, 0.46f}, {0.64f, -0.42f}, 0.13f));
        };
    }
    // Any icon drawn the other way round, for right-to-left screens.
    if (name.ends_with("_mirrored")) {
        Field f = iconField(name.substr(0, name.size() - 9));
        if (!f) return nullptr;
        return [f](P p) { return f({-p.x, p.y}); };
    }
    if (name == "icon_close") {
        return [](P p) {
            return std::min(segment(p, {-0.58f, -0.58f}, {0.58f, 0.58f}, 0.12f),
                            segment(p, {-0.58f, 0.58f}, {0.58f, -0.58f}, 0.12f));
        };
    }
    return nullptr;
}

}  // namespace

namespace {

constexpr std::string_view kDim = "_dim";
constexpr float kDimAlpha = 0.38f;

bool isDim(const std::string& name) {
    return name.size() > kDim.size() && name.compare(name.size() - kDim.size(), kDim.size(), kDim) == 0;
}

std::string undimmed(const std::string& name) { return isDim(name) ? name.substr(0, name.size() - kDim.size()) : name; }

}  // namespace

std::string iconName(const std::string& picture) {
    if (picture.empty()) return {};
    const std::string base = undimmed(picture);
    const std::string dim = isDim(picture) ? std::string(kDim) : std::string();
    if (iconField(base)) return base + dim;
    std::string prefixed = "icon_" + base;
    return iconField(prefixed) ? prefixed + dim : std::string();
}

bool knownIcon(const std::string& name) { return !iconName(name).empty(); }

bool rasterIcon(const std::string& name, int width, int height, Pixels& out) {
    const std::string full = iconName(name);
    Field f = iconField(undimmed(full));
    if (!f) return false;
    const float strength = isDim(full) ? kDimAlpha : 1.0f;
    out = blank(width, height);
    const float side = static_cast<float>(std::min(out.width, out.height));
    const float unit = side / 2;  // pixels per icon unit
    const float cx = static_cast<float>(out.width) / 2;
    const float cy = static_cast<float>(out.height) / 2;
    for (int y = 0; y < out.height; ++y) {
        for (int x = 0; x < out.width; ++x) {
            P p{(static_cast<float>(x) + 0.5f - cx) / unit, (static_cast<float>(y) + 0.5f - cy) / unit};
            float a = coverage(f(p) * unit) * strength;
            if (a > 0) put(out, x, y, kWhite, a);
        }
    }
    return true;
}

}  // namespace platform::sdl
