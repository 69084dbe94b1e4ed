#pragma once
// What one frame shows, as a flat list of items in drawing order, in pixels
// of the drawable. Built from the scene without SDL so that the order, the
// looks and the clipping can be checked without a window, and so that a frame
// that would look the same as the last one is not drawn again.

#include <optional>
#include <string>
#include <vector>

#include "engine/Engine.h"
#include "engine/core/Math.h"
#include "engine/render/Look.h"
#include "engine/ui/Ui.h"
#include "platform/sdl/draw/Raster.h"

namespace platform::sdl {

struct DrawItem {
    enum class Kind {
        Backdrop,  // the canvas background (a vertical gradient from color to color2)
        Tile,      // a square of a board in a tile look
        Panel,     // a rounded rectangle (a world panel, a UI image); radius in pixels
        Icon,      // a vector picture
        Text,      // a label
        Ring,      // the outline of a rounded rectangle, `ringWidth` wide (the keyboard's focus)
    };
    Kind kind = Kind::Panel;
    engine::Rect rect;  // drawable pixels
    engine::Color color;
    engine::Color color2;
    // Tile: its look and the neighbours it joins (engine::Join bits).
    const engine::Look* look = nullptr;
    unsigned joins = 0;
    // Icon: its shape, turned and faint as its picture name says.
    engine::IconRef icon;
    float radius = 0;
    bool shadow = false;
    std::string name;  // for people and tests: the picture or the look's name; never drawn by
    // Text only.
    std::string text;
    float fontPixels = 0;
    float minFontPixels = 0;  // the label's smallest size, and its lines
    int maxLines = 1;
    engine::TextAlign align = engine::TextAlign::Center;
    bool bold = false;
    float scale = 1;  // drawn that much larger about the rect's centre (a pulse)
    float ringWidth = 0;  // Ring only, in pixels
    // Drawn only inside this rectangle (drawable pixels).
    std::optional<engine::Rect> clip;

    bool operator==(const DrawItem&) const = default;
};

struct DrawList {
    std::vector<DrawItem> items;
    // Something on it changes with time alone (a pulse): keep frames coming.
    bool animating = false;
    bool operator==(const DrawList& o) const { return items == o.items; }
};

// Which items of `now` are as they were in `before`: the first `head` and
// the last `tail`, which never overlap (head + tail <= the size of either).
struct UnchangedEnds {
    size_t head = 0;
    size_t tail = 0;
    bool operator==(const UnchangedEnds&) const = default;
};
UnchangedEnds unchangedEnds(const DrawList& now, const DrawList& before);

// How long the hint counter pulses after "IncreaseHintTrigger".
inline constexpr double kPulseSeconds = 0.6;
// A pressed button shrinks to this size, about its centre.
inline constexpr float kPressedScale = 0.94f;

// How many primitives a list is made of: filled rectangles (and the
// backdrop), texture copies (tiles, corners, icons) and text textures. The
// painter sends them in far fewer draws (one atlas, layers); the benchmark's
// minimal program draws this many one by one.
struct DrawCounts {
    int rects = 0;
    int textures = 0;
    int texts = 0;
};
DrawCounts countDraws(const DrawList& list);

// UI layers from this one on (advertisement cards, notes) are drawn over the
// world objects that stand above the interface (Renderer::kAboveInterface).
inline constexpr int kModalLayer = 50;

// The keyboard's focus ring, in canvas pixels: this far outside the focused
// control, and this wide.
inline constexpr float kFocusRingGap = 10;
inline constexpr float kFocusRingWidth = 7;

// Everything of the current scene: backdrop, UI controls of negative layers,
// the world through the main camera (drawOrder; then farther first; then
// creation order), then the other UI controls (layer, then creation order)
// up to kModalLayer, the world objects above the interface, and the UI
// controls of kModalLayer and up. A DrawBounce scales a world object's
// picture about its centre (and keeps frames coming while it lasts). Icons
// and the page's colours come from the engine's LookBook. The keyboard's
// focus ring (around the focused button, else around what a screen asked
// for) comes over all of it but the modal controls, unless it marks one of them.
DrawList buildDrawList(engine::Engine& engine);

}  // namespace platform::sdl
