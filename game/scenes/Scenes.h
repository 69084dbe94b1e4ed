#pragma once
// The game's scenes, built in code: "MainMenu", "GLevelSelect", "SampleScene".

#include "engine/Engine.h"

namespace game::scenes {

inline constexpr const char* kMainMenuScene = "MainMenu";
inline constexpr const char* kLevelSelectScene = "GLevelSelect";
inline constexpr const char* kPuzzleScene = "SampleScene";

// Buttons that change screens wait this long before the load; the platform
// back key does not wait.
inline constexpr double kSceneLoadDelaySeconds = 0.2;

// Registers every scene builder with the engine.
void registerScenes(engine::Engine& engine);

}  // namespace game::scenes
