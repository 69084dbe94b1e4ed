/*
 * Turns UTF-8 text into one SDL surface and tells beforehand how large that surface will be. A
 * text is split into lines, layoutLine cuts each line into runs in screen order, and each run is
 * sized or drawn with the face of its kind. measure() and render() take the same steps, and fit()
 * depends on that: it picks a size through measure(), so a change to one walk belongs in both.
 * Faces for drawing change size from call to call, so a pointer from font() keeps its size only
 * until the next request for that kind and weight.
 */
#include "platform/sdl/text/TextRenderer.h"

#include <algorithm>
#include <cmath>

#include "base/Utf8.h"

namespace platform::sdl {

namespace {

// ISO 15924 script tags, which HarfBuzz uses to choose its shaping rules. All Cjk runs go as Hani,
// kana and hangul included.
const char* scriptOf(FaceKind kind) {
    switch (kind) {
    case FaceKind::Arabic: return "Arab";
    case FaceKind::Cjk: return "Hani";
    case FaceKind::Latin: break;
    }
    return "Latn";
}

// Clamped before scaling, as a value above 1 would not fit a Uint8. 0.5 gives 127.5, which rounds
// to 128.
Uint8 channel(float v) { return static_cast<Uint8>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f)); }

}  // namespace

TextRenderer::TextRenderer(FontSet fonts) : fonts_(std::move(fonts)) {}

// Must run before TTF_Quit(), since fonts cannot be closed after it. Both containers may hold
// nulls, from failed opens or slots not yet used.
TextRenderer::~TextRenderer() {
    for (auto& [key, face] : open_) {
        if (face.font) TTF_CloseFont(face.font);
    }
    for (TTF_Font* f : probe_) {
        if (f) TTF_CloseFont(f);
    }
}

TTF_Font* TextRenderer::font(FaceKind kind, bool bold, int pixelSize) {
    // Sizes outside 4 to 512 share the nearest limit, for measuring and drawing alike.
    pixelSize = std::clamp(pixelSize, 4, 512);
    // One face per kind and weight, set to each size as it is asked for: a
    // face opened for every size loaded its tables and worked out its hinting
    // again each time, about a millisecond per size on the first frame.
    auto key = std::make_pair(static_cast<int>(kind), bold);
    auto it = open_.find(key);
    if (it == open_.end()) {
        const FontFile& file = fonts_.file(kind, bold);
        TTF_Font* f = nullptr;
        if (!file.path.empty()) f = TTF_OpenFontIndex(file.path.c_str(), pixelSize, file.index);
        if (f) {
            // Without a bold file SDL_ttf thickens the regular one; a face that is already bold
            // must not be thickened twice.
            if (bold && !file.bold) TTF_SetFontStyle(f, TTF_STYLE_BOLD);
            TTF_SetFontHinting(f, TTF_HINTING_LIGHT);
        }
        // A failed open is stored as null too, so a missing font is not looked for again at every
        // call.
        it = open_.emplace(key, OpenFace{f, pixelSize}).first;
    }
    OpenFace& face = it->second;
    if (face.font && face.pixelSize != pixelSize) {
        // The recorded size stays unchanged on failure, so the next call tries to set it again.
        if (TTF_SetFontSize(face.font, pixelSize) != 0) return nullptr;
        face.pixelSize = pixelSize;
    }
    return face.font;
}

// Asks the regular file for either weight, so a text splits into the same runs bold or not. The
// probe faces are separate from open_, which keeps these questions from touching the size of a
// face in use.
bool TextRenderer::covers(FaceKind kind, char32_t c) {
    int k = static_cast<int>(kind);
    if (!probe_[k]) {
        const FontFile& file = fonts_.regular[k];
        if (file.path.empty()) return false;
        probe_[k] = TTF_OpenFontIndex(file.path.c_str(), 16, file.index);
        if (!probe_[k]) return false;
    }
    return TTF_GlyphIsProvided32(probe_[k], c) != 0;
}

std::vector<TextRun> TextRenderer::runsOf(const std::string& line) {
    return layoutLine(line, [this](FaceKind k, char32_t c) { return covers(k, c); });
}

std::u32string TextRenderer::missingGlyphs(const std::string& text) {
    std::u32string missing;
    for (const std::string& line : splitLines(text)) {
        for (const TextRun& run : runsOf(line)) {
            for (char32_t c : base::decodeUtf8(run.utf8)) {
                if (c < 0x20 || c == 0x7F) continue;
                // layoutLine tries every kind before it leaves a letter on its wanted face, so a
                // letter its own run's face lacks is in none of them.
                if (!covers(run.face, c) && missing.find(c) == std::u32string::npos) missing.push_back(c);
            }
        }
    }
    return missing;
}

std::pair<int, int> TextRenderer::measure(const std::string& text, int pixelSize, bool bold) {
    // The same line metrics as render() below.
    int width = 0;
    int height = 0;
    // The Latin face sets the least height of each line, so an empty line still takes up space.
    TTF_Font* base = font(FaceKind::Latin, bold, pixelSize);
    for (const std::string& line : splitLines(text)) {
        int ascent = 0;
        int descent = 0;
        int skip = 0;
        int lineWidth = 0;
        if (base) {
            ascent = TTF_FontAscent(base);
            // SDL_ttf gives the descent as a negative number below the baseline; here it is a
            // positive distance.
            descent = -TTF_FontDescent(base);
            skip = TTF_FontLineSkip(base);
        }
        for (const TextRun& run : runsOf(line)) {
            TTF_Font* f = font(run.face, bold, pixelSize);
            if (!f || run.utf8.empty()) continue;
            TTF_SetFontDirection(f, run.rightToLeft ? TTF_DIRECTION_RTL : TTF_DIRECTION_LTR);
            TTF_SetFontScriptName(f, scriptOf(run.face));
            int w = 0;
            int h = 0;
            if (TTF_SizeUTF8(f, run.utf8.c_str(), &w, &h) != 0) continue;
            ascent = std::max(ascent, TTF_FontAscent(f));
            descent = std::max(descent, -TTF_FontDescent(f));
            skip = std::max(skip, TTF_FontLineSkip(f));
            lineWidth += w;
        }
        width = std::max(width, lineWidth);
        // The larger of the two keeps tall faces from overlapping: skip 20 with ascent 18 and
        // descent 5 gives 23.
        height += std::max(skip, ascent + descent);
    }
    return {width, height};
}

// The reference points into the cache and holds until a later call empties it, so use it before
// asking for another fit.
const FittedText& TextRenderer::fit(const FitRequest& request, bool bold) {
    // Whatever can change the fit has to be part of the key, or a label would get the result of
    // another request.
    FitKey key{request.text, request.fontPixels, request.minFontPixels, request.maxLines, request.width,
               request.height, bold};
    if (auto it = fits_.find(key); it != fits_.end()) return it->second;
    // Labels whose text keeps changing (a countdown) must not grow this forever.
    if (fits_.size() > 4096) fits_.clear();
    FittedText fitted = fitText(request, [&](const std::string& t, int size) { return measure(t, size, bold); });
    return fits_.emplace(std::move(key), std::move(fitted)).first->second;
}

SurfacePtr TextRenderer::render(const std::string& text, int pixelSize, bool bold, engine::Color color,
                                engine::TextAlign align) {
    struct Placed {
        SurfacePtr surface;
        int ascent;
    };
    struct Line {
        std::vector<Placed> runs;
        int width = 0;
        int ascent = 0;
        int descent = 0;
        int skip = 0;
    };
    SDL_Color c{channel(color.r), channel(color.g), channel(color.b), channel(color.a)};
    // Runs are drawn first and placed afterwards, because the surface size and the baselines are
    // known only once every line is measured.
    std::vector<Line> lines;
    int width = 0;
    int height = 0;
    TTF_Font* base = font(FaceKind::Latin, bold, pixelSize);
    for (const std::string& text1 : splitLines(text)) {
        Line line;
        if (base) {
            line.ascent = TTF_FontAscent(base);
            line.descent = -TTF_FontDescent(base);
            line.skip = TTF_FontLineSkip(base);
        }
        for (const TextRun& run : runsOf(text1)) {
            TTF_Font* f = font(run.face, bold, pixelSize);
            if (!f || run.utf8.empty()) continue;
            TTF_SetFontDirection(f, run.rightToLeft ? TTF_DIRECTION_RTL : TTF_DIRECTION_LTR);
            TTF_SetFontScriptName(f, scriptOf(run.face));
            SurfacePtr s(TTF_RenderUTF8_Blended(f, run.utf8.c_str(), c));
            if (!s) continue;
            line.ascent = std::max(line.ascent, TTF_FontAscent(f));
            line.descent = std::max(line.descent, -TTF_FontDescent(f));
            line.skip = std::max(line.skip, TTF_FontLineSkip(f));
            line.width += s->w;
            line.runs.push_back({std::move(s), TTF_FontAscent(f)});
        }
        line.skip = std::max(line.skip, line.ascent + line.descent);
        width = std::max(width, line.width);
        height += line.skip;
        lines.push_back(std::move(line));
    }
    // An empty text is still one line with a height, but its width is 0, so it ends here.
    if (width <= 0 || height <= 0) return nullptr;

    SurfacePtr out(SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888));
    if (!out) return nullptr;
    // Empty pixels carry the text colour at alpha 0, so averaging neighbouring pixels when scaling
    // brings in no foreign colour.
    SDL_FillRect(out.get(), nullptr, SDL_MapRGBA(out->format, c.r, c.g, c.b, 0));
    int y = 0;
    for (Line& line : lines) {
        // With a widest line of 100, a line of 60 starts at 0, 40 or 20 for left, right and
        // centre.
        int x = align == engine::TextAlign::Left ? 0
              : align == engine::TextAlign::Right ? width - line.width
                                                  : (width - line.width) / 2;
        // Spare height is shared above and below. Skip 30, ascent 18 and descent 6 leave 6, so the
        // baseline is at y + 21, and a run with ascent 14 starts at y + 7.
        int baseline = y + (line.skip - line.ascent - line.descent) / 2 + line.ascent;
        for (Placed& p : line.runs) {
            // Copy, not blend: the target is empty and blending onto
            // transparent black would darken the letters' edges.
            SDL_SetSurfaceBlendMode(p.surface.get(), SDL_BLENDMODE_NONE);
            // Built anew for each run, since SDL_BlitSurface writes the clipped rectangle back
            // into it.
            SDL_Rect at{x, baseline - p.ascent, p.surface->w, p.surface->h};
            SDL_BlitSurface(p.surface.get(), nullptr, out.get(), &at);
            x += p.surface->w;
        }
        y += line.skip;
    }
    return out;
}

}  // namespace platform::sdl
