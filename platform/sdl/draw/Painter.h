#pragma once
// Draws a DrawList with an SDL renderer. Pictures (tiles, corners, icons) are
// drawn once into one texture, the atlas, next to a block of white that the
// filled rectangles use, so that a run of them is one SDL_RenderGeometry call
// whatever their looks and colours. Texts become textures of their own, kept
// by (text, font, size, colour).
//
// Most frames of a puzzle differ from the last one only in a few items (the
// held piece) between a start and an end that stay the same (the table; the
// controls over it). The start is kept in a texture of the whole drawable
// (the head layer), and the start with the end over it in a second one (the
// full layer), so that such a frame costs one copy and the items that moved.
// While a moving item overlaps an item of the end, frames start from the head
// layer and draw the end again.

#include <SDL.h>

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <tuple>
#include <vector>

#include "platform/sdl/draw/DrawList.h"
#include "platform/sdl/draw/QuadBatch.h"
#include "platform/sdl/draw/ShelfPacker.h"
#include "platform/sdl/text/TextRenderer.h"

namespace platform::sdl {

class Painter {
public:
    Painter(SDL_Renderer* renderer, TextRenderer& text);
    ~Painter();
    Painter(const Painter&) = delete;
    Painter& operator=(const Painter&) = delete;

    // Clears the whole drawable and draws the list (does not present).
    // `same` tells which items at either end are as in the list painted
    // before: ends that have stayed so for two frames go into the layers.
    // The pixels are the same as drawing every item.
    void paint(const DrawList& list, UnchangedEnds same = {});
    // The renderer lost its target textures: the layers must be drawn again.
    void forgetLayers();
    // The colour of the bars beside the game where the drawable is not of its
    // shape (near-black on the desktop; the page's own colour in the browser).
    void setLetterbox(engine::Color colour) { letterbox_ = colour; }
    // Which items of the last painted list came from a layer.
    UnchangedEnds layerItems() const { return layerUsed_; }
    // SDL_RenderGeometry calls made so far (each is one draw of the renderer).
    long drawCalls() const { return batch_.calls(); }

private:
    engine::Color letterbox_{8 / 255.0f, 9 / 255.0f, 16 / 255.0f, 1};
    struct Cached {
        SDL_Texture* texture = nullptr;
        int width = 0;
        int height = 0;
        uint64_t lastUsed = 0;
    };
    template <typename Key>
    using Cache = std::map<Key, Cached>;
    using TileKey = std::tuple<uintptr_t, int, uint32_t, unsigned>;      // look, size, colour, joins
    using IconKey = std::tuple<uintptr_t, bool, bool, int, int>;         // shape, mirrored, dim, w, h
    using TextKey = std::tuple<std::string, int, bool, uint32_t, int>;   // text, size, bold, colour, align

    void drawItems(const std::vector<DrawItem>& items, size_t from, size_t to);
    void drawItem(const DrawItem& item);
    struct Layer {
        SDL_Texture* texture = nullptr;
        std::vector<DrawItem> items;  // what it shows (the head layer) or adds (the full layer)
    };
    // Makes `layer` a texture of the drawable's size, drawn into from now
    // on; false (and nothing drawn into) when it cannot be.
    bool beginLayer(Layer& layer, int width, int height);
    void endLayer();
    void dropLayer(Layer& layer);
    // Whether the items at the start (`atEnd` false) or end of `items` are the layer's.
    static bool layerMatches(const Layer& layer, const std::vector<DrawItem>& items, bool atEnd);
    // Whether an item between the ends may cover a pixel of one at the end.
    bool middleTouchesTail(const std::vector<DrawItem>& items, UnchangedEnds ends);
    // The pixels an item may touch; nothing when it draws nothing.
    std::optional<engine::Rect> inkOf(const DrawItem& item);
    // Where a text item's texture goes.
    const Cached* placeText(const DrawItem& item, SDL_FRect& dst);
    void clear();
    void setClip(const SDL_Rect* clip);
    void drawTile(const DrawItem& item);
    void drawPanel(const DrawItem& item);
    void drawRoundRect(SDL_FRect r, float radius, engine::Color color);
    void drawRing(const DrawItem& item);
    void drawIcon(const DrawItem& item);
    void drawText(const DrawItem& item);
    void drawBackdrop(const DrawItem& item);
    const Cached* textTexture(const std::string& text, int size, bool bold, engine::Color color, engine::TextAlign align);
    Cached makeTexture(const Pixels& pixels);
    template <typename Key>
    void trim(Cache<Key>& cache, size_t limit);

    // The picture under `key` in the atlas, drawn by `make` the first time;
    // in a texture of its own when the atlas cannot hold it.
    template <typename Key, typename Make>
    Sprite picture(std::map<Key, AtlasSlot>& placed, Cache<Key>& own, const Key& key, Make make);
    std::optional<AtlasSlot> placeInAtlas(const Pixels& pixels);
    bool makeAtlas(int side);
    void emptyAtlas();
    Sprite spriteOf(const AtlasSlot& slot) const;
    Sprite white() const;

    SDL_Renderer* renderer_;
    TextRenderer& text_;
    QuadBatch batch_;
    uint64_t frame_ = 0;

    SDL_Texture* atlas_ = nullptr;
    ShelfPacker packer_{0, 0};
    AtlasSlot white_;
    uint64_t atlasEmptiedIn_ = 0;  // the frame that last found the atlas full
    std::map<TileKey, AtlasSlot> atlasTiles_;
    std::map<int, AtlasSlot> atlasCorners_;
    std::map<IconKey, AtlasSlot> atlasIcons_;
    Cache<TileKey> tiles_;
    Cache<int> corners_;
    Cache<IconKey> icons_;
    Cache<TextKey> texts_;

    Layer head_;
    Layer full_;  // head_ with the items of the end over it
    int layerWidth_ = 0;
    int layerHeight_ = 0;
    UnchangedEnds lastSame_;
    UnchangedEnds layerUsed_;
};

uint32_t packColor(engine::Color c);

// A picture of `size` texels stretched over `pixels` pixels may land pixel
// centres exactly between two texels. Which one is drawn then depends on
// rounding, and in the atlas on where the picture sits; in a texture of its
// own such a tile is drawn the same wherever it is.
bool stretchHasTies(int size, int pixels);

}  // namespace platform::sdl
