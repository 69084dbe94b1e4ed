// A level file's text through parsing and the four conditions the game
// relies on, at every board size the game has and at "any square board".

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "levels/model/LevelCheck.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    PlixData::Game game;
    if (levels::parseLevelText(text, game)) return 0;
    for (int expected : {0, 5, game.row, 15}) (void)levels::levelProblem(game, expected);
    if (!levels::levelProblem(game, 0)) {
        (void)levels::trayProblem(game);
        (void)levels::styleProblem(game);
    }
    return 0;
}
