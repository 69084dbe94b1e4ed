#pragma once
// The puzzle screen: wires its buttons to the puzzle table and to navigation,
// shows the title and the hint counter, and shows the end panel when the
// table reports the level solved.

#include <string>

#include "engine/scene/Behaviour.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/Ui.h"

namespace PlixTable {
class PieceCreator;
}

namespace PlixScreens {

class GameScene : public engine::Behaviour {
public:
    engine::Button* backButton = nullptr;
    engine::Button* useHintButton = nullptr;
    engine::Button* resetButton = nullptr;
    engine::Button* stepBackButton = nullptr;
    engine::Button* gainButton = nullptr;
    engine::SceneObject* gameBoard = nullptr;
    engine::Label* titleText = nullptr;
    engine::Label* hintCounText = nullptr;

private:
    PlixTable::PieceCreator* pieceCreator = nullptr;

public:
    engine::SceneObject* endGamePanel = nullptr;
    engine::Button* nextLevelButton = nullptr;
    engine::Button* closeButton = nullptr;

private:
    bool isGameEnded = false;

public:
    engine::Label* nextLevelText = nullptr;
    engine::Label* getHintButtonText = nullptr;
    engine::Label* nextLevelButtonText = nullptr;

    void start() override;
    void fixedUpdate() override;

    // Called by the puzzle table each time its completion test finds the level solved.
    void endLevel();

    bool ended() const { return isGameEnded; }

private:
    engine::Routine loadScene(std::string sceneName);
    void setupLangs();
    void showHintCount();

    void onUseHint();
    void onReset();
    void onStepBack();
    void onNextLevel();
};

}  // namespace PlixScreens
