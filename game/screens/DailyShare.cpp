/*
 * Composes the shared text from two sources: the figures come from the facts handed in, the grid
 * only from the puzzle's own size and fixed pieces, so the player's placements cannot show up in
 * it.
 */
#include "game/screens/DailyShare.h"

#include <vector>

#include "base/CivilDate.h"
#include "game/screens/GameScene.h"
#include "game/strings/Phrases.h"

namespace game::screens {

std::string dailyBoardPicture(const PlixData::Game& game) {
    const int n = game.column;
    // One flag a cell, row by row: on 8 columns, row 1 column 3 is 1 * 8 + 3 = 11. A negative
    // product counts as no cells.
    std::vector<bool> preFilled(static_cast<std::size_t>(std::max(0, game.row * n)), false);
    for (const PlixData::Piece& piece : game.fixedPieces) {
        auto mark = [&](int32_t at) {
            // An index off the board is skipped, since writing it would run outside the vector.
            if (at >= 0 && at < static_cast<int32_t>(preFilled.size())) preFilled[static_cast<std::size_t>(at)] = true;
        };
        mark(piece.startIndex);
        for (int32_t at : piece.indexes) mark(at);
    }
    std::string picture;
    for (int r = 0; r < game.row; ++r) {
        for (int c = 0; c < n; ++c) picture += preFilled[static_cast<std::size_t>(r * n + c)] ? kPreFilledSquare : kFilledSquare;
        picture += "\n";
    }
    return picture;
}

std::string dailyShareText(const DailyResultFacts& facts, const PlixData::Game& game, const std::string& langCode) {
    using PlixData::Phrase;
    auto phrase = [&](Phrase p) { return std::string(PlixData::phraseText(p, langCode)); };
    std::string text = std::string(kGameName) + " · " + phrase(Phrase::Daily) + " " + base::isoDate(facts.day) + "\n";
    text += phrase(Phrase::Time) + " " + GameScene::formatDuration(facts.seconds) + " · " + phrase(Phrase::HintsUsed) + " " +
            std::to_string(facts.hints) + " · " + phrase(Phrase::Streak) + " " + std::to_string(facts.streak) + "\n";
    text += dailyBoardPicture(game);
    return text;
}

}  // namespace game::screens
