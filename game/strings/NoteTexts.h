#pragma once
// Our own short notes to the player, beside the eight interface texts: what a
// note over the screen says when something did not go as the player expects.
// One table of every language the interface speaks; a language without a set
// of its own gets the English notes, as the interface texts do.

#include <string_view>
#include <vector>

namespace PlixData {

enum class Note {
    CopiedToClipboard,   // the share text went to the clipboard (no share sheet)
    LevelNotOpened,      // a level file could not be read or checked
    ProgressNotSaved,    // the store refused a write; shown once per run
    OpenElsewhere,       // another copy of the game holds this player's progress
    TurnUpright,         // a phone held sideways (the game is played upright)
};

inline constexpr Note kAllNotes[] = {Note::CopiedToClipboard, Note::LevelNotOpened, Note::ProgressNotSaved,
                                     Note::OpenElsewhere, Note::TurnUpright};

// The note in the language named by `langCode` (a system language name such as
// "German" or "ChineseSimplified", matched exactly, as for the interface texts).
std::string_view noteText(Note note, std::string_view langCode);

// The language names that have notes of their own, "English" first.
std::vector<std::string_view> noteLanguages();

}  // namespace PlixData
