#pragma once
// Fitting a label's text into its rectangle: the largest font size, from the
// label's own size down to its smallest readable size, at which the text fits
// on one line, or else wrapped onto as many lines as the label allows. Where
// a line may break: at spaces, and between two letters of Chinese or Japanese
// (which write no spaces), never before the marks that may not start a line.
//
// The fit measures through a callback, so that the rule can be checked
// without fonts; TextRenderer::fit measures with the real ones.

#include <algorithm>
#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace platform::sdl {

struct FitRequest {
    std::string text;        // may hold "\n": those breaks are kept
    int fontPixels = 0;      // the size the label asks for
    int minFontPixels = 0;   // never smaller than this, even when asked
    int maxLines = 1;        // lines the text may take in all
    float width = 0;         // the rectangle; 0 means no limit that way
    float height = 0;
};

struct FittedText {
    std::string text;  // the text with the line breaks the fit chose
    int fontPixels = 0;
    int width = 0;     // as measured
    int height = 0;
    int lines = 1;
    // False when even the smallest size on the most lines is too big: the
    // text is then given at the smallest size, broken as well as it can be.
    bool fits = false;
};

// Width and height of a text (lines split at "\n") at a font size, in pixels.
using MeasureText = std::function<std::pair<int, int>(const std::string& text, int fontPixels)>;

// A single line that shrinks by more than this share of its size is broken
// onto more lines instead, when that gives a larger size.
inline constexpr float kShrinkBeforeWrapping = 0.8f;

FittedText fitText(const FitRequest& request, const MeasureText& measure);

// A line box holds the font's leading above and below its letters: a label's
// lines may overrun its rectangle's height by this share, their letters not.
inline constexpr float kLineBoxAllowance = 1.15f;

// What a label of that rectangle asks of the fit (every size in pixels).
inline FitRequest labelFit(std::string text, int fontPixels, int minFontPixels, int maxLines, float width,
                           float height) {
    return {std::move(text), fontPixels, minFontPixels, std::max(1, maxLines), width, height * kLineBoxAllowance};
}

// The places a line may break, as byte offsets into `line`: a break at
// offset k ends the first line before byte k (a space there is dropped).
std::vector<size_t> breakOpportunities(const std::string& line);

// `text` with the lines that the breaks at these offsets make (a space at a
// break is dropped).
std::string breakAt(const std::string& line, const std::vector<size_t>& offsets);

}  // namespace platform::sdl
