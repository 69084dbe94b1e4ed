#include "game/screens/GameScene.h"

#include "engine/Engine.h"
#include "game/data/Manager.h"
#include "game/navigation/SceneNames.h"
#include "game/table/PieceCreator.h"

namespace game::screens {

namespace {

void listen(engine::Button* button, std::function<void()> handler) {
    if (button) button->addListener(std::move(handler));
}

}  // namespace

void GameScene::attach(game::table::PieceCreator& table) {
    pieceCreator = &table;
    table.onLevelSolved = [this] { endLevel(); };
}

void GameScene::start() {
    // The table is built in the board's start step, which may already have
    // found the level solved (saved progress that completes it); the panel
    // then stays up, or the player would face a board that takes no input.
    if (endGamePanel && !isGameEnded) endGamePanel->setActive(false);
    if (!pieceCreator && gameBoard) {
        if (auto* table = gameBoard->get<game::table::PieceCreator>()) attach(*table);
    }
    showHintCount();

    listen(closeButton, [this] { startRoutine(loadScene(game::navigation::kLevelSelectScene)); });
    listen(backButton, [this] { startRoutine(loadScene(game::navigation::kLevelSelectScene)); });
    listen(useHintButton, [this] { onUseHint(); });
    listen(resetButton, [this] { onReset(); });
    listen(stepBackButton, [this] { onStepBack(); });
    listen(nextLevelButton, [this] { onNextLevel(); });
    listen(gainButton, [this] { onGain(); });

    PlixData::Manager& manager = PlixData::Manager::Instance();
    if (titleText) {
        const int level = manager.currentLevel ? manager.currentLevel->level : 0;
        titleText->setText(manager.plixStrings.level + " " + std::to_string(level));
    }

    requestRewardedAd();
    requestBanner();
    RequestInterstitial();

    setupLangs();
}

void GameScene::update() { showControlStates(); }

void GameScene::showControlStates() {
    auto remember = [](ControlLook& look, engine::Button* button) {
        if (look.image || !button) return;
        look.image = button->object().get<engine::Image>();
        if (look.image) {
            look.color = look.image->color;
            look.picture = look.image->picture;
        }
    };
    remember(undoLook_, stepBackButton);
    remember(hintLook_, useHintButton);
    auto show = [](ControlLook& look, bool dim) {
        if (!look.image || look.dim == dim) return;
        look.dim = dim;
        // Faint: a see-through grey face and a faint icon.
        look.image->color = dim ? engine::Color{0.22f, 0.25f, 0.31f, 0.55f} : look.color;
        look.image->picture = dim && !look.picture.empty() ? look.picture + "_dim" : look.picture;
        look.image->object().scene().markChanged();
    };
    const bool nothingToUndo = isGameEnded || !pieceCreator || pieceCreator->steps().empty();
    show(undoLook_, nothingToUndo);
    show(hintLook_, PlixData::Manager::Instance().userStatistics.hintCount <= 0);
}

void GameScene::fixedUpdate() {
    engine::Engine& e = engine();
    if (e.device().platform == "Android" && e.input().keyHeld("Escape")) e.loadScene(game::navigation::kLevelSelectScene);
}

void GameScene::endLevel() {
    showInterstitialIfLoaded();
    PlixData::Manager::Instance().levelEnded();
    isGameEnded = true;
    if (endGamePanel) endGamePanel->setActive(true);
}

engine::Routine GameScene::loadScene(std::string sceneName) {
    co_await engine::waitSeconds(game::navigation::kSceneLoadDelaySeconds);
    engine().loadScene(sceneName);
}

void GameScene::setupLangs() {
    const PlixData::PlixStrings& strings = PlixData::Manager::Instance().plixStrings;
    if (nextLevelText) nextLevelText->setText(strings.level_complated);
    if (getHintButtonText) getHintButtonText->setText(strings.get_free_hint);
    if (nextLevelButtonText) nextLevelButtonText->setText(strings.next_level);
}

void GameScene::showHintCount() {
    if (hintCounText) hintCounText->setText(std::to_string(PlixData::Manager::Instance().userStatistics.hintCount));
}

void GameScene::onUseHint() {
    PlixData::Manager& manager = PlixData::Manager::Instance();
    if (isGameEnded || manager.userStatistics.hintCount <= 0) return;
    manager.userStatistics.hintCount -= 1;
    manager.saveUserStatistics();
    showHintCount();
    if (pieceCreator) pieceCreator->useHint();
}

void GameScene::onReset() {
    if (isGameEnded) return;
    if (pieceCreator) pieceCreator->resetPieceses();
}

void GameScene::onStepBack() {
    if (isGameEnded) return;
    if (pieceCreator) pieceCreator->stepBack();
}

void GameScene::onNextLevel() {
    // The next level is already current and its scene on the way: a second
    // quick press must not skip a level (into one that may still be locked).
    if (nextLevelOnTheWay_) return;
    if (PlixData::Manager::Instance().nextLevel()) {
        nextLevelOnTheWay_ = true;
        startRoutine(loadScene(game::navigation::kPuzzleScene));
    }
}

}  // namespace game::screens
