// Our own notes: every interface language has all of them, none empty and
// none left in English, and a language without notes falls back to English.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "game/strings/NoteTexts.h"
#include "game/strings/PlixStrings.h"

using PlixData::Note;
using PlixData::noteText;

TEST(NoteTextsTest, EveryInterfaceLanguageHasEveryNoteInItsOwnWords) {
    const auto noteLanguages = PlixData::noteLanguages();
    ASSERT_FALSE(noteLanguages.empty());
    EXPECT_EQ(noteLanguages.front(), "English");
    for (std::string_view language : PlixData::PlixStrings::languageNames()) {
        SCOPED_TRACE(std::string(language));
        EXPECT_NE(std::find(noteLanguages.begin(), noteLanguages.end(), language),
                  noteLanguages.end());
        for (Note note : PlixData::kAllNotes) {
            const std::string_view text = noteText(note, language);
            EXPECT_FALSE(text.empty());
            // Afrikaans and Dutch share no note with English either.
            EXPECT_NE(text, noteText(note, "English"));
        }
    }
}

TEST(NoteTextsTest, LanguagesWithoutNotesGetEnglish) {
    for (const char* language : {"English", "Czech", "Chinese", "", "german"}) {
        SCOPED_TRACE(language);
        EXPECT_EQ(noteText(Note::CopiedToClipboard, language), "Copied to the clipboard");
        EXPECT_EQ(noteText(Note::LevelNotOpened, language), "This level could not be opened");
    }
    EXPECT_EQ(noteText(Note::CopiedToClipboard, "German"), "In die Zwischenablage kopiert");
}
