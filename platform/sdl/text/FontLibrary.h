#pragma once
// The fonts of the interface, found through fontconfig by family and language
// and then checked for the letters they must have: Noto Sans (Latin, Cyrillic,
// Vietnamese), Noto Sans Arabic, and the face of the Noto Sans CJK collection
// for the device's language (Japanese, Korean, Simplified or Traditional
// Chinese). A bare language query is not trusted: for Arabic it returns a
// font without Arabic letters on common desktops.

#include <optional>
#include <string>
#include <vector>

namespace platform::sdl {

enum class FaceKind { Latin, Arabic, Cjk };

struct FontFile {
    std::string path;
    int index = 0;  // the face inside a collection
    std::string family;
    bool bold = false;  // the file is a bold face (else bold is synthesized)
};

struct FontSet {
    // One regular and one bold per kind; a kind that is missing has no path.
    FontFile regular[3];
    FontFile bold[3];
    // One message per missing kind, naming the package that brings it.
    std::vector<std::string> problems;

    const FontFile& file(FaceKind kind, bool wantBold) const {
        const FontFile& b = bold[static_cast<int>(kind)];
        return wantBold && !b.path.empty() ? b : regular[static_cast<int>(kind)];
    }
};

// The CJK face that suits a system language name ("Japanese", "Korean",
// "ChineseSimplified", "ChineseTraditional"; Japanese for any other). The
// desktop's fontconfig lookup and the page's fonts by path both use it.
inline std::string cjkFamilyFor(const std::string& language) {
    if (language == "Korean") return "Noto Sans CJK KR";
    if (language == "ChineseSimplified") return "Noto Sans CJK SC";
    if (language == "ChineseTraditional") return "Noto Sans CJK TC";
    return "Noto Sans CJK JP";
}

// The families the interface's texts in a language need: Noto Sans always,
// Noto Sans Arabic for Arabic, the CJK face of a CJK language. (The page
// loads only these before the game starts.)
inline std::vector<std::string> fontFamiliesFor(const std::string& language) {
    std::vector<std::string> families{"Noto Sans"};
    if (language == "Arabic") families.push_back("Noto Sans Arabic");
    if (language == "Japanese" || language == "Korean" || language == "ChineseSimplified" ||
        language == "ChineseTraditional") {
        families.push_back(cjkFamilyFor(language));
    }
    return families;
}

// Looks the three kinds up for this language.
FontSet findFonts(const std::string& language);

// One fontconfig lookup: the file of `family` in `lang` that has every one of
// `probes`, or nothing.
std::optional<FontFile> findFont(const std::string& family, const std::string& lang, bool bold,
                                 const std::u32string& probes);

}  // namespace platform::sdl
