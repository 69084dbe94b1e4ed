#pragma once
// "PagedLevelGrid": a scene that carries the paged level grid (LevelSelect
// and its PageSwiper): one page per board size with its progress, swiped
// sideways, and a back button to the main menu. None of the three screens
// leads here, so it is not among the game's scenes: whoever wants it (the
// tests) registers it with registerPagedLevelGridScene and loads it by name.

#include "engine/Engine.h"

namespace game::scenes {

inline constexpr const char* kPagedLevelGridScene = "PagedLevelGrid";

void buildPagedLevelGridScene(engine::Scene& scene);
void registerPagedLevelGridScene(engine::Engine& engine);

}  // namespace game::scenes
