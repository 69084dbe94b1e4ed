#pragma once
// How things look, as data the platform draws without knowing what they are:
// vector shapes (icons, marks), the look of a world object (a panel, or a
// square of a board that may join its neighbours into one shape), and the
// book of named icons and page colours a game hands the engine.

#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Math.h"

namespace engine {

// One part of a vector shape, in a box from -1 to 1 (y down). A part is added
// to the parts before it or cut out of them; distances are in those units.
struct ShapePart {
    enum class Kind {
        Circle,   // centre `a`, `radius`
        Segment,  // from `a` to `b`, `width` either side
        Arc,      // a ring of `radius` about `a` where the angle lies within `span` of `facing`, round ends
        Box,      // centre `a`, half size `b`, corners rounded by `radius`
        Polygon,  // `points`, grown by `width`
    };
    Kind kind = Kind::Circle;
    bool cut = false;
    Vec2 a;
    Vec2 b;
    float radius = 0;
    // Half the thickness of a segment or an arc; how far a polygon grows.
    float width = 0;
    // An arc's middle direction and half its sweep, in radians (0: to the right, y down).
    float facing = 0;
    float span = 0;
    std::vector<Vec2> points;

    bool operator==(const ShapePart&) const = default;
};

struct VectorShape {
    std::vector<ShapePart> parts;
    bool operator==(const VectorShape&) const = default;
};

namespace shape {
ShapePart circle(Vec2 centre, float radius);
ShapePart segment(Vec2 from, Vec2 to, float halfWidth);
ShapePart arc(Vec2 centre, float radius, float facing, float span, float halfWidth);
ShapePart box(Vec2 centre, Vec2 half, float radius = 0);
ShapePart polygon(std::vector<Vec2> points, float grow = 0);
// A regular star of `points` tips about the origin.
ShapePart star(int points, float outer, float inner, Vec2 centre = {});
ShapePart cut(ShapePart part);
}  // namespace shape

// The signed distance from p to the shape (negative inside), in shape units.
float shapeDistance(const VectorShape& shape, Vec2 p);

// Which neighbours of a board square belong to the same shape, as seen on
// the screen: the square is drawn without an edge towards them.
enum Join : unsigned {
    kJoinLeft = 1,
    kJoinRight = 2,
    kJoinUp = 4,
    kJoinDown = 8,
    kJoinUpLeft = 16,
    kJoinUpRight = 32,
    kJoinDownLeft = 64,
    kJoinDownRight = 128,
};

// The look of a world object. Looks are made once and live as long as the
// program: materials and the platform's caches hold them by address.
struct Look {
    // For people, logs and tests; the platform draws by the fields below.
    std::string name;

    enum class Kind {
        Panel,  // a rectangle in the material's colour
        Tile,   // a square of a board
    };
    Kind kind = Kind::Tile;

    // Panel: corners rounded by this fraction of the shorter side, and a drop shadow.
    float panelRadius = 0;
    bool panelShadow = false;

    // Tile. Fractions are of the square's side. Bare board shows around the
    // shape: `margin` at every edge that does not join a neighbour.
    float margin = 0;
    float cornerRadius = 0;  // at the shape's outer corners
    // The face is the material's colour, or, with a ground, that ground with
    // this much of the material's colour.
    bool hasGround = false;
    Color ground;
    float groundTint = 0;
    // Relief along the shape's outline, lit from the top left: within
    // `bevelWidth` of the edge the lit side is mixed towards white by
    // `bevelLit` (towards black when negative), the other side by
    // `bevelShaded` (towards white when positive).
    float bevelWidth = 0;
    float bevelLit = 0;
    float bevelShaded = 0;
    // A line along the outline in a darker shade of the face.
    float edgeWidth = 0;
    float edgeDarken = 0;
    // A dashed line inside the outline, this far in, in a lighter shade.
    float dashInset = 0;
    float dashWidth = 0;
    float dashLight = 0;
    // See-through: the face at `fillAlpha`, with a solid ring `ringWidth` wide.
    float fillAlpha = 1;
    float ringWidth = 0;
    // A mark in the middle of the square, `markSize` across, in a tone that
    // stands out from the face (dark on light faces, light on dark ones).
    const VectorShape* mark = nullptr;
    float markSize = 0;
};

// The named icons of a game and the colours of the page behind its screens,
// handed to the engine as a service (Engine::provide<LookBook>).
class LookBook {
public:
    // The page: a vertical gradient from top to bottom.
    Color pageTop{0.13f, 0.16f, 0.27f, 1};
    Color pageBottom{0.06f, 0.07f, 0.13f, 1};
    // The keyboard's focus ring.
    Color focusRing{1, 1, 1, 1};

    void addIcon(std::string name, VectorShape shape);
    // The icon of that name, or none.
    const VectorShape* icon(std::string_view name) const;
    std::vector<std::string> iconNames() const;

private:
    std::map<std::string, VectorShape, std::less<>> icons_;
};

// How an image's picture name is read: an icon's name, optionally followed by
// "_mirrored" (drawn the other way round, for right-to-left screens) and then
// "_dim" (faint: a control with nothing to do). A name the book does not hold
// is also tried with "icon_" before it.
struct IconRef {
    const VectorShape* shape = nullptr;
    bool mirrored = false;
    bool dim = false;
    bool operator==(const IconRef&) const = default;
};
IconRef findIcon(const LookBook* book, std::string_view picture);

}  // namespace engine
