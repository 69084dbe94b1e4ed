/*
 * Builds a scene of side-by-side pages, one per level type held by the shared manager, under a
 * header with a back button and a title. The pages hang from a single panel inside a clipping
 * window, and that panel, the canvas and the back button are handed to the LevelSelect component
 * at the end. Titles, counts and reading direction are read from the manager while building, so
 * its data must be filled in before the scene is built.
 */
#include "game/scenes/PagedLevelGridScene.h"

#include <string>

#include "engine/core/Screen.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/Mirror.h"
#include "game/data/Manager.h"
#include "game/scenes/UiKit.h"
#include "game/screens/LevelSelect.h"
#include "game/strings/TextDirection.h"

namespace game::scenes {

using engine::Rect;

namespace {

// The window spans y 260 to 1660, starting 60 below the header, whose controls end at y 200.
constexpr float kPagesTop = 260;
constexpr float kPagesHeight = 1400;

void page(engine::Scene& scene, engine::SceneObject& panelObject, int index, const PlixData::PlixLevelType& type) {
    const std::string n = std::to_string(index);
    // Pages lie side by side, one panel width apart (the grid's padding is 0).
    engine::SceneObject& p = node(scene, "Page" + n, &panelObject,
                                  Rect{static_cast<float>(index) * kScreenWidth, 0, kScreenWidth, kPagesHeight});
    engine::SceneObject& card = node(scene, "PageCard" + n, &p, Rect{120, 80, kScreenWidth - 240, kPagesHeight - 160});
    panel(card, kCard, 56);
    label(scene, "PageTitle" + n, &card, Rect{0, 160, kScreenWidth - 240, 260}, 180, kCardText, true).setText(type.title);
    // The card is kScreenWidth - 240 wide; taking off 440 in all leaves a margin of 100 on both
    // sides of the bar.
    const float barWidth = kScreenWidth - 440;
    engine::SceneObject& bar = node(scene, "PageBar" + n, &card, Rect{100, 560, barWidth, 60});
    panel(bar, kLockedText, 30);
    // The casts keep the fraction: 3 solved of 12 gives 0.25, where integer division would give 0.
    // An empty type counts as 0 instead of dividing by zero.
    const float done = type.count > 0 ? static_cast<float>(type.solvedCount) / static_cast<float>(type.count) : 0.0f;
    if (done > 0) panel(node(scene, "PageBarFill" + n, &bar, Rect{0, 0, barWidth * done, 60}), kAccent, 30);
    label(scene, "PagePercantText" + n, &card, Rect{0, 660, kScreenWidth - 240, 140}, 80, kCardText)
        .setText(std::to_string(type.solvedCount) + " / " + std::to_string(type.count));
}

}  // namespace

void buildPagedLevelGridScene(engine::Scene& scene) {
    const PlixData::Manager& manager = PlixData::Manager::Instance();

    engine::SceneObject& canvas = node(scene, "Canvas", nullptr, Rect{0, 0, kScreenWidth, kScreenHeight});
    canvas.add<engine::CanvasScaler>();
    panel(canvas, kBackground);

    engine::SceneObject& backObject = node(scene, "BackButton", &canvas, Rect{40, 60, 140, 140});
    panel(backObject, kCard, 70);
    auto& back = backObject.add<engine::Button>();
    const bool rightToLeft = PlixData::isRightToLeft(manager.plixStrings.langCode);
    icon(scene, "BackIcon", &backObject, Rect{28, 28, 84, 84}, backPicture(rightToLeft), kCardText);
    // The 200 margins on both sides clear the back button (40 to 180) in either reading direction,
    // so the title needs no mirroring.
    label(scene, "TitleText", &canvas, Rect{200, 60, kScreenWidth - 400, 140}, 72, kTitle, true)
        .setText(manager.plixStrings.levels);
    // Right to left the header turns round; the pages keep their order, as
    // the swiper's drags count them.
    if (rightToLeft) engine::mirrorHorizontally(backObject, kScreenWidth);

    // The pages show through a window one page wide.
    engine::SceneObject& window = node(scene, "PageWindow", &canvas, Rect{0, kPagesTop, kScreenWidth, kPagesHeight});
    window.get<engine::UiRect>()->clipChildren = true;
    // Every page is a child of this panel, so moving it shifts them all together while the window
    // stays put.
    engine::SceneObject& mainPanel = node(scene, "MainPanel", &window, Rect{0, 0, kScreenWidth, kPagesHeight});
    const auto& types = manager.levelTypes.levelTypes;
    for (size_t i = 0; i < types.size(); ++i) page(scene, mainPanel, static_cast<int>(i), types[i]);

    engine::SceneObject& screen = scene.create("LevelSelect");
    // The pointers are set after the component is added, so its constructor cannot use them.
    auto& grid = screen.add<game::screens::LevelSelect>();
    grid.thisCanvas = &canvas;
    grid.mainPanel = &mainPanel;
    grid.backButton = &back;
}

void registerPagedLevelGridScene(engine::Engine& engine) {
    engine.registerScene(kPagedLevelGridScene, [](engine::Scene& scene) { buildPagedLevelGridScene(scene); });
}

}  // namespace game::scenes
