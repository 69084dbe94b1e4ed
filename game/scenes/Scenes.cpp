#include "game/scenes/Scenes.h"

#include "game/navigation/SceneNames.h"

#include "game/scenes/LevelSelectScene.h"
#include "game/scenes/MainMenuScene.h"
#include "game/scenes/SampleScene.h"

namespace game::scenes {

// Each scene's builder lives in its own file and registers itself here as it
// is written (see the builders beside this file).
void registerScenes(engine::Engine& engine) {
    engine.registerScene(game::navigation::kMainMenuScene, [](engine::Scene& scene) { buildMainMenuScene(scene); });
    engine.registerScene(game::navigation::kLevelSelectScene, [](engine::Scene& scene) { buildLevelSelectScene(scene); });
    engine.registerScene(game::navigation::kPuzzleScene, [](engine::Scene& scene) { buildSampleScene(scene); });
}

}  // namespace game::scenes
