#pragma once
// The one way a level file is read, by the game and by the level tool alike:
// never trusting the file (a link to /dev/zero, a named pipe, a huge file or
// bytes that are not UTF-8 are refused with a reason), then every rule a level
// must meet before it is played.

#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>

#include "levels/model/Game.h"

namespace levels {

// The largest level file read; anything bigger is refused unread. The largest
// shipped file is about a tenth of it.
inline constexpr std::size_t kMaxLevelFileBytes = 1024 * 1024;

// A level file's text: a regular file (after links), opened without waiting,
// of at most kMaxLevelFileBytes, valid UTF-8. Returns why it cannot be read,
// or nullopt with `text` filled.
std::optional<std::string> readLevelFile(const std::filesystem::path& path, std::string& text);

// Everything a level must be before it is played: a level file name (sizes 5
// to 15, levels 1 to 150), a text readLevelFile reads, parseLevelText, the
// four rules of levelProblem at the name's size, the tray limits
// (trayProblem) and the level number of the name. Returns the first problem,
// or nullopt with `game` filled.
std::optional<std::string> openLevelFile(const std::filesystem::path& path, PlixData::Game& game);

}  // namespace levels
