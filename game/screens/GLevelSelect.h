#pragma once
// The level selection screen: a page of board sizes with the player's progress
// in each, and a page with the levels of one size, three to a row, where an
// unlocked level opens. Coming back from a puzzle opens the levels page of the
// current size, scrolled to the current level's row; every size's page opens
// at the row of its own level to go on with (levelToOpenAt).

#include <memory>
#include <string>
#include <vector>

#include "engine/scene/Behaviour.h"
#include "engine/ui/Ui.h"
#include "game/data/PlixRecords.h"

namespace game::screens {

class GLevelSelect : public engine::Behaviour {
public:
    // How long the note about a level that does not open stays up.
    static constexpr double kMessageSeconds = 3.0;
    // Children of an unlocked cell that the screen switches on: the mark of
    // the current level and the mark of a solved one.
    static constexpr const char* kCurrentMarkName = "CurrentMark";
    static constexpr const char* kSolvedMarkName = "SolvedMark";

    // Where a size's grid opens: the current level when it is of this size
    // (`currentFile` names it), else the size's level played last (0: none),
    // else its first open level; 0 when no level of the list is open.
    static int levelToOpenAt(const PlixData::PlixLevels& levels, const std::string& currentFile, int lastPlayed);
    // The level ringed on a size's grid: the current level when it is of this
    // size, else the size's level played last if it is open; 0 for none.
    static int levelToRing(const PlixData::PlixLevels& levels, const std::string& currentFile, int lastPlayed);
    // The grid's scroll position that shows level k's row (rows of three, a
    // fiftieth a row).
    static float scrollPositionOf(int level);

    // Set in the scene. Templates are copied, never shown themselves.
    engine::SceneObject* rowGameObject = nullptr;
    engine::SceneObject* scrollContentGameObject = nullptr;
    engine::SceneObject* levelTypePanel = nullptr;
    engine::SceneObject* levelsPanel = nullptr;
    // The cell of a locked level, and of an unlocked one.
    engine::SceneObject* levelCellItem = nullptr;
    engine::SceneObject* unLockCellItem = nullptr;
    engine::Label* titleText = nullptr;
    engine::Button* backButton = nullptr;

private:
    bool levelTypePage = true;

public:
    // The manager's catalogue, taken at start (the rows refer into it).
    PlixData::PlixLevelTypes* levelTypes = nullptr;

private:
    std::vector<engine::SceneObject*> levelItems;

public:
    // Set in the scene: the short note shown when a level does not open
    // (`messagePanel` is shown and hidden, `messageText` holds the words).
    engine::SceneObject* messagePanel = nullptr;
    engine::Label* messageText = nullptr;

    void start() override;
    void fixedUpdate() override;

    // Opens the levels page of the manager's current level type, if any.
    void setPage();
    void showLevels(PlixData::PlixLevelType& levelType);
    // Opens the level if it is unlocked and its file reads; a level that does
    // not open leaves everything as it was and shows a short note.
    void selectLevel(const std::shared_ptr<PlixData::PlixLevel>& level);
    // Waits the scene-load delay, then loads `sceneName`.
    engine::Routine loadScene(std::string sceneName);

    bool onLevelTypePage() const { return levelTypePage; }
    const std::vector<engine::SceneObject*>& cells() const { return levelItems; }

private:
    // The back button and the back key; the key leaves for the menu at once.
    void back(bool atOnce);
    void showMessage(const std::string& text);
    engine::Routine hideMessageLater(int shown);
    int messagesShown_ = 0;
};

}  // namespace game::screens
