// The browser has no fontconfig: the interface's fonts are files of the page's
// data (assets/fonts/), subsets made at build time from the game's texts, found
// by path (the faces a language does not need may not be there). The same three kinds as on the desktop: Noto Sans, Noto Sans Arabic
// and the Noto Sans CJK face that suits the language.
#include <algorithm>
#include <filesystem>
#include <system_error>

#include "platform/sdl/text/FontLibrary.h"

namespace platform::sdl {

namespace {

// The folder the page's data puts the fonts in; PLIX_WEB_FONTS overrides it
// (the tests under node read the build tree's copy).
std::filesystem::path fontFolder() {
    if (const char* dir = std::getenv("PLIX_WEB_FONTS"); dir && *dir) return dir;
    return "/assets/fonts";
}

// "Noto Sans CJK JP" -> "NotoSansCJKJP": the files are named after the family.
std::string fileStem(const std::string& family) {
    std::string stem;
    for (char c : family) {
        if (c != ' ') stem += c;
    }
    return stem;
}

}  // namespace

std::optional<FontFile> findFont(const std::string& family, const std::string&, bool bold, const std::u32string&) {
    const std::filesystem::path file = fontFolder() / (fileStem(family) + (bold ? "-Bold.ttf" : "-Regular.ttf"));
    std::error_code ec;
    if (!std::filesystem::is_regular_file(file, ec)) return std::nullopt;
    return FontFile{file.string(), 0, family, bold};
}

FontSet findFonts(const std::string& language) {
    const std::string families[3] = {"Noto Sans", "Noto Sans Arabic", cjkFamilyFor(language)};
    // The page loads the faces of the player's language before the game
    // starts, and the others later or never: only a missing face that the
    // language needs is a problem.
    const std::vector<std::string> needed = fontFamiliesFor(language);
    FontSet set;
    for (int k = 0; k < 3; ++k) {
        auto regular = findFont(families[k], "", false, U"");
        if (!regular) {
            if (std::find(needed.begin(), needed.end(), families[k]) != needed.end()) {
                set.problems.push_back("the font \"" + families[k] + "\" is missing from " + fontFolder().string() +
                                       " (the page's data was built without it)");
            }
            continue;
        }
        set.regular[k] = *regular;
        if (auto b = findFont(families[k], "", true, U"")) set.bold[k] = *b;
    }
    return set;
}

}  // namespace platform::sdl
