#include "game/screens/GameScene.h"

#include <algorithm>
#include <cmath>

#include "base/CivilDate.h"
#include "engine/Engine.h"
#include "engine/services/ShareSheet.h"
#include "engine/ui/Appear.h"
#include "game/data/Manager.h"
#include "game/navigation/SceneNames.h"
#include "game/screens/Confetti.h"
#include "game/screens/DailyShare.h"
#include "game/strings/NoteTexts.h"
#include "game/strings/Phrases.h"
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
    PlixData::Manager& manager = PlixData::Manager::Instance();
    daily_ = manager.dailyDay.has_value();
    // The daily's clock goes on from where its last visit left it.
    if (daily_ && !isGameEnded) playSeconds_ = manager.dailySeconds;
    // The table is built in the board's start step, which may already have
    // found the level solved (saved progress that completes it); the panel
    // then stays up, or the player would face a board that takes no input.
    if (endGamePanel && !isGameEnded) endGamePanel->setActive(false);
    if (!pieceCreator && gameBoard) {
        if (auto* table = gameBoard->get<game::table::PieceCreator>()) attach(*table);
    }
    showHintCount();

    listen(closeButton, [this] { startRoutine(loadScene(backScene())); });
    listen(backButton, [this] { startRoutine(loadScene(backScene())); });
    listen(shareButton, [this] { shareDaily(); });
    listen(useHintButton, [this] { onUseHint(); });
    listen(resetButton, [this] { onReset(); });
    listen(stepBackButton, [this] { onStepBack(); });
    listen(nextLevelButton, [this] { onNextLevel(); });
    listen(gainButton, [this] { onGain(); });

    if (titleText && daily_) {
        titleText->setText(std::string(PlixData::phraseText(PlixData::Phrase::Daily, manager.plixStrings.langCode)) + " " +
                           base::isoDate(*manager.dailyDay));
    } else if (titleText) {
        const int level = manager.currentLevel ? manager.currentLevel->level : 0;
        titleText->setText(manager.plixStrings.level + " " + std::to_string(level));
    }

    requestRewardedAd();
    requestBanner();
    RequestInterstitial();

    setupLangs();
    if (manager.newSizeOpened) {
        manager.newSizeOpened = false;
        nameNewSize();
    }
    // A level found solved while the table was built shows its figures now
    // that the labels have their words.
    if (isGameEnded) showFigures();
}

void GameScene::update() {
    keys();
    countPlayTime();
    if (daily_ && !isGameEnded) PlixData::Manager::Instance().dailySeconds = static_cast<int32_t>(playSeconds_);
    // A hint that solves the level joins the table's hinted pieces only once
    // its move is over: the figures are told again in the frame after.
    if (figuresPending_) {
        figuresPending_ = false;
        showFigures();
    }
    showControlStates();
}

void GameScene::countPlayTime() {
    if (isGameEnded) return;
    const auto clock = engine().time().utcNow;
    if (lastClock_) {
        const double step = std::chrono::duration<double>(clock - *lastClock_).count();
        if (step > 0) playSeconds_ += std::min(step, kLongestCountedPause);
    }
    lastClock_ = clock;
}

std::string GameScene::formatDuration(double seconds) {
    const long total = std::lround(std::max(0.0, seconds));
    const long h = total / 3600;
    const long m = total / 60 % 60;
    const long s = total % 60;
    auto two = [](long v) { return (v < 10 ? "0" : "") + std::to_string(v); };
    if (h > 0) return std::to_string(h) + ":" + two(m) + ":" + two(s);
    return std::to_string(m) + ":" + two(s);
}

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
    remember(resetLook_, resetButton);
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
    show(hintLook_, isGameEnded || PlixData::Manager::Instance().userStatistics.hintCount <= 0);
    show(resetLook_, isGameEnded);
}

void GameScene::fixedUpdate() {
    // The back key leaves at once, on Android. While a piece is held, Escape
    // is the table's: it puts the piece back (in its frame step, which takes
    // the press, so that the same press never leaves the screen too).
    engine::Engine& e = engine();
    const bool holding = pieceCreator && pieceCreator->holding();
    if (e.device().platform == "Android" && !holding && e.input().keyHeld("Escape")) e.loadScene(backScene());
}

void GameScene::keys() {
    // Backspace is undo and H the hint, as their buttons; the table, which
    // runs first, has taken what it uses.
    engine::Input& input = engine().input();
    while (input.takeKeyPress("Backspace")) onStepBack();
    while (input.takeKeyPress("H")) onUseHint();
}

const char* GameScene::backScene() const {
    return daily_ ? game::navigation::kMainMenuScene : game::navigation::kLevelSelectScene;
}

void GameScene::endLevel() {
    showInterstitialIfLoaded();
    PlixData::Manager& m = PlixData::Manager::Instance();
    countPlayTime();
    if (daily_) {
        // The hints of the day: those that placed a piece of it.
        const int hints = pieceCreator ? static_cast<int>(pieceCreator->hintPieces().size()) : 0;
        m.dailyEnded(static_cast<int32_t>(std::lround(playSeconds_)), hints);
    } else {
        m.levelEnded();
    }
    const bool first = !isGameEnded;
    isGameEnded = true;
    showFigures();
    figuresPending_ = true;
    if (first && !daily_ && m.currentLevel && m.currentLevelType && !m.levels->levels.empty() &&
        m.currentLevel->level == m.levels->levels.back().level && confetti) {
        confetti->burst();
    }
    if (endGamePanel) {
        endGamePanel->setActive(true);
        if (first) bringPanelIn();
    }
}

void GameScene::bringPanelIn() {
    auto* appear = endGamePanel->get<engine::Appear>();
    if (!appear) appear = &endGamePanel->add<engine::Appear>();
    const double waveOver = pieceCreator ? pieceCreator->celebrationEndsAt() : 0;
    appear->startsAt = std::max(engine().time().time, waveOver);
    appear->seconds = kPanelInSeconds;
    engine().requestFrame();
    scene().markChanged();
}

void GameScene::showFigures() {
    PlixData::Manager& m = PlixData::Manager::Instance();
    if (figures.time) figures.time->setText(formatDuration(playSeconds_));
    if (figures.hints) figures.hints->setText(std::to_string(pieceCreator ? pieceCreator->hintPieces().size() : 0));
    if (daily_ && m.dailyDay) {
        // The day's result as recorded (a day solved again keeps its first),
        // and the streak it is part of.
        const std::string& lang = m.plixStrings.langCode;
        if (auto it = m.dailyResults().find(*m.dailyDay); it != m.dailyResults().end()) {
            if (figures.time) figures.time->setText(formatDuration(it->second.seconds));
            if (figures.hints) figures.hints->setText(std::to_string(it->second.hints));
        }
        if (figures.progressCaption) figures.progressCaption->setText(std::string(PlixData::phraseText(PlixData::Phrase::Streak, lang)));
        if (figures.progress) figures.progress->setText(std::to_string(PlixData::streakOn(m.dailyStreak(), *m.dailyDay)));
        if (figures.longestCaption) {
            figures.longestCaption->setText(std::string(PlixData::phraseText(PlixData::Phrase::LongestStreak, lang)));
        }
        if (figures.longest) figures.longest->setText(std::to_string(m.dailyStreak().longest));
        scene().markChanged();
        return;
    }
    const PlixData::PlixLevelType* type = m.currentLevelType;
    if (!type) return;
    const int solved = m.solvedLevelCount(*type);
    if (figures.progress) figures.progress->setText(std::to_string(solved) + "/" + std::to_string(type->count));
    if (figures.progressCaption) figures.progressCaption->setText(type->title);
    if (figures.progressBar && type->count > 0) {
        const float share = std::clamp(static_cast<float>(solved) / static_cast<float>(type->count), 0.0f, 1.0f);
        figures.progressBar->rect.width = figures.progressBarWidth * share;
        figures.progressBar->object().setActive(share > 0);
    }
    // The last level of a size: the heading tells that the size is done.
    if (nextLevelText && m.currentLevel && !m.levels->levels.empty() &&
        m.currentLevel->level == m.levels->levels.back().level) {
        nextLevelText->setText(PlixData::phraseText(PlixData::Phrase::SizeCompleted, m.plixStrings.langCode, type->title));
    }
    scene().markChanged();
}

void GameScene::nameNewSize() {
    const PlixData::Manager& m = PlixData::Manager::Instance();
    if (!sizeBanner || !m.currentLevelType) return;
    if (sizeBannerTitle) sizeBannerTitle->setText(m.currentLevelType->title);
    if (sizeBannerText) {
        sizeBannerText->setText(std::string(PlixData::phraseText(PlixData::Phrase::NewBoardSize, m.plixStrings.langCode)));
    }
    sizeBanner->setActive(true);
    auto* appear = sizeBanner->get<engine::Appear>();
    if (!appear) appear = &sizeBanner->add<engine::Appear>();
    appear->startsAt = engine().time().time;
    appear->seconds = kPanelInSeconds;
    appear->hidesAt = appear->startsAt + kSizeBannerSeconds;
    engine().requestFrame();
}

engine::Routine GameScene::loadScene(std::string sceneName) {
    co_await engine::waitSeconds(game::navigation::kSceneLoadDelaySeconds);
    engine().loadScene(sceneName);
}

void GameScene::keepDailyTime() {
    // Only while this daily is still the current puzzle and was played a while.
    if (!daily_ || isGameEnded || playSeconds_ < 1 || !PlixData::Manager::exists()) return;
    PlixData::Manager& m = PlixData::Manager::Instance();
    if (!m.dailyDay) return;
    m.dailySeconds = static_cast<int32_t>(playSeconds_);
    m.saveUserGameDetail();
}

void GameScene::shareDaily() {
    engine::Engine& e = engine();
    PlixData::Manager& m = PlixData::Manager::Instance();
    auto* sheet = e.service<engine::ShareSheet>();
    if (!sheet) {
        e.log().line("Sharing is not available on this platform");
        return;
    }
    if (!m.dailyDay || !m.game) return;
    DailyResultFacts facts;
    facts.day = *m.dailyDay;
    facts.seconds = playSeconds_;
    facts.hints = pieceCreator ? static_cast<int>(pieceCreator->hintPieces().size()) : 0;
    if (auto it = m.dailyResults().find(facts.day); it != m.dailyResults().end()) {
        facts.seconds = it->second.seconds;
        facts.hints = it->second.hints;
    }
    facts.streak = PlixData::streakOn(m.dailyStreak(), facts.day);
    engine::ShareRequest request;
    request.text = dailyShareText(facts, *m.game, m.plixStrings.langCode);
    request.copiedNote = std::string(PlixData::noteText(PlixData::Note::CopiedToClipboard, m.plixStrings.langCode));
    // The engine outlives the screen; the sheet may answer after it is gone.
    sheet->share(request, [&e](const engine::ShareOutcome& outcome) {
        e.log().line(std::string("Share result: ") + engine::shareResultName(outcome.result) +
                     ", selected app: " + outcome.selectedApp);
    });
}

void GameScene::setupLangs() {
    const PlixData::PlixStrings& strings = PlixData::Manager::Instance().plixStrings;
    if (nextLevelText) nextLevelText->setText(strings.level_complated);
    if (shareButtonText) shareButtonText->setText(std::string(PlixData::phraseText(PlixData::Phrase::Share, strings.langCode)));
    if (getHintButtonText) getHintButtonText->setText(strings.get_free_hint);
    if (nextLevelButtonText) nextLevelButtonText->setText(strings.next_level);
    // The end panel's captions, beside the interface texts.
    auto phrase = [&](PlixData::Phrase p) { return std::string(PlixData::phraseText(p, strings.langCode)); };
    if (figures.timeCaption) figures.timeCaption->setText(phrase(PlixData::Phrase::Time));
    if (figures.hintsCaption) figures.hintsCaption->setText(phrase(PlixData::Phrase::HintsUsed));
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
    PlixData::Manager& m = PlixData::Manager::Instance();
    const PlixData::PlixLevelType* before = m.currentLevelType;
    if (m.nextLevel()) {
        // From a size's last level on to the next size: its first level names it.
        m.newSizeOpened = m.currentLevelType != before;
        nextLevelOnTheWay_ = true;
        startRoutine(loadScene(game::navigation::kPuzzleScene));
    }
}

}  // namespace game::screens
