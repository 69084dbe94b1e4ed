/*
 * Runs two pages in one scene, the board sizes and the levels of one size, with levelTypePage
 * telling which is up. start() builds the size rows once; pressing one leads to showLevels(),
 * which builds the level cells anew, and back() destroys them. Choices go through the shared
 * Manager: the current size set there decides whether setPage() opens a levels page, and the
 * current level decides the ringed cell. Scene changes wait a short delay, except with the back
 * key.
 */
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

// A child that is missing, or has no label, is passed over without a word.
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
        setChildText(row, "PercantText", std::to_string(m.solvedLevelCount(type)) + "/" + std::to_string(type.count));
        row.setParent(scrollContentGameObject, false);
        if (auto* button = row.get<engine::Button>()) {
            // The handler keeps only the index and looks the size up in the manager's catalogue
            // when the row is pressed.
            button->addListener([this, i] { showLevels(levelTypes->levelTypes[i]); });
        }
    }
    // Comes last because showLevels() replaces the title set above and hides the panel of rows.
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
    // Must come before m.levels is read below, as that list goes with the current size.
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
    // Empty when no level is current. A current level of another size matches no file in this
    // list, so the last played level decides.
    const std::string currentFile = m.currentLevel ? m.currentLevel->fileName : std::string();
    const int lastPlayed = m.lastPlayedLevel(levelType);
    const int ringed = levelToRing(*m.levels, currentFile, lastPlayed);
    for (size_t i = 0; i < levels.size(); ++i) {
        const engine::SceneObject& item = levels[i].unlocked ? *unLockCellItem : *levelCellItem;
        engine::SceneObject& cell = scene().instantiate(item, content);
        cell.setActive(true);
        cell.setName("Cell_" + std::to_string(i));
        setChildText(cell, "CellText", std::to_string(i + 1));
        if (levels[i].unlocked) {
            const bool current = ringed > 0 && levels[i].level == ringed;
            if (auto* mark = cell.findChild(kCurrentMarkName)) mark->setActive(current);
            if (auto* mark = cell.findChild(kSolvedMarkName)) mark->setActive(m.levelSolved(levelType, levels[i].level));
        }
        if (auto* buttonObject = cell.findChild("Button")) {
            if (auto* button = buttonObject->get<engine::Button>()) {
                // The level as the manager's list stands when the cell is pressed.
                button->addListener([this, i] {
                    if (auto level = Manager::Instance().levelAt(static_cast<int>(i) + 1)) selectLevel(level);
                });
            }
        }
        // Kept for back(), which must destroy these cells before another size adds its own.
        levelItems.push_back(&cell);
    }

    if (scrollView) {
        const int target = levelToOpenAt(*m.levels, currentFile, lastPlayed);
        scrollView->setNormalizedPosition({0, scrollPositionOf(std::max(target, 1))});
    }
}

namespace {

template <typename Pick>
int firstOpen(const PlixData::PlixLevels& levels, Pick pick) {
    for (const PlixData::PlixLevel& l : levels.levels) {
        if (l.unlocked && pick(l)) return l.level;
    }
    return 0;
}

}  // namespace

int GLevelSelect::levelToRing(const PlixData::PlixLevels& levels, const std::string& currentFile, int lastPlayed) {
    // The level being played counts however its lock is stored.
    for (const PlixData::PlixLevel& l : levels.levels) {
        if (!currentFile.empty() && l.fileName == currentFile) return l.level;
    }
    // Unlike the loop above, this needs the level to be open: a last played level 7 that is locked
    // gives 0.
    return firstOpen(levels, [&](const auto& l) { return lastPlayed > 0 && l.level == lastPlayed; });
}

int GLevelSelect::levelToOpenAt(const PlixData::PlixLevels& levels, const std::string& currentFile, int lastPlayed) {
    if (int k = levelToRing(levels, currentFile, lastPlayed)) return k;
    return firstOpen(levels, [](const auto&) { return true; });
}

float GLevelSelect::scrollPositionOf(int level) {
    // Integer division gives the row, counted from 0: levels 1 to 3 give 0 and position 1, level 7
    // gives 2 and 1 - 2 / 50 = 0.96.
    const int q = (level - 1) / kLevelsPerRow;
    return 1 + static_cast<float>(q) / -kRowsInGrid;
}

void GLevelSelect::selectLevel(const std::shared_ptr<PlixData::PlixLevel>& level) {
    if (!level || !level->unlocked) return;
    Manager& m = Manager::Instance();
    // The file is read before the level becomes current, so a failed read leaves the former
    // current level in place.
    if (!m.readGame(level->fileName)) {
        showMessage(std::string(PlixData::noteText(PlixData::Note::LevelNotOpened, m.plixStrings.langCode)));
        return;
    }
    m.currentLevel = level;
    startRoutine(loadScene(game::navigation::kPuzzleScene));
}

// The name is taken by value because the routine goes on after its caller has returned; a
// reference to the caller's temporary string would dangle by then.
engine::Routine GLevelSelect::loadScene(std::string sceneName) {
    co_await engine::waitSeconds(game::navigation::kSceneLoadDelaySeconds);
    engine().loadScene(sceneName);
}

void GLevelSelect::back(bool atOnce) {
    Manager& m = Manager::Instance();
    if (levelTypePage) {
        // While no size is current, setPage() does nothing and the screen opens on the sizes.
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
    // The pointers are cleared along with the cells, as they would dangle. The manager keeps its
    // current size on this path.
    for (engine::SceneObject* cell : levelItems) scene().destroy(*cell);
    levelItems.clear();
    titleText->setText(m.plixStrings.levels);
}

void GLevelSelect::showMessage(const std::string& text) {
    if (!messagePanel || !messageText) return;
    messageText->setText(text);
    messagePanel->setActive(true);
    // Each note takes the next number. If note 2 comes 2 seconds after note 1, the first routine
    // wakes at 3 seconds, finds the count at 2 and leaves the panel up; the second hides it at 5.
    startRoutine(hideMessageLater(++messagesShown_));
}

engine::Routine GLevelSelect::hideMessageLater(int shown) {
    co_await engine::waitSeconds(kMessageSeconds);
    // A newer note keeps its own time.
    if (shown == messagesShown_) messagePanel->setActive(false);
}

}  // namespace game::screens
