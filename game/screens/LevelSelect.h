#pragma once
// A paged level grid: a PageSwiper on the main panel with one page per board
// size. It opens no level; its back button returns to the main menu.

#include "engine/core/Math.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/Ui.h"
#include "game/data/PlixRecords.h"

namespace game::screens {

class PageSwiper;

class LevelSelect : public engine::Behaviour {
public:
    // Set in the scene. The canvas carries the CanvasScaler whose reference
    // width turns canvas sizes into screen pixels.
    engine::SceneObject* thisCanvas = nullptr;
    engine::SceneObject* mainPanel = nullptr;

private:
    engine::Rect panelDimensions;

public:
    engine::Button* backButton = nullptr;
    PlixData::PlixLevelTypes levelTypes;

private:
    float padding = 0;

public:
    void start() override;

    // The swiper put on the main panel at start.
    PageSwiper* swiper() const { return swiper_; }

private:
    PageSwiper* swiper_ = nullptr;
};

}  // namespace game::screens
