#pragma once
// The scene "GLevelSelect": board sizes, then the levels of one size.

#include "engine/scene/Scene.h"

namespace game {

void buildLevelSelectScene(engine::Scene& scene);

}  // namespace game
