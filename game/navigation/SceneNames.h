#pragma once
// The names of the game's scenes and the wait before a button's scene change:
// what the screens need to move between scenes, below both the screens and
// the scene builders that make those scenes.

namespace game::navigation {

inline constexpr const char* kMainMenuScene = "MainMenu";
inline constexpr const char* kLevelSelectScene = "GLevelSelect";
inline constexpr const char* kPuzzleScene = "SampleScene";

// Buttons that change screens wait this long before the load; the platform
// back key does not wait.
inline constexpr double kSceneLoadDelaySeconds = 0.2;

}  // namespace game::navigation
