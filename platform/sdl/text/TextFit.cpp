#include "platform/sdl/text/TextFit.h"

#include <algorithm>
#include <cmath>
#include <string_view>

#include "base/Utf8.h"
#include "platform/sdl/text/TextRuns.h"

namespace platform::sdl {

namespace {

// Letters of the scripts that write no spaces between words (Hangul does).
bool breaksAnywhere(char32_t c) {
    return (c >= 0x3040 && c <= 0x30FF) || (c >= 0x3400 && c <= 0x4DBF) || (c >= 0x4E00 && c <= 0x9FFF) ||
           (c >= 0xF900 && c <= 0xFAFF) || (c >= 0x3000 && c <= 0x303F) || (c >= 0xFF00 && c <= 0xFFEF);
}

// Marks that may not begin a line of Chinese or Japanese.
bool mayNotStartLine(char32_t c) {
    static constexpr std::u32string_view kMarks =
        U"、。，．・：；？！ー）」』】〕〉》ぁぃぅぇぉっゃゅょゎァィゥェォッャュョヮヵヶ々゛゜";
    return kMarks.find(c) != std::u32string_view::npos;
}

bool mayNotEndLine(char32_t c) {
    static constexpr std::u32string_view kMarks = U"（「『【〔〈《";
    return kMarks.find(c) != std::u32string_view::npos;
}

struct Measured {
    bool fits = false;
    int width = 0;
    int height = 0;
};

class Fitter {
public:
    Fitter(const FitRequest& r, const MeasureText& m) : request_(r), measure_(m) {}

    Measured at(const std::string& text, int size) const {
        auto [w, h] = measure_(text, size);
        bool fits = (request_.width <= 0 || static_cast<float>(w) <= request_.width) &&
                    (request_.height <= 0 || static_cast<float>(h) <= request_.height);
        return {fits, w, h};
    }

    // The largest size from `lo` to `hi` at which the text fits, or 0.
    int largest(const std::string& text, int lo, int hi) const {
        if (hi < lo) return 0;
        Measured top = at(text, hi);
        if (top.fits) return hi;
        // Text grows about in proportion to its size: start near the answer.
        double share = 1;
        if (request_.width > 0 && top.width > 0) share = std::min(share, static_cast<double>(request_.width) / top.width);
        if (request_.height > 0 && top.height > 0) share = std::min(share, static_cast<double>(request_.height) / top.height);
        int s = std::clamp(static_cast<int>(std::floor(hi * share)), lo, hi - 1);
        if (at(text, s).fits) {
            while (s + 1 < hi && at(text, s + 1).fits) ++s;
            return s;
        }
        while (--s >= lo) {
            if (at(text, s).fits) return s;
        }
        return 0;
    }

    // The text with one more line: its widest line broken where the wider
    // half is narrowest. The text itself when no line can break.
    std::string oneMoreLine(const std::string& text, int size) const {
        std::vector<std::string> lines = splitLines(text);
        size_t widest = 0;
        int widestWidth = -1;
        for (size_t i = 0; i < lines.size(); ++i) {
            int w = measure_(lines[i], size).first;
            if (w > widestWidth) {
                widestWidth = w;
                widest = i;
            }
        }
        std::string best;
        int bestWidth = 0;
        for (size_t offset : breakOpportunities(lines[widest])) {
            std::string broken = breakAt(lines[widest], {offset});
            int w = measure_(broken, size).first;
            // On a tie the first line takes the extra letter.
            if (best.empty() || w <= bestWidth) {
                best = broken;
                bestWidth = w;
            }
        }
        if (best.empty()) return text;
        lines[widest] = best;
        std::string joined;
        for (size_t i = 0; i < lines.size(); ++i) joined += (i ? "\n" : "") + lines[i];
        return joined;
    }

    FittedText result(const std::string& text, int size, bool fits) const {
        auto [w, h] = measure_(text, size);
        return {text, size, w, h, static_cast<int>(splitLines(text).size()), fits};
    }

private:
    const FitRequest& request_;
    const MeasureText& measure_;
};

}  // namespace

std::vector<size_t> breakOpportunities(const std::string& line) {
    std::vector<size_t> offsets;
    if (!base::isValidUtf8(line)) return offsets;  // not well formed: no breaks
    std::u32string cps;
    std::vector<size_t> starts;
    for (size_t i = 0; i < line.size();) {
        const base::Utf8Step step = base::decodeUtf8Step(std::string_view(line).substr(i));
        cps.push_back(step.codePoint);
        starts.push_back(i);
        i += step.length;
    }
    for (size_t i = 1; i < cps.size(); ++i) {
        if (cps[i] == U' ') {
            // A space between two words, not at either end of the line.
            if (i + 1 < cps.size() && cps[i - 1] != U' ') offsets.push_back(starts[i]);
        } else if (breaksAnywhere(cps[i - 1]) && breaksAnywhere(cps[i]) && !mayNotStartLine(cps[i]) &&
                   !mayNotEndLine(cps[i - 1])) {
            offsets.push_back(starts[i]);
        }
    }
    return offsets;
}

std::string breakAt(const std::string& line, const std::vector<size_t>& offsets) {
    std::string out;
    size_t from = 0;
    for (size_t k : offsets) {
        if (k <= from || k >= line.size()) continue;
        out.append(line, from, k - from);
        out.push_back('\n');
        from = line[k] == ' ' ? k + 1 : k;
    }
    out.append(line, from, std::string::npos);
    return out;
}

FittedText fitText(const FitRequest& request, const MeasureText& measure) {
    Fitter f(request, measure);
    // A label that asks for less than the smallest readable size gets that size.
    const int smallest = std::max(1, request.minFontPixels);
    const int preferred = std::max(request.fontPixels, smallest);
    const std::string& text = request.text;
    if (f.at(text, preferred).fits) return f.result(text, preferred, true);

    const int lines = static_cast<int>(splitLines(text).size());
    const int single = f.largest(text, smallest, preferred);
    if (single > 0 && static_cast<float>(single) >= kShrinkBeforeWrapping * static_cast<float>(preferred)) {
        return f.result(text, single, true);
    }
    // More lines at a larger size, one break at a time.
    std::string wrapped = text;
    std::string bestWrapped;
    int wrappedSize = 0;
    for (int n = lines; n < request.maxLines; ++n) {
        std::string more = f.oneMoreLine(wrapped, preferred);
        if (more == wrapped) break;
        wrapped = std::move(more);
        int size = f.largest(wrapped, smallest, preferred);
        if (size > wrappedSize) {
            wrappedSize = size;
            bestWrapped = wrapped;
        }
        if (static_cast<float>(size) >= kShrinkBeforeWrapping * static_cast<float>(preferred)) break;
    }
    if (wrappedSize > single) return f.result(bestWrapped, wrappedSize, true);
    if (single > 0) return f.result(text, single, true);
    return f.result(wrapped, smallest, false);
}

}  // namespace platform::sdl
