#pragma once
// Texts the interface shows beside the eight of the language table: the end
// panel's figures, the finished board size, the size that opens next, the
// rewarded card's question, the menu's switch for shapes on pieces, and the
// daily puzzle's entry, states, streak and share button. One
// table of every language the interface speaks; a language without a set of
// its own gets the English texts, as the interface texts do.

#include <string>
#include <string_view>
#include <vector>

namespace PlixData {

enum class Phrase {
    ShapesOnPieces,  // the main menu's switch: a symbol on every square of the pieces
    Time,            // the end panel: the time taken on the level
    HintsUsed,       // the end panel: hints that placed a piece of the level
    SizeCompleted,   // after a size's last level; "{size}" stands for the size, e.g. 5x5
    NewBoardSize,    // over the first level of the next size, under the size's name
    GiveUpHint,      // the rewarded card, when closed before its end
    Daily,           // the main menu's entry for the puzzle of the day, and that puzzle's title before its date
    DailyNew,        // the entry's state: today's puzzle not yet begun
    DailyInProgress, // ... begun and kept half done
    DailySolved,     // ... solved
    Streak,          // days solved in a row, on the daily's end panel and in its share text
    LongestStreak,   // the longest such run
    Share,           // the daily's end panel: hands the result to the share sheet
};

inline constexpr Phrase kAllPhrases[] = {
    Phrase::ShapesOnPieces, Phrase::Time,     Phrase::HintsUsed,       Phrase::SizeCompleted, Phrase::NewBoardSize,
    Phrase::GiveUpHint,     Phrase::Daily,    Phrase::DailyNew,        Phrase::DailyInProgress, Phrase::DailySolved,
    Phrase::Streak,         Phrase::LongestStreak, Phrase::Share};

// The text in the language named by `langCode` (a system language name such
// as "German" or "ChineseSimplified", matched exactly).
std::string_view phraseText(Phrase phrase, std::string_view langCode);

// The text with "{size}" replaced by `size`.
std::string phraseText(Phrase phrase, std::string_view langCode, std::string_view size);

// The language names that have texts of their own, "English" first.
std::vector<std::string_view> phraseLanguages();

}  // namespace PlixData
