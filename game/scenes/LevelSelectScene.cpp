#include "game/scenes/LevelSelectScene.h"

#include "engine/core/Screen.h"
#include "engine/ui/Mirror.h"
#include "engine/ui/ScrollView.h"
#include "game/data/Manager.h"
#include "game/scenes/UiKit.h"
#include "game/screens/GLevelSelect.h"
#include "game/strings/TextDirection.h"

namespace game::scenes {

using engine::Rect;

namespace {

// Both pages fill the canvas below the header.
constexpr float kPageTop = 260;
constexpr Rect kPageRect{0, kPageTop, kScreenWidth, kScreenHeight - kPageTop};
constexpr Rect kPageArea{0, 0, kScreenWidth, kScreenHeight - kPageTop};

constexpr float kRowWidth = 920;
constexpr float kRowHeight = 170;

constexpr float kCell = 280;
constexpr float kCellGap = 40;
constexpr float kCellRadius = 56;
// The ring around the current level's cell, outside the cell.
constexpr float kRing = 14;
// The solved level's badge, in the cell's top corner at the end of the row.
constexpr float kBadge = 80;
constexpr float kBadgeInset = 16;

engine::SceneObject& typesPage(engine::Scene& scene, engine::SceneObject*& content) {
    engine::SceneObject& page = node(scene, "LevelTypePanel", nullptr, kPageRect);
    engine::SceneObject& view = node(scene, "TypesScrollView", &page, kPageArea);
    view.get<engine::UiRect>()->clipChildren = true;
    view.add<engine::ScrollView>().contentName = "TypesContent";
    content = &node(scene, "TypesContent", &view, Rect{0, 0, kScreenWidth, 0});
    auto& grid = content->add<engine::GridLayout>();
    grid.columns = 1;
    grid.cellSize = {kRowWidth, kRowHeight};
    grid.spacing = {0, 28};
    grid.paddingLeft = (kScreenWidth - kRowWidth) / 2;
    grid.paddingTop = 12;
    grid.paddingBottom = 80;
    return page;
}

// One board size: the size on the left, the progress on the right.
engine::SceneObject& rowTemplate(engine::Scene& scene) {
    engine::SceneObject& row = templateNode(scene, "LevelTypeRow", Rect{0, 0, kRowWidth, kRowHeight});
    panel(row, kCard, 44);
    row.add<engine::Button>();
    label(scene, "Text", &row, Rect{56, 0, 420, kRowHeight}, 76, kCardText, true, engine::TextAlign::Left);
    label(scene, "PercantText", &row, Rect{480, 0, kRowWidth - 536, kRowHeight}, 60, kAccentDark, true,
          engine::TextAlign::Right);
    return row;
}

engine::SceneObject& levelsPage(engine::Scene& scene) {
    engine::SceneObject& page = node(scene, "LevelsPanel", nullptr, kPageRect);
    engine::SceneObject& view = node(scene, "PageScrollView", &page, kPageArea);
    auto& scroll = view.add<engine::ScrollView>();
    scroll.viewportName = "Viewport";
    scroll.contentName = "PageContent";
    engine::SceneObject& viewport = node(scene, "Viewport", &view, kPageArea);
    viewport.get<engine::UiRect>()->clipChildren = true;
    engine::SceneObject& content = node(scene, "PageContent", &viewport, Rect{0, 0, kScreenWidth, 0});
    auto& grid = content.add<engine::GridLayout>();
    grid.columns = 3;
    grid.cellSize = {kCell, kCell};
    grid.spacing = {kCellGap, kCellGap};
    grid.paddingLeft = (kScreenWidth - 3 * kCell - 2 * kCellGap) / 2;
    grid.paddingTop = 12 + kRing;
    // Room below the last rows, so that the current level's row, scrolled to,
    // stays well inside the view down to the last level.
    grid.paddingBottom = 700;
    page.setActive(false);
    return page;
}

// Locked and unlocked cells share the shape; "Button" carries the face so
// that it shows the pressed look, and the number is drawn over it. An
// unlocked cell also carries the marks the screen switches on: a ring for the
// current level and a check for a solved one.
engine::SceneObject& cellTemplate(engine::Scene& scene, const char* name, bool unlocked) {
    engine::SceneObject& cell = templateNode(scene, name, Rect{0, 0, kCell, kCell});
    if (unlocked) {
        engine::SceneObject& ring =
            node(scene, game::screens::GLevelSelect::kCurrentMarkName, &cell, Rect{-kRing, -kRing, kCell + 2 * kRing, kCell + 2 * kRing});
        panel(ring, kHintGold, kCellRadius + kRing);
        ring.setActive(false);
    }
    engine::SceneObject& face = node(scene, "Button", &cell, Rect{0, 0, kCell, kCell});
    panel(face, unlocked ? kCard : kLockedCell, kCellRadius);
    face.add<engine::Button>();
    if (unlocked) {
        label(scene, "CellText", &cell, Rect{0, 0, kCell, kCell}, 104, kCardText, true);
        engine::SceneObject& badge = node(scene, game::screens::GLevelSelect::kSolvedMarkName, &cell,
                                          Rect{kCell - kBadge - kBadgeInset, kBadgeInset, kBadge, kBadge});
        panel(badge, kAccent, kBadge / 2).picture = "icon_check";
        badge.setActive(false);
    } else {
        label(scene, "CellText", &cell, Rect{0, 40, kCell, 120}, 72, kLockedText, true);
        icon(scene, "LockIcon", &cell, Rect{(kCell - 76) / 2, 168, 76, 76}, "icon_lock", kLockedText);
    }
    return cell;
}

}  // namespace

void buildLevelSelectScene(engine::Scene& scene) {
    const bool rightToLeft = PlixData::isRightToLeft(PlixData::Manager::Instance().plixStrings.langCode);
    panel(node(scene, "Background", nullptr, Rect{0, 0, kScreenWidth, kScreenHeight}), kBackground);

    engine::SceneObject& backObject = node(scene, "BackButton", nullptr, Rect{48, 70, 140, 140});
    panel(backObject, kCard, 70);
    auto& backButton = backObject.add<engine::Button>();
    icon(scene, "Icon", &backObject, Rect{32, 32, 76, 76}, backPicture(rightToLeft), kCardText);
    auto& title = label(scene, "TitleText", nullptr, Rect{210, 70, kScreenWidth - 420, 140}, 84, kTitle, true);

    engine::SceneObject* rowsContent = nullptr;
    engine::SceneObject& types = typesPage(scene, rowsContent);
    engine::SceneObject& levels = levelsPage(scene);

    engine::SceneObject& notice = node(scene, "MessagePanel", nullptr, Rect{120, 1660, kScreenWidth - 240, 160});
    notice.get<engine::UiRect>()->layer = 10;
    panel(notice, kNotice, 44);
    auto& message = label(scene, "MessageText", &notice, Rect{24, 0, kScreenWidth - 288, 160}, 50, kOnAccent, true);
    notice.setActive(false);

    engine::SceneObject& screen = scene.create("GLevelSelect");
    auto& select = screen.add<game::screens::GLevelSelect>();
    select.rowGameObject = &rowTemplate(scene);
    select.scrollContentGameObject = rowsContent;
    select.levelTypePanel = &types;
    select.levelsPanel = &levels;
    select.levelCellItem = &cellTemplate(scene, "LockedCell", false);
    select.unLockCellItem = &cellTemplate(scene, "UnlockedCell", true);
    select.titleText = &title;
    select.backButton = &backButton;
    select.messagePanel = &notice;
    select.messageText = &message;

    if (rightToLeft) {
        // The header and both pages across the canvas; the templates, which a
        // grid places, inside themselves.
        for (engine::SceneObject* o : {&backObject, &title.object(), &types, &levels, &notice}) {
            engine::mirrorHorizontally(*o, kScreenWidth);
        }
        for (engine::SceneObject* o : {select.rowGameObject, select.levelCellItem, select.unLockCellItem}) {
            engine::mirrorHorizontally(*o, o->get<engine::UiRect>()->rect.width);
        }
    }
}

}  // namespace game::scenes
