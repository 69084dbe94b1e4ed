#pragma once
// The level selection screen: a page of board sizes with the player's progress
// in each, and a page with the levels of one size, three to a row, where an
// unlocked level opens. Coming back from a puzzle opens the levels page of the
// current size, scrolled to the current level's row.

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

    // Whether level i + 1 of a list has been solved. Solving a level is what
    // unlocks the next one, so a level is solved when the one after it is
    // open; the last level of a size counts as solved when it is the size's
    // last solved level (`solvedCount`), the only record that speaks of it.
    static bool levelSolved(const PlixData::PlixLevels& levels, size_t i, const PlixData::PlixLevelType& type);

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
