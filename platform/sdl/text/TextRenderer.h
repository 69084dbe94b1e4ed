#pragma once
// Text of the interface as SDL surfaces: SDL2_ttf with HarfBuzz shaping, one
// font per run (see TextRuns), Arabic right to left, "\n" line breaks, line
// heights from each font's own metrics. Needs TTF_Init().

#include <SDL.h>
#include <SDL_ttf.h>

#include <map>
#include <memory>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "engine/core/Math.h"
#include "engine/ui/Ui.h"
#include "platform/sdl/text/FontLibrary.h"
#include "platform/sdl/text/TextFit.h"
#include "platform/sdl/text/TextRuns.h"

namespace platform::sdl {

struct SurfaceDeleter {
    void operator()(SDL_Surface* s) const { SDL_FreeSurface(s); }
};
using SurfacePtr = std::unique_ptr<SDL_Surface, SurfaceDeleter>;

class TextRenderer {
public:
    explicit TextRenderer(FontSet fonts);
    ~TextRenderer();
    TextRenderer(const TextRenderer&) = delete;
    TextRenderer& operator=(const TextRenderer&) = delete;

    const FontSet& fonts() const { return fonts_; }

    // The text drawn in `color`, lines aligned within the widest line; null
    // for an empty text or when no font could be opened.
    SurfacePtr render(const std::string& text, int pixelSize, bool bold, engine::Color color,
                      engine::TextAlign align);

    // The size render() gives the text, without drawing it: {width, height}.
    std::pair<int, int> measure(const std::string& text, int pixelSize, bool bold);

    // The text fitted into a label's rectangle (see TextFit.h), measured with
    // these fonts; remembered, as labels ask again every frame.
    const FittedText& fit(const FitRequest& request, bool bold);

    // The letters of `text` that no font of ours can draw (line breaks and
    // other control characters aside).
    std::u32string missingGlyphs(const std::string& text);

    // Runs of a line as they will be drawn.
    std::vector<TextRun> runsOf(const std::string& line);

    // The face of that kind and weight set to this size, or null. It stays
    // open until the renderer goes; the next call for another size of the
    // same face changes its size.
    TTF_Font* font(FaceKind kind, bool bold, int pixelSize);

private:
    bool covers(FaceKind kind, char32_t c);

    FontSet fonts_;
    using FitKey = std::tuple<std::string, int, int, int, float, float, bool>;
    std::map<FitKey, FittedText> fits_;
    struct OpenFace {
        TTF_Font* font = nullptr;
        int pixelSize = 0;  // the size it is set to
    };
    std::map<std::pair<int, bool>, OpenFace> open_;
    // Faces at one size, only to ask which letters they have.
    TTF_Font* probe_[3] = {nullptr, nullptr, nullptr};
};

}  // namespace platform::sdl
