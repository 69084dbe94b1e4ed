#include "game/scenes/Scenes.h"

namespace game {

// Each scene's builder lives in its own file and registers itself here as it
// is written (see the builders beside this file).
void registerScenes(engine::Engine& engine) {
    (void)engine;
}

}  // namespace game
