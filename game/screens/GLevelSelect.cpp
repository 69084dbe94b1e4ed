#include "game/screens/GLevelSelect.h"

#include "engine/Engine.h"
#include "engine/ui/ScrollView.h"
#include "game/data/Manager.h"
#include "game/navigation/SceneNames.h"
#include "game/strings/NoteTexts.h"

namespace game::screens {

using PlixData::Manager;

namespace {

// Rows of three levels; the grid's scroll position moves by one fiftieth per row.
constexpr int kLevelsPerRow = 3;
constexpr float kRowsInGrid = 50;

void setChildText(engine::SceneObject& parent, const char* child, std::string text) {
    if (auto* o = parent.findChild(child)) {
        if (auto* label = o->get<engine::Label>()) label->setText(std::move(text));
    }
}

}  // namespace

void GLevelSelect::start() {
    Manager& m = Manager::Instance();
    titleText->setText(m.plixStrings.levels);
    backButton->addListener([this] { back(false); });
    levelTypes = &m.levelTypes;
    auto& types = levelTypes->levelTypes;
    for (size_t i = 0; i < types.size(); ++i) {
        const PlixData::PlixLevelType& type = types[i];
        engine::SceneObject& row = scene().instantiate(*rowGameObject);
        row.setActive(true);
        setChildText(row, "Text", std::to_string(type.rowCount) + "x" + std::to_string(type.columnCount));
        setChildText(row, "PercantText", std::to_string(type.solvedCount) + "/" + std::to_string(type.count));
        row.setParent(scrollContentGameObject, false);
        if (auto* button = row.get<engine::Button>()) {
            button->addListener([this, i] { showLevels(levelTypes->levelTypes[i]); });
        }
    }
    setPage();
}

void GLevelSelect::fixedUpdate() {
    engine::Engine& e = engine();
    if (e.device().platform == "Android" && e.input().keyHeld("Escape")) back(true);
}

void GLevelSelect::setPage() {
    Manager& m = Manager::Instance();
    if (m.currentLevelType) showLevels(*m.currentLevelType);
}

void GLevelSelect::showLevels(PlixData::PlixLevelType& levelType) {
    Manager& m = Manager::Instance();
    m.setCurrentLevelType(levelType);
    titleText->setText(levelType.title);
    levelTypePage = false;
    levelTypePanel->setActive(false);
    levelsPanel->setActive(true);

    engine::SceneObject* scrollObject = levelsPanel->findChild("PageScrollView");
    engine::ScrollView* scrollView = scrollObject ? scrollObject->get<engine::ScrollView>() : nullptr;
    engine::SceneObject* viewport = scrollObject ? scrollObject->findChild("Viewport") : nullptr;
    engine::SceneObject* content = viewport ? viewport->findChild("PageContent") : nullptr;

    const auto& levels = m.levels->levels;
    for (size_t i = 0; i < levels.size(); ++i) {
        const engine::SceneObject& item = levels[i].unlocked ? *unLockCellItem : *levelCellItem;
        engine::SceneObject& cell = scene().instantiate(item, content);
        cell.setActive(true);
        cell.setName("Cell_" + std::to_string(i));
        setChildText(cell, "CellText", std::to_string(i + 1));
        if (levels[i].unlocked) {
            // The level played last counts as current only on its own size's page.
            const bool current = m.currentLevel && m.currentLevel->fileName == levels[i].fileName;
            if (auto* mark = cell.findChild(kCurrentMarkName)) mark->setActive(current);
            if (auto* mark = cell.findChild(kSolvedMarkName)) mark->setActive(levelSolved(*m.levels, i, levelType));
        }
        if (auto* buttonObject = cell.findChild("Button")) {
            if (auto* button = buttonObject->get<engine::Button>()) {
                // The level as the manager's list stands when the cell is pressed.
                button->addListener([this, i] {
                    if (auto level = Manager::Instance().levelAt(static_cast<int>(i) + 1)) selectLevel(level);
                });
            }
        }
        levelItems.push_back(&cell);
    }

    if (m.currentLevel && scrollView) {
        int q = (m.currentLevel->level - 1) / kLevelsPerRow;
        scrollView->setNormalizedPosition({0, 1 + static_cast<float>(q) / -kRowsInGrid});
    } else if (scrollView) {
        // Without a current level a size opens at its first levels, not
        // wherever another size's grid was left.
        scrollView->setNormalizedPosition({0, 1});
    }
}

bool GLevelSelect::levelSolved(const PlixData::PlixLevels& levels, size_t i, const PlixData::PlixLevelType& type) {
    const auto& list = levels.levels;
    if (i >= list.size() || !list[i].unlocked) return false;
    if (i + 1 < list.size()) return list[i + 1].unlocked;
    return type.solvedCount == list[i].level;
}

void GLevelSelect::selectLevel(const std::shared_ptr<PlixData::PlixLevel>& level) {
    if (!level || !level->unlocked) return;
    Manager& m = Manager::Instance();
    if (!m.readGame(level->fileName)) {
        showMessage(std::string(PlixData::noteText(PlixData::Note::LevelNotOpened, m.plixStrings.langCode)));
        return;
    }
    m.currentLevel = level;
    startRoutine(loadScene(game::navigation::kPuzzleScene));
}

engine::Routine GLevelSelect::loadScene(std::string sceneName) {
    co_await engine::waitSeconds(game::navigation::kSceneLoadDelaySeconds);
    engine().loadScene(sceneName);
}

void GLevelSelect::back(bool atOnce) {
    Manager& m = Manager::Instance();
    if (levelTypePage) {
        m.currentLevel.reset();
        m.currentLevelType = nullptr;
        if (atOnce) {
            engine().loadScene(game::navigation::kMainMenuScene);
        } else {
            startRoutine(loadScene(game::navigation::kMainMenuScene));
        }
        return;
    }
    levelTypePage = true;
    levelTypePanel->setActive(true);
    levelsPanel->setActive(false);
    for (engine::SceneObject* cell : levelItems) scene().destroy(*cell);
    levelItems.clear();
    titleText->setText(m.plixStrings.levels);
}

void GLevelSelect::showMessage(const std::string& text) {
    if (!messagePanel || !messageText) return;
    messageText->setText(text);
    messagePanel->setActive(true);
    startRoutine(hideMessageLater(++messagesShown_));
}

engine::Routine GLevelSelect::hideMessageLater(int shown) {
    co_await engine::waitSeconds(kMessageSeconds);
    // A newer note keeps its own time.
    if (shown == messagesShown_) messagePanel->setActive(false);
}

}  // namespace game::screens
