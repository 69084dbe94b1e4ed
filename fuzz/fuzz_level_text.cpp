// A level file's text through parsing and the four conditions the game
// relies on, at every board size the game has and at "any square board".

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "levels/model/LevelCheck.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    PlixData::Game game;
    if (PlixLevelKit::parseLevelText(text, game)) return 0;
    for (int expected : {0, 5, game.row, 15}) (void)PlixLevelKit::levelProblem(game, expected);
    if (!PlixLevelKit::levelProblem(game, 0)) {
        (void)PlixLevelKit::trayProblem(game);
        (void)PlixLevelKit::styleProblem(game);
    }
    return 0;
}
