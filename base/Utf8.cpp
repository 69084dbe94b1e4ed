/*
 * One step decoder reads the sequence at the front of a text, and validation, repair and decoding
 * are loops that cut off the bytes it reports until nothing is left. They therefore agree on where
 * an ill-formed part begins and ends. In the other direction, one append function does the
 * encoding, for whole strings as well as for the replacement character.
 */
#include "base/Utf8.h"

namespace base {

Utf8Step decodeUtf8Step(std::string_view text) {
    const auto byte = [&](size_t i) { return static_cast<unsigned char>(text[i]); };
    const unsigned char lead = byte(0);
    if (lead < 0x80) return {lead, 1, true};
    size_t length = 0;
    // The range of the second byte: narrower after the leads whose full range
    // would allow overlong forms, surrogates or values past U+10FFFF.
    unsigned char low = 0x80;
    unsigned char high = 0xBF;
    char32_t value = 0;
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
        value = lead & 0x1F;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        value = lead & 0x0F;
        if (lead == 0xE0) low = 0xA0;   // overlong
        if (lead == 0xED) high = 0x9F;  // surrogates
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        value = lead & 0x07;
        if (lead == 0xF0) low = 0x90;   // overlong
        if (lead == 0xF4) high = 0x8F;  // past U+10FFFF
    } else {
        return {};  // a continuation byte, C0, C1 or F5..FF: never a lead
    }
    for (size_t i = 1; i < length; ++i) {
        const unsigned char lo = i == 1 ? low : 0x80;
        const unsigned char hi = i == 1 ? high : 0xBF;
        // Reports only the i bytes accepted so far, so the byte that broke the sequence is looked
        // at again as a new lead: in E2 82 41 the first step takes two bytes and the letter A
        // survives.
        if (i >= text.size() || byte(i) < lo || byte(i) > hi) return {kReplacementCharacter, i, false};
        // Each continuation byte adds six bits: E2 82 AC goes from 2 to 0x82 to 0x20AC, the euro
        // sign.
        value = (value << 6) | (byte(i) & 0x3F);
    }
    return {value, length, true};
}

bool isValidUtf8(std::string_view text) {
    while (!text.empty()) {
        const Utf8Step step = decodeUtf8Step(text);
        if (!step.wellFormed) return false;
        // A step is at least one byte long, even for an ill-formed start, so the loop ends.
        text.remove_prefix(step.length);
    }
    return true;
}

std::string toValidUtf8(std::string_view text) {
    std::string out;
    // Only a first guess: a single bad byte grows to the three bytes of U+FFFD.
    out.reserve(text.size());
    while (!text.empty()) {
        const Utf8Step step = decodeUtf8Step(text);
        if (step.wellFormed) {
            out.append(text.substr(0, step.length));
        } else {
            appendUtf8(out, kReplacementCharacter);
        }
        text.remove_prefix(step.length);
    }
    return out;
}

std::u32string decodeUtf8(std::string_view text) {
    std::u32string out;
    out.reserve(text.size());
    while (!text.empty()) {
        const Utf8Step step = decodeUtf8Step(text);
        // An ill-formed step already carries U+FFFD as its code point, so no separate case is
        // needed.
        out.push_back(step.codePoint);
        text.remove_prefix(step.length);
    }
    return out;
}

void appendUtf8(std::string& out, char32_t c) {
    // Replacing before the length is chosen keeps the output well formed: 0xD800 is written as EF
    // BF BD.
    if ((c >= 0xD800 && c <= 0xDFFF) || c > 0x10FFFF) c = kReplacementCharacter;
    if (c < 0x80) {
        out.push_back(static_cast<char>(c));
    } else if (c < 0x800) {
        // U+00E9, for example, becomes C3 A9: the top bits 3 go into the lead and the low six,
        // 0x29, into the second byte.
        out.push_back(static_cast<char>(0xC0 | (c >> 6)));
        out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    } else if (c < 0x10000) {
        out.push_back(static_cast<char>(0xE0 | (c >> 12)));
        out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    } else {
        out.push_back(static_cast<char>(0xF0 | (c >> 18)));
        out.push_back(static_cast<char>(0x80 | ((c >> 12) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    }
}

std::string encodeUtf8(std::u32string_view codePoints) {
    std::string out;
    // The least that can be needed, one byte per code point; the string grows for text beyond
    // ASCII.
    out.reserve(codePoints.size());
    for (char32_t c : codePoints) appendUtf8(out, c);
    return out;
}

}  // namespace base
