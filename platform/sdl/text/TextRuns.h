#pragma once
// Splits one line of text into runs that are each drawn with one font in one
// direction, and puts the runs in visual order. A line with Arabic letters
// reads right to left as a whole; numbers and Latin words inside it stay left
// to right. This is the small part of bidirectional layout the interface
// needs; shaping inside a run is HarfBuzz's (through SDL_ttf).

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/sdl/text/FontLibrary.h"

namespace platform::sdl {

struct TextRun {
    std::string utf8;
    FaceKind face = FaceKind::Latin;
    bool rightToLeft = false;
    bool operator==(const TextRun&) const = default;
};

// The kind of face a letter belongs to; nothing for spaces, digits and
// punctuation, which take the face of the letters around them.
bool isArabicLetter(char32_t c);
bool isCjkLetter(char32_t c);
bool isNeutral(char32_t c);

// Whether a face can draw a letter (fonts answer; tests may pretend).
using Covers = std::function<bool(FaceKind, char32_t)>;

// The runs of one line (no line breaks inside), left to right on screen.
std::vector<TextRun> layoutLine(std::string_view line, const Covers& covers);

// The lines of a text, split at "\n".
std::vector<std::string> splitLines(std::string_view text);

}  // namespace platform::sdl
