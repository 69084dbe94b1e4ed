#pragma once
// The scene "MainMenu": the game's first screen.

#include "engine/scene/Scene.h"

namespace game::scenes {

void buildMainMenuScene(engine::Scene& scene);

}  // namespace game::scenes
