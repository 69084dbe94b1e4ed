#pragma once
// UTF-8, one way for the whole program: what counts as well formed (no stray
// continuation bytes, no overlong forms, no surrogates, nothing past
// U+10FFFF), how a text decodes to code points, and how an ill-formed part is
// replaced. Outside input (level files, stored records, driver lines) is
// checked with it before it is parsed; texts are drawn with its decoding.

#include <cstddef>
#include <string>
#include <string_view>

namespace base {

inline constexpr char32_t kReplacementCharacter = 0xFFFD;

// The code point at the start of a non-empty text and the bytes it takes. An
// ill-formed start decodes as U+FFFD over its maximal subpart (the longest
// start of a well-formed sequence, at least one byte), as the Unicode standard
// recommends and browsers do: "\xE2\x82" is one U+FFFD, "\xC0\x80" two.
struct Utf8Step {
    char32_t codePoint = kReplacementCharacter;
    size_t length = 1;
    bool wellFormed = false;
};
Utf8Step decodeUtf8Step(std::string_view text);

// True when every byte of `text` is part of a well-formed sequence.
bool isValidUtf8(std::string_view text);

// `text` with each ill-formed part replaced by U+FFFD, for quoting outside
// input in log lines and replies.
std::string toValidUtf8(std::string_view text);

// The code points of `text`, ill-formed parts as U+FFFD.
std::u32string decodeUtf8(std::string_view text);

// Appends one code point; a surrogate or a value past U+10FFFF appends U+FFFD.
void appendUtf8(std::string& out, char32_t codePoint);
std::string encodeUtf8(std::u32string_view codePoints);

}  // namespace base
