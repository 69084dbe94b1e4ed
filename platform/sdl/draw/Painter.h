#pragma once
// Draws a DrawList with an SDL renderer. Pictures (tiles, corners, icons)
// and texts become textures once and are kept while they are in use; text
// textures are kept by (text, font, size, colour).

#include <SDL.h>

#include <cstdint>
#include <map>
#include <string>
#include <tuple>

#include "platform/sdl/draw/DrawList.h"
#include "platform/sdl/text/TextRenderer.h"

namespace plix_sdl {

class Painter {
public:
    Painter(SDL_Renderer* renderer, TextRenderer& text);
    ~Painter();
    Painter(const Painter&) = delete;
    Painter& operator=(const Painter&) = delete;

    // Clears the whole drawable and draws the list (does not present).
    void paint(const DrawList& list, int drawableWidth, int drawableHeight);

    size_t cachedTextures() const { return tiles_.size() + corners_.size() + icons_.size() + texts_.size(); }

private:
    struct Cached {
        SDL_Texture* texture = nullptr;
        int width = 0;
        int height = 0;
        uint64_t lastUsed = 0;
    };
    template <typename Key>
    using Cache = std::map<Key, Cached>;
    using TileKey = std::tuple<int, int, uint32_t>;                      // look, size, colour
    using IconKey = std::tuple<std::string, int, int>;                   // name, w, h
    using TextKey = std::tuple<std::string, int, bool, uint32_t, int>;   // text, size, bold, colour, align

    void drawTile(const DrawItem& item);
    void drawPanel(const DrawItem& item);
    void drawRoundRect(SDL_FRect r, float radius, engine::Color color);
    void drawIcon(const DrawItem& item);
    void drawText(const DrawItem& item);
    void drawBackdrop(const DrawItem& item);
    const Cached* textTexture(const std::string& text, int size, bool bold, engine::Color color, engine::TextAlign align);
    Cached makeTexture(const Pixels& pixels);
    template <typename Key>
    void trim(Cache<Key>& cache, size_t limit);

    SDL_Renderer* renderer_;
    TextRenderer& text_;
    uint64_t frame_ = 0;
    Cache<TileKey> tiles_;
    Cache<int> corners_;
    Cache<IconKey> icons_;
    Cache<TextKey> texts_;
};

uint32_t packColor(engine::Color c);

}  // namespace plix_sdl
