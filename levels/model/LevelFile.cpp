/*
 * Reads a level file and takes it through the level checks in order, handing back the first
 * problem. The name is parsed first, so a wrongly named file is refused unopened; its size then
 * sets the expected board and its level the number to match.
 */
#include "levels/model/LevelFile.h"

#include "base/BoundedFile.h"
#include "base/Utf8.h"
#include "levels/model/LevelCheck.h"

namespace levels {

std::optional<std::string> readLevelFile(const std::filesystem::path& path, std::string& text) {
    base::BoundedRead read = base::readBoundedFile(path, kMaxLevelFileBytes);
    if (!read.text) return read.problem;
    if (!base::isValidUtf8(*read.text)) return std::string("the file is not valid UTF-8");
    text = std::move(*read.text);
    return std::nullopt;
}

std::optional<std::string> openLevelFile(const std::filesystem::path& path, PlixData::Game& game) {
    const auto name = parseLevelFileName(path.filename().string());
    if (!name) return std::string("not a level file name");
    std::string text;
    if (auto problem = readLevelFile(path, text)) return problem;
    if (auto problem = parseLevelText(text, game)) return problem;
    // game is already filled here, so a refusal from this point on leaves the rejected level in
    // it.
    if (auto problem = levelProblem(game, name->size)) return problem;
    if (auto problem = trayProblem(game)) return problem;
    if (game.level != name->level) {
        return "level is " + std::to_string(game.level) + ", the file name says " + std::to_string(name->level);
    }
    return std::nullopt;
}

}  // namespace levels
