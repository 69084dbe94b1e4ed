/*
 * Paints a list of items by turning each one into textured quads, which a batch collects and sends
 * to SDL. Most quads read from one atlas texture, and a picture that finds no room there, or must
 * not sit there, gets a texture of its own in a cache. For each frame, paint() first decides how
 * much can come from two stored layers, refreshes those that pay off, copies one to the screen and
 * draws the remaining items over it. The frame counter ties the parts together: it ages the
 * caches, and it tells when the atlas fills up too often. The batch must be flushed before the
 * clip, the render target or a texture that queued quads still name is changed.
 */
#include "platform/sdl/draw/Painter.h"

#include <algorithm>
#include <cmath>
#include <numeric>
#include <vector>

namespace platform::sdl {

namespace {

// Clamping comes first, so a value outside 0 to 1 cannot wrap around in the byte. Halves round up:
// 0.5 gives 127.5 and so 128.
Uint8 channel(float v) { return static_cast<Uint8>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f)); }

SDL_Color colorOf(engine::Color c) { return {channel(c.r), channel(c.g), channel(c.b), channel(c.a)}; }

SDL_FRect toF(const engine::Rect& r) { return {r.x, r.y, r.width, r.height}; }

const SDL_Color kUntinted{255, 255, 255, 255};

// Big enough for every picture of a screen; grown when a frame needs more.
constexpr int kAtlasSide = 512;
constexpr int kWhiteSide = 4;

}  // namespace

// One byte for each channel with red on top, so opaque red is 0xFF0000FF. As a cache key it lets
// colours that round to the same bytes share one picture.
uint32_t packColor(engine::Color c) {
    return (uint32_t{channel(c.r)} << 24) | (uint32_t{channel(c.g)} << 16) | (uint32_t{channel(c.b)} << 8) |
           channel(c.a);
}

bool stretchHasTies(int size, int pixels) {
    if (size <= 0 || pixels <= 0 || size == pixels) return false;
    // Centre i samples at (2i + 1) * size / (2 * pixels): on a texel edge when
    // 2 * pixels / gcd(2 * pixels, size) is odd.
    int step = 2 * pixels / std::gcd(2 * pixels, size);
    // An odd number 2i + 1 can only be a multiple of the step when the step is odd. Size 4 over 6
    // pixels gives 12 / 4 = 3, and centre 1 samples at 3 * 4 / 12 = 1, right on an edge. Size 5
    // over 4 pixels gives a step of 8, so no centre meets an edge.
    return step % 2 == 1;
}

// If the atlas cannot be created, atlas_ stays null and picture() falls back to a texture for each
// picture.
Painter::Painter(SDL_Renderer* renderer, TextRenderer& text) : renderer_(renderer), text_(text), batch_(renderer) {
    makeAtlas(kAtlasSide);
}

// The textures are owned here but the renderer is not, so the renderer must outlive the painter.
Painter::~Painter() {
    auto drop = [](auto& cache) {
        for (auto& [k, v] : cache) SDL_DestroyTexture(v.texture);
        cache.clear();
    };
    drop(tiles_);
    drop(corners_);
    drop(icons_);
    drop(texts_);
    forgetLayers();
    if (atlas_) SDL_DestroyTexture(atlas_);
}

// The new texture is made before the old one is destroyed, so a failure leaves the old atlas and
// its slots usable. Success empties the slot maps, so pictures are rastered again when next asked
// for. Quads still queued from the old texture must be flushed by the caller.
bool Painter::makeAtlas(int side) {
    SDL_Texture* t = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC, side, side);
    if (!t) return false;
    SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
    // Nearest sampling reads a single texel, so pictures do not bleed into their neighbours in the
    // atlas as they would with linear filtering.
    SDL_SetTextureScaleMode(t, SDL_ScaleModeNearest);
    if (atlas_) SDL_DestroyTexture(atlas_);
    atlas_ = t;
    packer_ = ShelfPacker(side, side);
    emptyAtlas();
    return true;
}

// The slot maps and the packer have to be cleared together, since a slot left in a map would point
// at space that is handed out again. The white block goes in first, while there is certainly the
// most room, because filled rectangles depend on it.
void Painter::emptyAtlas() {
    atlasTiles_.clear();
    atlasCorners_.clear();
    atlasIcons_.clear();
    packer_.clear();
    Pixels block;
    block.width = kWhiteSide;
    block.height = kWhiteSide;
    block.rgba.assign(static_cast<size_t>(kWhiteSide * kWhiteSide * 4), 255);
    white_ = placeInAtlas(block).value_or(AtlasSlot{});
}

// Gives nothing when there is no atlas, no room or the upload fails; picture() treats these last
// two alike. The rows are tightly packed at four bytes a pixel, hence the pitch of width * 4.
std::optional<AtlasSlot> Painter::placeInAtlas(const Pixels& p) {
    if (!atlas_) return std::nullopt;
    std::optional<AtlasSlot> slot = packer_.place(p.width, p.height);
    if (!slot) return std::nullopt;
    SDL_Rect r{slot->x, slot->y, slot->width, slot->height};
    // SDL sends the draws queued from the atlas before it changes.
    if (SDL_UpdateTexture(atlas_, &r, p.rgba.data(), p.width * 4) != 0) return std::nullopt;
    return slot;
}

// The atlas is square, so one side length serves both axes: in an atlas of 512, a slot at x 128
// that is 64 wide spans 0.25 to 0.375. The result is outdated once the atlas is emptied or
// replaced, so use it at once and do not store it.
Sprite Painter::spriteOf(const AtlasSlot& s) const {
    // The coordinates SDL computes for a copy of that part of the texture.
    const float side = static_cast<float>(packer_.width());
    return {atlas_, static_cast<float>(s.x) / side, static_cast<float>(s.y) / side,
            static_cast<float>(s.x + s.width) / side, static_cast<float>(s.y + s.height) / side};
}

Sprite Painter::white() const {
    // The middle of the white block: every pixel of the quad reads pure white.
    const float side = static_cast<float>(packer_.width());
    float u = (static_cast<float>(white_.x) + kWhiteSide / 2.0f) / side;
    float v = (static_cast<float>(white_.y) + kWhiteSide / 2.0f) / side;
    // Both corners get the same coordinates, so a quad of any size reads one point, two texels
    // inside the block's edges.
    return {atlas_, u, v, u, v};
}

// Looks in the atlas first, then among the pictures with their own texture, and only then calls
// `make`. Only the latter are stamped with the frame, because trim() drops them one by one while
// the atlas is emptied as a whole. The sprite's texture is null if even the fallback failed, so
// callers check it.
template <typename Key, typename Make>
Sprite Painter::picture(std::map<Key, AtlasSlot>& placed, Cache<Key>& own, const Key& key, Make make) {
    if (auto it = placed.find(key); it != placed.end()) return spriteOf(it->second);
    auto ownIt = own.find(key);
    if (ownIt == own.end()) {
        Pixels p = make();
        std::optional<AtlasSlot> slot = placeInAtlas(p);
        if (!slot && atlas_) {
            // Full: start it again, once what is queued from it is sent.
            // Filled again within a frame or two, it is too small for the
            // screen: a bigger one then.
            batch_.flush();
            int side = packer_.width();
            SDL_RendererInfo info{};
            SDL_GetRendererInfo(renderer_, &info);
            int most = std::min(info.max_texture_width, info.max_texture_height);
            // Emptied in frame 10 and full again in frame 11, the atlas doubles, say from 512 to
            // 1024; full again only in frame 12, it is just emptied. As atlasEmptiedIn_ starts at
            // 0, an atlas that overflows in the very first frame grows at once.
            if (atlasEmptiedIn_ + 1 >= frame_ && side * 2 <= most) makeAtlas(side * 2);
            else emptyAtlas();
            atlasEmptiedIn_ = frame_;
            slot = placeInAtlas(p);
        }
        if (slot) {
            placed.emplace(key, *slot);
            return spriteOf(*slot);
        }
        // A failed texture is stored too, as null, so the picture is not rastered again for each
        // use.
        ownIt = own.emplace(key, makeTexture(p)).first;
    }
    ownIt->second.lastUsed = frame_;
    return {ownIt->second.texture, 0, 0, 1, 1};
}

Painter::Cached Painter::makeTexture(const Pixels& p) {
    Cached c;
    // The surface borrows the pixels without copying them, so `p` must live until the texture has
    // been created. Freeing the surface leaves the pixels alone.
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

// Entries used in this frame or the one before stay, even if the cache then remains over its
// limit: in frame 20, one last used in 18 may go and one used in 19 may not. Items shown from a
// layer can lose their pictures here without harm, as the layer holds the finished pixels.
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

void Painter::clear() {
    const SDL_Color bars = colorOf(letterbox_);
    SDL_SetRenderDrawColor(renderer_, bars.r, bars.g, bars.b, bars.a);
    SDL_RenderClear(renderer_);
}

// The clip applies to draws when they are sent, so quads queued under the old clip have to go out
// first. Null turns clipping off.
void Painter::setClip(const SDL_Rect* clip) {
    batch_.flush();
    SDL_RenderSetClipRect(renderer_, clip);
}

// Clearing the items along with the texture keeps layerMatches() from accepting the layer until it
// is drawn again.
void Painter::dropLayer(Layer& layer) {
    if (layer.texture) SDL_DestroyTexture(layer.texture);
    layer.texture = nullptr;
    layer.items.clear();
}

void Painter::forgetLayers() {
    dropLayer(head_);
    dropLayer(full_);
}

// The box errs on the large side, since missing a pixel would let an item be painted in the wrong
// order. For a text it needs the real placement, so this may render the text's texture as a side
// effect.
std::optional<engine::Rect> Painter::inkOf(const DrawItem& item) {
    engine::Rect r = item.rect;
    if (item.kind == DrawItem::Kind::Text) {
        SDL_FRect dst;
        if (!placeText(item, dst)) return std::nullopt;
        r = {dst.x, dst.y, dst.w, dst.h};
    } else if (item.kind == DrawItem::Kind::Panel && item.shadow) {
        // This must stay the same drop as in drawPanel(): a panel of 200 by 100 reaches 3 pixels
        // lower, and small ones at least 2.
        r.height += std::max(2.0f, std::round(std::min(r.width, r.height) * 0.03f));
    }
    // A pixel more all round: edges that only touch share no pixel, but
    // rounding must not decide that.
    float x0 = r.x - 1;
    float y0 = r.y - 1;
    float x1 = r.x + r.width + 1;
    float y1 = r.y + r.height + 1;
    if (item.clip) {
        // Rounded like the clip rectangle in drawItems(): x 10.6 with width 20.2 covers 10 to 31.
        x0 = std::max(x0, std::floor(item.clip->x));
        y0 = std::max(y0, std::floor(item.clip->y));
        x1 = std::min(x1, std::floor(item.clip->x) + std::ceil(item.clip->width));
        y1 = std::min(y1, std::floor(item.clip->y) + std::ceil(item.clip->height));
    }
    if (x1 <= x0 || y1 <= y0) return std::nullopt;
    return engine::Rect{x0, y0, x1 - x0, y1 - y0};
}

// The full layer already holds the end, so the middle gets drawn over it; that is right only if
// the two share no pixels. All of the middle is taken as one bounding box, so a true answer may be
// a false alarm, which costs a redraw but no wrong pixel. `ends.tail` must not exceed the number
// of items.
bool Painter::middleTouchesTail(const std::vector<DrawItem>& items, UnchangedEnds ends) {
    const size_t tailStart = items.size() - ends.tail;
    float x0 = 1e30f, y0 = 1e30f, x1 = -1e30f, y1 = -1e30f;
    for (size_t i = ends.head; i < tailStart; ++i) {
        if (auto r = inkOf(items[i])) {
            x0 = std::min(x0, r->x);
            y0 = std::min(y0, r->y);
            x1 = std::max(x1, r->x + r->width);
            y1 = std::max(y1, r->y + r->height);
        }
    }
    // With nothing visible in the middle the box is still inside out, from 1e30 to -1e30, and
    // cannot touch anything.
    if (x1 <= x0) return false;
    for (size_t i = tailStart; i < items.size(); ++i) {
        auto r = inkOf(items[i]);
        if (r && r->x < x1 && x0 < r->x + r->width && r->y < y1 && y0 < r->y + r->height) return true;
    }
    return false;
}

// Compares the stored items themselves, so a layer can be reused whatever `same` says. An empty
// layer does not match, and the count is checked before it is used to step back from the end.
bool Painter::layerMatches(const Layer& layer, const std::vector<DrawItem>& items, bool atEnd) {
    const size_t count = layer.items.size();
    if (!layer.texture || count == 0 || count > items.size()) return false;
    auto from = atEnd ? items.end() - static_cast<std::ptrdiff_t>(count) : items.begin();
    return std::equal(layer.items.begin(), layer.items.end(), from);
}

// The items are cleared before anything can fail, so a half-made layer cannot match later; the
// caller records them after drawing. An existing texture is reused without checking its size,
// which holds because paint() forgets the layers when the output size changes.
bool Painter::beginLayer(Layer& layer, int width, int height) {
    layer.items.clear();
    if (!layer.texture) {
        layer.texture = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, width, height);
        if (!layer.texture) return false;
        // Copied pixel for pixel over the whole drawable, replacing what was there.
        SDL_SetTextureBlendMode(layer.texture, SDL_BLENDMODE_NONE);
        SDL_SetTextureScaleMode(layer.texture, SDL_ScaleModeNearest);
    }
    // Quads still queued belong to the previous target and must be sent before the switch.
    batch_.flush();
    if (SDL_SetRenderTarget(renderer_, layer.texture) != 0) {
        dropLayer(layer);
        return false;
    }
    setClip(nullptr);
    return true;
}

void Painter::endLayer() {
    batch_.flush();
    SDL_SetRenderTarget(renderer_, nullptr);
}

// `same` only steers which layers are worth making. What a layer shows is checked against the
// items, and a new one is drawn from the current list, so a poor hint costs time and not
// correctness. If a layer cannot be made, its items are drawn directly.
void Painter::paint(const DrawList& list, UnchangedEnds same) {
    ++frame_;
    int width = 0;
    int height = 0;
    SDL_GetRendererOutputSize(renderer_, &width, &height);
    if (width != layerWidth_ || height != layerHeight_) {
        forgetLayers();
        layerWidth_ = width;
        layerHeight_ = height;
    }
    const std::vector<DrawItem>& items = list.items;
    const size_t n = items.size();
    // Only ends that held over the last two frames are likely to hold for
    // the next ones; ends that change every frame would cost a copy more.
    UnchangedEnds keep{std::min({same.head, lastSame_.head, n}), std::min(same.tail, lastSame_.tail)};
    // The two minimums can come from different frames, so together they may exceed the list: with
    // 10 items, a head of 7 and a tail of 5, the tail is cut to 3.
    keep.tail = std::min(keep.tail, n - keep.head);
    lastSame_ = same;

    bool useHead = layerMatches(head_, items, false);
    // The head is redrawn only to cover more items. A matching layer of 30 serves when 28 are
    // stable and is remade when 34 are; one that no longer matches counts as 0.
    if (keep.head > (useHead ? head_.items.size() : 0)) {
        dropLayer(full_);  // it was made from the old head
        useHead = beginLayer(head_, width, height);
        if (useHead) {
            clear();
            drawItems(items, 0, keep.head);
            endLayer();
            head_.items.assign(items.begin(), items.begin() + static_cast<std::ptrdiff_t>(keep.head));
        }
    }
    const size_t head = useHead ? head_.items.size() : 0;
    bool useFull = false;
    if (useHead) {
        const size_t tail = std::min(keep.tail, n - head);
        // A stored end that matches may still reach into the head when the list has become
        // shorter, hence the size check. If the middle overlaps it, the layer is not dropped for
        // that and can serve again once the overlap is over.
        useFull = layerMatches(full_, items, true) && full_.items.size() <= n - head &&
                  !middleTouchesTail(items, {head, full_.items.size()});
        if (tail > (useFull ? full_.items.size() : 0) && !middleTouchesTail(items, {head, tail})) {
            useFull = beginLayer(full_, width, height);
            if (useFull) {
                // The head's copy fills the whole target, so no clear is needed. It goes straight
                // to SDL, past the batch, which beginLayer() has just flushed.
                SDL_RenderCopy(renderer_, head_.texture, nullptr, nullptr);
                drawItems(items, n - tail, n);
                endLayer();
                full_.items.assign(items.end() - static_cast<std::ptrdiff_t>(tail), items.end());
            }
        }
    }
    layerUsed_ = {head, useFull ? full_.items.size() : 0};
    setClip(nullptr);
    if (useFull) {
        SDL_RenderCopy(renderer_, full_.texture, nullptr, nullptr);
    } else if (useHead) {
        SDL_RenderCopy(renderer_, head_.texture, nullptr, nullptr);
    } else {
        clear();
    }
    // With 50 items, a head of 40 and an end of 8, only items 40 and 41 are drawn here.
    drawItems(items, layerUsed_.head, n - layerUsed_.tail);
    // Must come before the trims, which destroy textures that queued quads may still name.
    batch_.flush();
    trim(tiles_, 384);
    trim(icons_, 128);
    trim(corners_, 64);
    trim(texts_, 768);
}

void Painter::drawItems(const std::vector<DrawItem>& items, size_t from, size_t to) {
    // The pictures and texts the items need are made first, then the items
    // drawn: a picture put into the atlas after a draw from it makes the
    // renderer finish that draw before the upload, a stall for every new
    // picture of a frame (the first frame has dozens).
    batch_.setDiscarding(true);
    // This pass runs the same drawing code for its side effects on the atlas and the caches alone,
    // so it needs no clip.
    for (size_t i = from; i < to; ++i) drawItem(items[i]);
    batch_.setDiscarding(false);

    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
    for (size_t i = from; i < to; ++i) {
        const DrawItem& item = items[i];
        if (item.clip) {
            SDL_Rect c{static_cast<int>(std::floor(item.clip->x)), static_cast<int>(std::floor(item.clip->y)),
                       static_cast<int>(std::ceil(item.clip->width)), static_cast<int>(std::ceil(item.clip->height))};
            setClip(&c);
        }
        drawItem(item);
        // The next item may have no clip of its own, so this one must not linger. Each clipped
        // item therefore splits the batch.
        if (item.clip) setClip(nullptr);
    }
}

void Painter::drawItem(const DrawItem& item) {
    switch (item.kind) {
    case DrawItem::Kind::Backdrop: drawBackdrop(item); break;
    case DrawItem::Kind::Tile: drawTile(item); break;
    case DrawItem::Kind::Panel: drawPanel(item); break;
    case DrawItem::Kind::Icon: drawIcon(item); break;
    case DrawItem::Kind::Text: drawText(item); break;
    case DrawItem::Kind::Ring: drawRing(item); break;
    }
}

void Painter::drawBackdrop(const DrawItem& item) {
    batch_.addGradient(white(), toF(item.rect), colorOf(item.color), colorOf(item.color2));
}

// The picture is a square of the rectangle's shorter side, stretched over the whole rectangle. Its
// colour is rastered in, so it is part of the key and the quad is untinted. The look is known by
// its address, so it must stay in place and unchanged while its pictures are cached.
void Painter::drawTile(const DrawItem& item) {
    int size = std::max(2, static_cast<int>(std::lround(std::min(item.rect.width, item.rect.height))));
    if (!item.look) return;
    TileKey key{reinterpret_cast<uintptr_t>(item.look), size, packColor(item.color), item.joins};
    auto make = [&] { return rasterTile(*item.look, size, item.color, item.joins); };
    const int w = static_cast<int>(std::lround(item.rect.width));
    const int h = static_cast<int>(std::lround(item.rect.height));
    Sprite sprite;
    // A tile of 60 by 40 is rastered at 40; over 60 pixels the step is 120 / 40 = 3, which is odd,
    // so it gets its own texture.
    if (stretchHasTies(size, w) || stretchHasTies(size, h)) {
        auto it = tiles_.find(key);
        if (it == tiles_.end()) it = tiles_.emplace(key, makeTexture(make())).first;
        it->second.lastUsed = frame_;
        sprite = {it->second.texture, 0, 0, 1, 1};
    } else {
        sprite = picture(atlasTiles_, tiles_, key, make);
    }
    if (!sprite.texture) return;
    batch_.add(sprite, toF(item.rect), kUntinted);
}

void Painter::drawRoundRect(SDL_FRect r, float radiusF, engine::Color color) {
    const SDL_Color tint = colorOf(color);
    // The radius is held to half the shorter side: 30 on a box of 100 by 40 becomes 20. The side
    // bands then have no height and are skipped, leaving a middle band 60 wide between the
    // corners.
    int radius = static_cast<int>(std::lround(std::min({radiusF, r.w / 2, r.h / 2})));
    if (radius < 1) {
        batch_.add(white(), r, tint);
        return;
    }
    const float rr = static_cast<float>(radius);
    // Three bands that do not overlap, so see-through colours stay even.
    const SDL_FRect bands[3] = {{r.x + rr, r.y, r.w - 2 * rr, r.h},
                                {r.x, r.y + rr, rr, r.h - 2 * rr},
                                {r.x + r.w - rr, r.y + rr, rr, r.h - 2 * rr}};
    for (const SDL_FRect& band : bands) {
        if (band.w > 0 && band.h > 0) batch_.add(white(), band, tint);
    }
    // One corner picture, mirrored, serves all four corners, and the colour comes from the tint,
    // so the radius alone is the key.
    Sprite corner = picture(atlasCorners_, corners_, radius, [&] { return rasterCorner(radius); });
    if (!corner.texture) return;
    batch_.add(corner, {r.x, r.y, rr, rr}, tint);
    batch_.add(corner, {r.x + r.w - rr, r.y, rr, rr}, tint, true, false);
    batch_.add(corner, {r.x, r.y + r.h - rr, rr, rr}, tint, false, true);
    batch_.add(corner, {r.x + r.w - rr, r.y + r.h - rr, rr, rr}, tint, true, true);
}

void Painter::drawRing(const DrawItem& item) {
    const SDL_FRect r = toF(item.rect);
    const SDL_Color tint = colorOf(item.color);
    const int width = std::max(1, static_cast<int>(std::lround(item.ringWidth)));
    // The radius is at least the ring's width, so that a corner piece is large enough to hold the
    // full thickness. The ring lies inside the item's rectangle.
    const int radius = std::max(width, static_cast<int>(std::lround(std::min({item.radius, r.w / 2, r.h / 2}))));
    const float rr = static_cast<float>(radius);
    const float w = static_cast<float>(width);
    // Four bands between the corners, which do not overlap them.
    const SDL_FRect bands[4] = {{r.x + rr, r.y, r.w - 2 * rr, w},
                                {r.x + rr, r.y + r.h - w, r.w - 2 * rr, w},
                                {r.x, r.y + rr, w, r.h - 2 * rr},
                                {r.x + r.w - w, r.y + rr, w, r.h - 2 * rr}};
    for (const SDL_FRect& band : bands) {
        if (band.w > 0 && band.h > 0) batch_.add(white(), band, tint);
    }
    // Ring corners share the corners' cache under keys of their own (negative).
    const int key = -(radius * 256 + width);
    Sprite corner = picture(atlasCorners_, corners_, key, [&] { return rasterRingCorner(radius, width); });
    if (!corner.texture) return;
    batch_.add(corner, {r.x, r.y, rr, rr}, tint);
    batch_.add(corner, {r.x + r.w - rr, r.y, rr, rr}, tint, true, false);
    batch_.add(corner, {r.x, r.y + r.h - rr, rr, rr}, tint, false, true);
    batch_.add(corner, {r.x + r.w - rr, r.y + r.h - rr, rr, rr}, tint, true, true);
}

void Painter::drawPanel(const DrawItem& item) {
    SDL_FRect r = toF(item.rect);
    if (item.shadow) {
        float drop = std::max(2.0f, std::round(std::min(r.w, r.h) * 0.03f));
        SDL_FRect s{r.x, r.y + drop, r.w, r.h};
        // The shadow goes first so that the panel covers it, and its alpha follows the panel's: at
        // 0.5 it is 0.14, so both fade together.
        drawRoundRect(s, item.radius, {0, 0, 0, 0.28f * item.color.a});
    }
    drawRoundRect(r, item.radius, item.color);
}

void Painter::drawIcon(const DrawItem& item) {
    int w = std::max(1, static_cast<int>(std::lround(item.rect.width)));
    int h = std::max(1, static_cast<int>(std::lround(item.rect.height)));
    if (!item.icon.shape) return;
    // Colour is absent from the key because it is applied as a tint, so an icon that changes
    // colour keeps its picture. A new pixel size does need a new one.
    const IconKey key{reinterpret_cast<uintptr_t>(item.icon.shape), item.icon.mirrored, item.icon.dim, w, h};
    Sprite sprite = picture(atlasIcons_, icons_, key,
                            [&] { return rasterIcon(*item.icon.shape, w, h, item.icon.mirrored, item.icon.dim); });
    if (!sprite.texture) return;
    batch_.add(sprite, toF(item.rect), colorOf(item.color));
}

// A text that cannot be rendered is cached as null and not tried again while its entry lasts. The
// pointer returned stays valid as the map grows, until trim() drops the entry at the end of a
// paint.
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

// Fits the label, gets its texture and aligns it in the rectangle. Both drawText() and inkOf() use
// it, so the overlap test sees the same place as the drawing. When it returns null, `dst` is not
// set.
const Painter::Cached* Painter::placeText(const DrawItem& item, SDL_FRect& dst) {
    int size = std::max(4, static_cast<int>(item.fontPixels));
    // Too wide (or too tall) for its rectangle: set smaller, or wrapped, so
    // long translations stay inside their buttons, readable and sharp.
    const FittedText& fitted = text_.fit(labelFit(item.text, size, static_cast<int>(item.minFontPixels), item.maxLines,
                                                  item.rect.width, item.rect.height),
                                         item.bold);
    // The text's own see-through is the draw's: a fading label keeps its texture.
    const engine::Color opaque{item.color.r, item.color.g, item.color.b, 1};
    const Cached* c = textTexture(fitted.text, fitted.fontPixels, item.bold, opaque, item.align);
    if (!c) return nullptr;
    float w = static_cast<float>(c->width);
    float h = static_cast<float>(c->height);
    const engine::Rect& r = item.rect;
    float x = item.align == engine::TextAlign::Left ? r.x
            : item.align == engine::TextAlign::Right ? r.x + r.width - w
                                                     : r.x + (r.width - w) / 2;
    float y = r.y + (r.height - h) / 2;
    // Whole pixels keep the text sharp: a texture 31 wide centred in 100 from x 10 lands on 44.5
    // and moves to 45. A scaled label is then spread about the rectangle's centre without
    // rounding.
    dst = {std::round(x), std::round(y), w, h};
    if (item.scale != 1) {
        float cx = r.x + r.width / 2;
        float cy = r.y + r.height / 2;
        dst = {cx + (dst.x - cx) * item.scale, cy + (dst.y - cy) * item.scale, w * item.scale, h * item.scale};
    }
    return c;
}

void Painter::drawText(const DrawItem& item) {
    SDL_FRect dst;
    if (const Cached* c = placeText(item, dst)) {
        // The texture already has the text's colour, so the tint is white and carries only the
        // alpha.
        batch_.add({c->texture, 0, 0, 1, 1}, dst, {255, 255, 255, channel(item.color.a)});
    }
}

}  // namespace platform::sdl
