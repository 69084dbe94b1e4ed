#pragma once
// The scene "GLevelSelect": board sizes, then the levels of one size.

#include "engine/scene/Scene.h"

namespace game::scenes {

void buildLevelSelectScene(engine::Scene& scene);

}  // namespace game::scenes
