#pragma once
// The campaign's shape, named once for the game and the level tools: square
// boards from 5 x 5 to 15 x 15, 150 levels of each size.

namespace levels {

inline constexpr int kMinBoardSize = 5;
inline constexpr int kMaxBoardSize = 15;
inline constexpr int kLevelsPerSize = 150;

}  // namespace levels
