#include "platform/sdl/text/TextRuns.h"

#include <algorithm>

#include "base/Utf8.h"

namespace platform::sdl {

bool isArabicLetter(char32_t c) {
    return (c >= 0x0600 && c <= 0x06FF && !(c >= 0x0660 && c <= 0x0669)) || (c >= 0x0750 && c <= 0x077F) ||
           (c >= 0x08A0 && c <= 0x08FF) || (c >= 0xFB50 && c <= 0xFDFF) || (c >= 0xFE70 && c <= 0xFEFF);
}

bool isCjkLetter(char32_t c) {
    return (c >= 0x1100 && c <= 0x11FF) || (c >= 0x2E80 && c <= 0x9FFF) || (c >= 0xA960 && c <= 0xA97F) ||
           (c >= 0xAC00 && c <= 0xD7FF) || (c >= 0xF900 && c <= 0xFAFF) || (c >= 0xFE30 && c <= 0xFE4F) ||
           (c >= 0xFF00 && c <= 0xFFEF) || (c >= 0x20000 && c <= 0x3FFFF);
}

bool isNeutral(char32_t c) {
    if (c < 0x80) return !((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'));
    return (c >= 0x2000 && c <= 0x206F) || c == 0x00A0;
}

namespace {

bool isDigit(char32_t c) { return (c >= '0' && c <= '9') || (c >= 0x0660 && c <= 0x0669); }

struct Piece {
    std::u32string text;
    FaceKind face;
    bool rtl;
};

FaceKind faceOfLetter(char32_t c) {
    if (isArabicLetter(c)) return FaceKind::Arabic;
    if (isCjkLetter(c)) return FaceKind::Cjk;
    return FaceKind::Latin;
}

// Faces in the order we try them when the natural one lacks a letter.
constexpr FaceKind kFallbacks[3] = {FaceKind::Latin, FaceKind::Arabic, FaceKind::Cjk};

FaceKind faceFor(char32_t c, FaceKind wanted, const Covers& covers) {
    if (covers(wanted, c)) return wanted;
    for (FaceKind f : kFallbacks) {
        if (covers(f, c)) return f;
    }
    return wanted;
}

}  // namespace

std::vector<TextRun> layoutLine(std::string_view line, const Covers& covers) {
    std::u32string cps = base::decodeUtf8(line);
    bool paragraphRtl = std::any_of(cps.begin(), cps.end(), isArabicLetter);

    // Direction of each letter: strong letters decide; digits read left to
    // right; neutrals take the direction of the letters on both sides when
    // they agree, else the paragraph's.
    const size_t n = cps.size();
    std::vector<int> dir(n, -1);  // 1 rtl, 0 ltr, -1 undecided
    for (size_t i = 0; i < n; ++i) {
        if (isArabicLetter(cps[i])) dir[i] = 1;
        else if (isDigit(cps[i]) || !isNeutral(cps[i])) dir[i] = 0;
    }
    for (size_t i = 0; i < n; ++i) {
        if (dir[i] != -1) continue;
        size_t j = i;
        while (j < n && dir[j] == -1) ++j;
        int before = i > 0 ? dir[i - 1] : (paragraphRtl ? 1 : 0);
        int after = j < n ? dir[j] : (paragraphRtl ? 1 : 0);
        int d = before == after ? before : (paragraphRtl ? 1 : 0);
        for (size_t k = i; k < j; ++k) dir[k] = d;
        i = j;
    }

    // Faces: a neutral keeps the face of the letter before it (or after it at
    // the start) so that spacing comes from one font.
    std::vector<FaceKind> face(n, FaceKind::Latin);
    FaceKind current = paragraphRtl ? FaceKind::Arabic : FaceKind::Latin;
    for (size_t i = 0; i < n; ++i) {
        if (!isNeutral(cps[i])) {
            current = faceOfLetter(cps[i]);
            break;
        }
    }
    for (size_t i = 0; i < n; ++i) {
        FaceKind wanted = current;
        if (!isNeutral(cps[i])) {
            current = wanted = faceOfLetter(cps[i]);
        } else if (dir[i] == 1) {
            wanted = FaceKind::Arabic;  // it sits in the Arabic part of the line
        } else if (current == FaceKind::Arabic) {
            wanted = FaceKind::Latin;
        }
        face[i] = faceFor(cps[i], wanted, covers);
    }

    std::vector<Piece> logical;
    for (size_t i = 0; i < n; ++i) {
        bool rtl = dir[i] == 1;
        if (logical.empty() || logical.back().face != face[i] || logical.back().rtl != rtl) {
            logical.push_back({{}, face[i], rtl});
        }
        logical.back().text.push_back(cps[i]);
    }

    // Visual order: in a right-to-left line the runs go from right to left,
    // except that neighbouring left-to-right runs keep their own order.
    std::vector<Piece> visual;
    if (!paragraphRtl) {
        visual = std::move(logical);
    } else {
        for (size_t i = logical.size(); i > 0;) {
            size_t end = i;
            size_t start = i - 1;
            if (!logical[start].rtl) {
                while (start > 0 && !logical[start - 1].rtl) --start;
            }
            for (size_t k = start; k < end; ++k) visual.push_back(std::move(logical[k]));
            i = start;
        }
    }
    std::vector<TextRun> runs;
    for (auto& p : visual) runs.push_back({base::encodeUtf8(p.text), p.face, p.rtl});
    return runs;
}

std::vector<std::string> splitLines(std::string_view text) {
    std::vector<std::string> lines;
    size_t start = 0;
    for (;;) {
        size_t nl = text.find('\n', start);
        lines.emplace_back(text.substr(start, nl == std::string_view::npos ? std::string_view::npos : nl - start));
        if (nl == std::string_view::npos) break;
        start = nl + 1;
    }
    return lines;
}

}  // namespace platform::sdl
