#include "platform/sdl/draw/Painter.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace plix_sdl {

namespace {

Uint8 channel(float v) { return static_cast<Uint8>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f)); }

SDL_FRect toF(const engine::Rect& r) { return {r.x, r.y, r.width, r.height}; }

const SDL_Color kLetterbox{8, 9, 16, 255};

}  // namespace

uint32_t packColor(engine::Color c) {
    return (uint32_t{channel(c.r)} << 24) | (uint32_t{channel(c.g)} << 16) | (uint32_t{channel(c.b)} << 8) |
           channel(c.a);
}

Painter::Painter(SDL_Renderer* renderer, TextRenderer& text) : renderer_(renderer), text_(text) {}

Painter::~Painter() {
    auto drop = [](auto& cache) {
        for (auto& [k, v] : cache) SDL_DestroyTexture(v.texture);
        cache.clear();
    };
    drop(tiles_);
    drop(corners_);
    drop(icons_);
    drop(texts_);
}

Painter::Cached Painter::makeTexture(const Pixels& p) {
    Cached c;
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormatFrom(const_cast<uint8_t*>(p.rgba.data()), p.width, p.height, 32,
                                                        p.width * 4, SDL_PIXELFORMAT_RGBA32);
    if (!s) return c;
    c.texture = SDL_CreateTextureFromSurface(renderer_, s);
    SDL_FreeSurface(s);
    if (c.texture) {
        SDL_SetTextureBlendMode(c.texture, SDL_BLENDMODE_BLEND);
        c.width = p.width;
        c.height = p.height;
    }
    return c;
}

template <typename Key>
void Painter::trim(Cache<Key>& cache, size_t limit) {
    if (cache.size() <= limit) return;
    // Drop what the last frames did not use, oldest first.
    std::vector<std::pair<uint64_t, Key>> byAge;
    for (auto& [k, v] : cache) {
        if (v.lastUsed + 1 < frame_) byAge.emplace_back(v.lastUsed, k);
    }
    std::sort(byAge.begin(), byAge.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    for (auto& [age, key] : byAge) {
        if (cache.size() <= limit) break;
        auto it = cache.find(key);
        SDL_DestroyTexture(it->second.texture);
        cache.erase(it);
    }
}

void Painter::paint(const DrawList& list, int drawableWidth, int drawableHeight) {
    ++frame_;
    SDL_RenderSetClipRect(renderer_, nullptr);
    SDL_SetRenderDrawColor(renderer_, kLetterbox.r, kLetterbox.g, kLetterbox.b, kLetterbox.a);
    SDL_RenderClear(renderer_);
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
    (void)drawableWidth;
    (void)drawableHeight;
    for (const DrawItem& item : list.items) {
        if (item.clip) {
            SDL_Rect c{static_cast<int>(std::floor(item.clip->x)), static_cast<int>(std::floor(item.clip->y)),
                       static_cast<int>(std::ceil(item.clip->width)), static_cast<int>(std::ceil(item.clip->height))};
            SDL_RenderSetClipRect(renderer_, &c);
        }
        switch (item.kind) {
        case DrawItem::Kind::Backdrop: drawBackdrop(item); break;
        case DrawItem::Kind::Tile: drawTile(item); break;
        case DrawItem::Kind::Panel: drawPanel(item); break;
        case DrawItem::Kind::Icon: drawIcon(item); break;
        case DrawItem::Kind::Text: drawText(item); break;
        }
        if (item.clip) SDL_RenderSetClipRect(renderer_, nullptr);
    }
    trim(tiles_, 384);
    trim(icons_, 128);
    trim(corners_, 64);
    trim(texts_, 768);
}

void Painter::drawBackdrop(const DrawItem& item) {
    SDL_FRect r = toF(item.rect);
    auto vertex = [](float x, float y, engine::Color c) {
        return SDL_Vertex{{x, y}, {channel(c.r), channel(c.g), channel(c.b), channel(c.a)}, {0, 0}};
    };
    SDL_Vertex v[4] = {vertex(r.x, r.y, item.color), vertex(r.x + r.w, r.y, item.color),
                       vertex(r.x + r.w, r.y + r.h, item.color2), vertex(r.x, r.y + r.h, item.color2)};
    const int indices[6] = {0, 1, 2, 0, 2, 3};
    SDL_RenderGeometry(renderer_, nullptr, v, 4, indices, 6);
}

void Painter::drawTile(const DrawItem& item) {
    int size = std::max(2, static_cast<int>(std::lround(std::min(item.rect.width, item.rect.height))));
    TileKey key{static_cast<int>(item.tile), size, packColor(item.color)};
    auto it = tiles_.find(key);
    if (it == tiles_.end()) it = tiles_.emplace(key, makeTexture(rasterTile(item.tile, size, item.color))).first;
    it->second.lastUsed = frame_;
    if (!it->second.texture) return;
    SDL_FRect dst = toF(item.rect);
    SDL_RenderCopyF(renderer_, it->second.texture, nullptr, &dst);
}

void Painter::drawRoundRect(SDL_FRect r, float radiusF, engine::Color color) {
    SDL_SetRenderDrawColor(renderer_, channel(color.r), channel(color.g), channel(color.b), channel(color.a));
    int radius = static_cast<int>(std::lround(std::min({radiusF, r.w / 2, r.h / 2})));
    if (radius < 1) {
        SDL_RenderFillRectF(renderer_, &r);
        return;
    }
    auto it = corners_.find(radius);
    if (it == corners_.end()) it = corners_.emplace(radius, makeTexture(rasterCorner(radius))).first;
    it->second.lastUsed = frame_;
    const float rr = static_cast<float>(radius);
    // Three bands that do not overlap, so see-through colours stay even.
    SDL_FRect bands[3] = {{r.x + rr, r.y, r.w - 2 * rr, r.h},
                          {r.x, r.y + rr, rr, r.h - 2 * rr},
                          {r.x + r.w - rr, r.y + rr, rr, r.h - 2 * rr}};
    SDL_RenderFillRectsF(renderer_, bands, 3);
    SDL_Texture* t = it->second.texture;
    if (!t) return;
    SDL_SetTextureColorMod(t, channel(color.r), channel(color.g), channel(color.b));
    SDL_SetTextureAlphaMod(t, channel(color.a));
    const SDL_RendererFlip flips[4] = {SDL_FLIP_NONE, SDL_FLIP_HORIZONTAL, SDL_FLIP_VERTICAL,
                                       static_cast<SDL_RendererFlip>(SDL_FLIP_HORIZONTAL | SDL_FLIP_VERTICAL)};
    const SDL_FRect at[4] = {{r.x, r.y, rr, rr},
                             {r.x + r.w - rr, r.y, rr, rr},
                             {r.x, r.y + r.h - rr, rr, rr},
                             {r.x + r.w - rr, r.y + r.h - rr, rr, rr}};
    for (int i = 0; i < 4; ++i) SDL_RenderCopyExF(renderer_, t, nullptr, &at[i], 0, nullptr, flips[i]);
}

void Painter::drawPanel(const DrawItem& item) {
    SDL_FRect r = toF(item.rect);
    if (item.shadow) {
        float drop = std::max(2.0f, std::round(std::min(r.w, r.h) * 0.03f));
        SDL_FRect s{r.x, r.y + drop, r.w, r.h};
        drawRoundRect(s, item.radius, {0, 0, 0, 0.28f * item.color.a});
    }
    drawRoundRect(r, item.radius, item.color);
}

void Painter::drawIcon(const DrawItem& item) {
    int w = std::max(1, static_cast<int>(std::lround(item.rect.width)));
    int h = std::max(1, static_cast<int>(std::lround(item.rect.height)));
    IconKey key{item.name, w, h};
    auto it = icons_.find(key);
    if (it == icons_.end()) {
        Pixels p;
        rasterIcon(item.name, w, h, p);
        it = icons_.emplace(key, makeTexture(p)).first;
    }
    it->second.lastUsed = frame_;
    SDL_Texture* t = it->second.texture;
    if (!t) return;
    SDL_SetTextureColorMod(t, channel(item.color.r), channel(item.color.g), channel(item.color.b));
    SDL_SetTextureAlphaMod(t, channel(item.color.a));
    SDL_FRect dst = toF(item.rect);
    SDL_RenderCopyF(renderer_, t, nullptr, &dst);
}

const Painter::Cached* Painter::textTexture(const std::string& text, int size, bool bold, engine::Color color,
                                            engine::TextAlign align) {
    TextKey key{text, size, bold, packColor(color), static_cast<int>(align)};
    auto it = texts_.find(key);
    if (it == texts_.end()) {
        Cached c;
        if (SurfacePtr s = text_.render(text, size, bold, color, align)) {
            c.texture = SDL_CreateTextureFromSurface(renderer_, s.get());
            if (c.texture) {
                SDL_SetTextureBlendMode(c.texture, SDL_BLENDMODE_BLEND);
                SDL_SetTextureScaleMode(c.texture, SDL_ScaleModeLinear);
                c.width = s->w;
                c.height = s->h;
            }
        }
        it = texts_.emplace(key, c).first;
    }
    it->second.lastUsed = frame_;
    return it->second.texture ? &it->second : nullptr;
}

void Painter::drawText(const DrawItem& item) {
    int size = std::max(4, static_cast<int>(item.fontPixels));
    const Cached* c = textTexture(item.text, size, item.bold, item.color, item.align);
    if (!c) return;
    // Too wide (or too tall) for its rectangle: set again at a smaller size,
    // so long translations stay inside their buttons and stay sharp.
    float fit = 1;
    if (item.rect.width > 0 && c->width > item.rect.width) fit = item.rect.width / static_cast<float>(c->width);
    if (item.rect.height > 0 && c->height > item.rect.height * 1.15f)
        fit = std::min(fit, item.rect.height * 1.15f / static_cast<float>(c->height));
    if (fit < 1) {
        int smaller = std::max(4, static_cast<int>(std::floor(static_cast<float>(size) * fit)));
        if (const Cached* s = textTexture(item.text, smaller, item.bold, item.color, item.align)) c = s;
    }
    float w = static_cast<float>(c->width);
    float h = static_cast<float>(c->height);
    const engine::Rect& r = item.rect;
    float x = item.align == engine::TextAlign::Left ? r.x
            : item.align == engine::TextAlign::Right ? r.x + r.width - w
                                                     : r.x + (r.width - w) / 2;
    float y = r.y + (r.height - h) / 2;
    SDL_FRect dst{std::round(x), std::round(y), w, h};
    if (item.scale != 1) {
        float cx = r.x + r.width / 2;
        float cy = r.y + r.height / 2;
        dst = {cx + (dst.x - cx) * item.scale, cy + (dst.y - cy) * item.scale, w * item.scale, h * item.scale};
    }
    SDL_RenderCopyF(renderer_, c->texture, nullptr, &dst);
}

}  // namespace plix_sdl
