// The texts beside the language table: every interface language has each of
// them in its own words, the size's text keeps its place for the size, and a
// language without a set of its own gets English.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "game/strings/Phrases.h"
#include "game/strings/PlixStrings.h"

using PlixData::Phrase;
using PlixData::phraseText;

TEST(Phrases, EveryInterfaceLanguageHasEveryPhraseInItsOwnWords) {
    const auto languages = PlixData::phraseLanguages();
    ASSERT_FALSE(languages.empty());
    EXPECT_EQ(languages.front(), "English");
    EXPECT_EQ(languages.size(), PlixData::PlixStrings::languageNames().size() + 1);
    for (std::string_view language : PlixData::PlixStrings::languageNames()) {
        SCOPED_TRACE(std::string(language));
        EXPECT_NE(std::find(languages.begin(), languages.end(), language), languages.end());
        for (Phrase phrase : PlixData::kAllPhrases) {
            const std::string_view text = phraseText(phrase, language);
            EXPECT_FALSE(text.empty());
            EXPECT_NE(text, phraseText(phrase, "English"));
            const size_t places = text.find("{size}") == std::string_view::npos ? 0 : 1;
            EXPECT_EQ(places, phrase == Phrase::SizeCompleted ? 1u : 0u) << text;
        }
        EXPECT_NE(phraseText(Phrase::GiveUpHint, language).find("×"), std::string_view::npos)
            << "the question names the close button";
    }
}

TEST(Phrases, TheSizeTakesItsPlaceAndOtherLanguagesGetEnglish) {
    EXPECT_EQ(phraseText(Phrase::SizeCompleted, "English", "5x5"), "5x5 completed!");
    EXPECT_EQ(phraseText(Phrase::SizeCompleted, "Japanese", "15x15"), "15x15をクリア！");
    EXPECT_EQ(phraseText(Phrase::SizeCompleted, "Polish", "6x6"), "Ukończono 6x6!");
    EXPECT_EQ(phraseText(Phrase::Time, "German", "7x7"), "Zeit") << "a text without the place stays as it is";
    for (const char* language : {"Czech", "Chinese", "", "german"}) {
        EXPECT_EQ(phraseText(Phrase::HintsUsed, language), "Hints used") << language;
    }
}
