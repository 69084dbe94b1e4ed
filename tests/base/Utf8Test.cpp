// UTF-8 as the whole program reads it: one table of the standard's hard cases
// (the edges of each sequence length, overlong forms, surrogates, values past
// U+10FFFF, bytes that never occur, sequences cut short) drives the check,
// the decoder, the replacement and the encoder, so that they cannot disagree.

#include "base/Utf8.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Compares each row's hand-written code points with what the functions return, then feeds results
// back in: repaired text must equal the encoded code points and pass the check itself. The step
// test walks the same rows but counts bytes and steps. The last test starts from code points,
// since no well-formed bytes stand for the values it needs.
constexpr char32_t R = base::kReplacementCharacter;

struct Case {
    const char* what;
    std::string bytes;
    // E2 82 before a letter is one part, as 82 may follow E2; E0 80 AF is three, as 80 may not
    // follow E0.
    std::u32string codePoints;  // as decoded; an ill-formed part is one U+FFFD per maximal subpart
    // Kept apart from codePoints because U+FFFD there does not prove bad input: EF BF BD is its
    // proper encoding.
    bool wellFormed;
};

// Literals are split after some hex escapes because a following letter such as "a" would be read
// as another hex digit. Text with a NUL needs its explicit length, or the string would end at the
// NUL.
const Case kCases[] = {
    {"empty", "", U"", true},
    {"ASCII with a NUL", std::string("a\0b", 3), std::u32string(U"a\0b", 3), true},
    {"U+007F, the last single byte", "\x7F", U"\x7F", true},
    {"U+0080, the first two bytes", "\xC2\x80", U"\x80", true},
    {"U+07FF, the last two bytes", "\xDF\xBF", U"\x7FF", true},
    {"U+0800, the first three bytes", "\xE0\xA0\x80", U"\x800", true},
    {"U+D7FF, just below the surrogates", "\xED\x9F\xBF", U"\xD7FF", true},
    {"U+E000, just above the surrogates", "\xEE\x80\x80", U"\xE000", true},
    {"U+FFFD itself", "\xEF\xBF\xBD", U"\xFFFD", true},
    {"U+FFFF, the last three bytes", "\xEF\xBF\xBF", U"\xFFFF", true},
    {"U+10000, the first four bytes", "\xF0\x90\x80\x80", U"\x10000", true},
    {"U+10FFFF, the last code point", "\xF4\x8F\xBF\xBF", U"\x10FFFF", true},
    {"words of three scripts", "Gr\xC3\xBC\xC3\x9F" "e \xE4\xBD\xA0 \xF0\x9F\x98\x80", U"Grüße 你 😀", true},
    {"a continuation byte alone", "\x80", {R}, false},
    {"two continuation bytes", "\x80\xBF", {R, R}, false},
    {"a lead byte alone", "\xCD", {R}, false},
    {"a lead byte before a letter", "\xCD" "a", {R, 'a'}, false},
    {"bytes never in UTF-8", "a\xFF\xFE" "b", {'a', R, R, 'b'}, false},
    {"F5, a lead past U+10FFFF", "\xF5\x80\x80\x80", {R, R, R, R}, false},
    {"overlong NUL", "\xC0\x80", {R, R}, false},
    {"overlong slash", "\xC0\xAF", {R, R}, false},
    {"overlong two bytes with C1", "\xC1\xBF", {R, R}, false},
    {"overlong three bytes", "\xE0\x80\xAF", {R, R, R}, false},
    {"overlong U+07FF in three bytes", "\xE0\x9F\xBF", {R, R, R}, false},
    {"overlong four bytes", "\xF0\x8F\xBF\xBF", {R, R, R, R}, false},
    {"the first surrogate", "\xED\xA0\x80", {R, R, R}, false},
    {"the last surrogate", "\xED\xBF\xBF", {R, R, R}, false},
    {"a surrogate pair", "\xED\xA0\xBD\xED\xB8\x80", {R, R, R, R, R, R}, false},
    {"past U+10FFFF", "\xF4\x90\x80\x80", {R, R, R, R}, false},
    {"five-byte form", "\xF8\x88\x80\x80\x80", {R, R, R, R, R}, false},
    {"three bytes cut short", "\xE4\xBD", {R}, false},
    {"four bytes cut short", "\xF0\x9F\x98", {R}, false},
    {"cut short before a letter", "\xE2\x82" "a", {R, 'a'}, false},
    {"the standard's own example", "a\xF1\x80\x80\xE1\x80\xC2" "b\x80" "c\x80\xBF" "d",
     {'a', R, R, R, 'b', R, 'c', R, R, 'd'}, false},
};

TEST(Utf8, TheCheckTheDecoderAndTheReplacementAgreeOnEveryHardCase) {
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(base::isValidUtf8(c.bytes), c.wellFormed);
        EXPECT_EQ(base::decodeUtf8(c.bytes), c.codePoints);
        const std::string repaired = base::toValidUtf8(c.bytes);
        // Repairing must equal decoding and encoding again: CD 61 becomes EF BF BD 61.
        EXPECT_EQ(repaired, base::encodeUtf8(c.codePoints));
        EXPECT_TRUE(base::isValidUtf8(repaired));
        if (c.wellFormed) {
            EXPECT_EQ(repaired, c.bytes);
            EXPECT_EQ(base::encodeUtf8(base::decodeUtf8(c.bytes)), c.bytes) << "a round trip keeps every byte";
        }
    }
}

TEST(Utf8, StepsCoverEveryByteOnce) {
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.what);
        size_t bytes = 0;
        size_t steps = 0;
        for (std::string_view rest = c.bytes; !rest.empty(); ++steps) {
            const base::Utf8Step step = base::decodeUtf8Step(rest);
            // A step of length 0 would keep this loop running for ever, and remove_prefix is
            // undefined past the end of the view.
            ASSERT_GE(step.length, 1u);
            ASSERT_LE(step.length, rest.size());
            bytes += step.length;
            rest.remove_prefix(step.length);
        }
        EXPECT_EQ(bytes, c.bytes.size());
        // Each step stands for one code point, replaced or not: F0 9F 98 is a single step of three
        // bytes.
        EXPECT_EQ(steps, c.codePoints.size());
    }
}

TEST(Utf8, TheEncoderNeverWritesASurrogateOrAValuePastTheLastCodePoint) {
    // Both ends of the surrogate range, the first value past U+10FFFF and the largest char32_t:
    // each becomes one replacement character, none is dropped.
    EXPECT_EQ(base::encodeUtf8(std::u32string{0xD800, 0xDFFF, 0x110000, 0xFFFFFFFF}),
              base::encodeUtf8(std::u32string{R, R, R, R}));
}

}  // namespace
