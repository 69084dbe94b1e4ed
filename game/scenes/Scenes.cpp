#include "game/scenes/Scenes.h"

#include "game/looks/Icons.h"
#include "game/navigation/SceneNames.h"

#include "game/scenes/LevelSelectScene.h"
#include "game/scenes/MainMenuScene.h"
#include "game/scenes/SampleScene.h"

namespace game::scenes {

// Each scene's builder lives in its own file and registers itself here as it
// is written (see the builders beside this file). The scenes are drawn with
// the game's icons and page colours, handed to the engine with them.
void registerScenes(engine::Engine& engine) {
    engine.provide<engine::LookBook>(&game::looks::lookBook());
    engine.registerScene(game::navigation::kMainMenuScene, [](engine::Scene& scene) { buildMainMenuScene(scene); });
    engine.registerScene(game::navigation::kLevelSelectScene, [](engine::Scene& scene) { buildLevelSelectScene(scene); });
    engine.registerScene(game::navigation::kPuzzleScene, [](engine::Scene& scene) { buildSampleScene(scene); });
}

}  // namespace game::scenes
