#pragma once
// The eight translatable texts of the interface, in the device's language.
// Made once per run from the system language name; never changes afterwards.

#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace PlixData {

class PlixStrings {
public:
    std::string play;
    std::string hint;
    std::string level;
    std::string levels;
    std::string get_free_hint;
    std::string level_complated;
    std::string next_level;
    std::string shareStr;
    // The system language name this record was made for; kept even when the
    // language has no set of its own and the English texts stand in.
    std::string langCode;

    // `langCode` is a system language name such as "Turkish" or
    // "ChineseSimplified", matched exactly and with case. Any name without a
    // set of its own ("English", "Chinese", "Unknown", "Czech", ...) gets the
    // English texts.
    explicit PlixStrings(std::string langCode);

    // One record per language that has texts: English first, then every
    // other language in the order of the language table. For checks that must
    // cover every text the game can show (font coverage, label widths).
    static std::vector<PlixStrings> allLanguages();

    // The language names that have a set of their own, in the order they are
    // matched. "English" is not among them: it is the fallback.
    static std::vector<std::string_view> languageNames();

    bool operator==(const PlixStrings&) const = default;

private:
    struct LanguageSet {
        std::string_view name;
        void (PlixStrings::*apply)();
    };
    static std::span<const LanguageSet> languageTable();

    void setEnglish();
    void setTurkish();
    void setAfrikaans();
    void setArabic();
    void setGerman();
    void setSpanish();
    void setFrench();
    void setHungarian();
    void setIndonesian();
    void setItalian();
    void setJapanese();
    void setKorean();
    void setDucth();
    void setPolish();
    void setPortuguese();
    void setRussian();
    void setVietnamese();
    void setCN();
    void setTW();
};

}  // namespace PlixData
