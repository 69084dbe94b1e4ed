/*
 * Copies the board sizes from the Manager and puts a PageSwiper on the main panel, measured in
 * screen pixels. Without a main panel no swiper is made and swiper() returns null.
 */
#include "game/screens/LevelSelect.h"

#include "engine/Engine.h"
#include "engine/ui/CanvasScaler.h"
#include "game/data/Manager.h"
#include "game/navigation/SceneNames.h"
#include "game/screens/PageSwiper.h"

namespace game::screens {

void LevelSelect::start() {
    levelTypes = PlixData::Manager::Instance().levelTypes;
    if (mainPanel) {
        if (auto* rect = mainPanel->get<engine::UiRect>()) panelDimensions = rect->rect;
        float referenceWidth = engine::Screen::kReferenceWidth;
        if (auto* scaler = thisCanvas ? thisCanvas->get<engine::CanvasScaler>() : nullptr) {
            referenceWidth = scaler->referenceWidth;
        }
        // Canvas widths times f are screen pixels: a screen 1440 wide over a reference of 720
        // gives 2, so a panel 700 wide pages by 1400.
        const float f = static_cast<float>(engine().screen().width) / referenceWidth;
        swiper_ = &mainPanel->add<PageSwiper>();
        swiper_->currentPage = 0;
        swiper_->pageWide = panelDimensions.width * f;
        swiper_->padding = padding * f;
        swiper_->totalPages = static_cast<int>(levelTypes.levelTypes.size());
    }
    if (backButton) backButton->addListener([this] { engine().loadScene(game::navigation::kMainMenuScene); });
}

}  // namespace game::screens
