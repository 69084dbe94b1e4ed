/*
 * Fontconfig proposes the nearest font for a family, language and weight, and findFont accepts it
 * only if the family name and the required letters agree. findFonts does this for the three kinds,
 * regular before bold. A missing regular face adds a problem and skips the bold lookup; a missing
 * bold one only leaves its path empty, and FontSet::file then gives the regular face.
 */
#include "platform/sdl/text/FontLibrary.h"

#include <fontconfig/fontconfig.h>
#include <strings.h>

namespace platform::sdl {

namespace {

struct Kind {
    const char* lang;
    std::u32string probes;  // letters the font must have
    const char* package;
};

// The cases match those of cjkFamilyFor, so that language tag and family ask for the same face; a
// new language must go into both.
const char* cjkLang(const std::string& language) {
    if (language == "Korean") return "ko";
    if (language == "ChineseSimplified") return "zh-cn";
    if (language == "ChineseTraditional") return "zh-tw";
    return "ja";
}

}  // namespace

std::optional<FontFile> findFont(const std::string& family, const std::string& lang, bool bold,
                                 const std::u32string& probes) {
    if (!FcInit()) return std::nullopt;
    FcPattern* pattern = FcPatternCreate();
    FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(family.c_str()));
    if (!lang.empty()) {
        FcLangSet* ls = FcLangSetCreate();
        FcLangSetAdd(ls, reinterpret_cast<const FcChar8*>(lang.c_str()));
        FcPatternAddLangSet(pattern, FC_LANG, ls);
        // The pattern holds its own copy of the set.
        FcLangSetDestroy(ls);
    }
    FcPatternAddInteger(pattern, FC_WEIGHT, bold ? FC_WEIGHT_BOLD : FC_WEIGHT_REGULAR);
    FcPatternAddInteger(pattern, FC_SLANT, FC_SLANT_ROMAN);
    // Fontconfig expects both substitutions to be done before a match.
    FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
    FcDefaultSubstitute(pattern);
    FcResult result = FcResultNoMatch;
    FcPattern* match = FcFontMatch(nullptr, pattern, &result);
    FcPatternDestroy(pattern);
    if (!match) return std::nullopt;

    // The strings and the character set read below belong to `match`, so the result must copy them
    // before the pattern is destroyed.
    std::optional<FontFile> found;
    FcChar8* file = nullptr;
    FcChar8* fam = nullptr;
    int index = 0;
    int weight = FC_WEIGHT_REGULAR;
    FcCharSet* chars = nullptr;
    if (FcPatternGetString(match, FC_FILE, 0, &file) == FcResultMatch &&
        FcPatternGetString(match, FC_FAMILY, 0, &fam) == FcResultMatch &&
        FcPatternGetCharSet(match, FC_CHARSET, 0, &chars) == FcResultMatch) {
        // These two may be absent; the defaults set above then stand.
        FcPatternGetInteger(match, FC_INDEX, 0, &index);
        FcPatternGetInteger(match, FC_WEIGHT, 0, &weight);
        // fontconfig falls back to any font; only the family asked for will do.
        bool sameFamily = false;
        // A font can list several family names, and any of them may be the one asked for.
        for (int i = 0; FcPatternGetString(match, FC_FAMILY, i, &fam) == FcResultMatch; ++i) {
            if (strcasecmp(reinterpret_cast<const char*>(fam), family.c_str()) == 0) sameFamily = true;
        }
        bool covers = true;
        // An empty list of probes accepts any character set.
        for (char32_t c : probes) covers = covers && FcCharSetHasChar(chars, c);
        if (sameFamily && covers) {
            // The weight is that of the font found, since a request for bold can be answered with
            // a lighter face.
            found = FontFile{reinterpret_cast<const char*>(file), index, family, weight >= FC_WEIGHT_BOLD};
        }
    }
    FcPatternDestroy(match);
    return found;
}

FontSet findFonts(const std::string& language) {
    // The order is that of FaceKind, whose values index the arrays of FontSet.
    const Kind kinds[3] = {
        {"en", U"AzЖжếİ", "fonts-noto-core"},
        {"ar", U"لعبتلميحمستوىً", "fonts-noto-core"},
        {cjkLang(language), U"あア漢字한글级級", "fonts-noto-cjk"},
    };
    const std::string families[3] = {"Noto Sans", "Noto Sans Arabic", cjkFamilyFor(language)};
    FontSet set;
    for (int k = 0; k < 3; ++k) {
        auto regular = findFont(families[k], kinds[k].lang, false, kinds[k].probes);
        if (!regular) {
            set.problems.push_back("the font \"" + families[k] + "\" is missing; install the package " +
                                   kinds[k].package + " (apt-get install " + kinds[k].package + ")");
            continue;
        }
        set.regular[k] = *regular;
        set.regular[k].bold = false;
        // A match that is not really bold is left out.
        if (auto b = findFont(families[k], kinds[k].lang, true, kinds[k].probes); b && b->bold) set.bold[k] = *b;
    }
    return set;
}

}  // namespace platform::sdl
