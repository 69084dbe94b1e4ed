#pragma once
// The game's scenes, built in code: "MainMenu", "GLevelSelect", "SampleScene"
// (their names are in game/navigation/SceneNames.h).

#include "engine/Engine.h"

namespace game::scenes {

// Registers every scene builder with the engine.
void registerScenes(engine::Engine& engine);

}  // namespace game::scenes
