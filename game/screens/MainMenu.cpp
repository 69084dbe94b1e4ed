/*
 * Fills the menu's labels from the Manager's records and turns button presses into scene loads,
 * changed settings and calls on engine services. A switch changes the shared record, has its apply
 * method redraw from it, then saves. Scene loads run as routines that first wait the load delay.
 * update() only watches the date, so that the daily entry follows a new day. Sharing and rating
 * answer later, through callbacks that hold no pointer to the menu.
 */
#include "game/screens/MainMenu.h"

#include "engine/Engine.h"
#include "engine/services/ReviewFlow.h"
#include "engine/services/ShareSheet.h"
#include "engine/ui/Toast.h"
#include "game/data/GameConfig.h"
#include "game/data/Manager.h"
#include "game/navigation/SceneNames.h"
#include "game/strings/NoteTexts.h"
#include "game/strings/Phrases.h"

namespace game::screens {

using PlixData::Manager;

// The controls used here without a check must be set by the scene beforehand; the daily and shapes
// entries, and their captions, may be left out.
void MainMenu::start() {
    const auto& strings = Manager::Instance().plixStrings;
    playText->setText(strings.play);
    audioSource = object().get<engine::AudioSource>();
    startAdvertising();
    showHintCount();
    playButton->addListener([this] { startRoutine(loadScene()); });
    shareButton->addListener([this] { share(); });
    rateButton->addListener([this] { rate(); });
    hintButton->addListener([this] { onHint(); });
    soundButton->addListener([this] { switchSound(); });
    applySound();
    if (dailyButton) {
        if (dailyText) dailyText->setText(std::string(PlixData::phraseText(PlixData::Phrase::Daily, strings.langCode)));
        dailyButton->addListener([this] { openDaily(); });
        showDaily();
    }
    if (shapesButton) {
        if (shapesText) {
            shapesText->setText(std::string(PlixData::phraseText(PlixData::Phrase::ShapesOnPieces, strings.langCode)));
        }
        shapesButton->addListener([this] { switchShapes(); });
        applyShapes();
    }
}

void MainMenu::update() {
    // A menu left open over midnight shows the new day's state.
    const double now = engine().time().time;
    // The date is asked for at most once a second: after a check at 12.0, frames before 13.0
    // return here.
    if (!dailyButton || now - dailyCheckedAt_ < 1) return;
    dailyCheckedAt_ = now;
    if (engine().device().today() != dailyShownFor_) showDaily();
}

void MainMenu::showDaily() {
    const Manager& m = Manager::Instance();
    const int64_t today = engine().device().today();
    // Kept for update(), which compares it with the current day to tell when the entry is out of
    // date.
    dailyShownFor_ = today;
    const std::string& lang = m.plixStrings.langCode;
    using PlixData::Phrase;
    const Manager::DailyState state = m.dailyState(today);
    // Any state other than solved or in progress counts as new. The badge colour below is chosen
    // the same way, so words and colour agree.
    const Phrase words = state == Manager::DailyState::Solved       ? Phrase::DailySolved
                         : state == Manager::DailyState::InProgress ? Phrase::DailyInProgress
                                                                    : Phrase::DailyNew;
    if (dailyStateText) dailyStateText->setText(std::string(PlixData::phraseText(words, lang)));
    if (dailyStateBadge) {
        dailyStateBadge->color = state == Manager::DailyState::Solved       ? dailySolvedColor
                                 : state == Manager::DailyState::InProgress ? dailyInProgressColor
                                                                            : dailyNewColor;
    }
    if (dailyStreakText) {
        dailyStreakText->setText(std::string(PlixData::phraseText(Phrase::Streak, lang)) + " " +
                                 std::to_string(PlixData::streakOn(m.dailyStreak(), today)));
    }
    scene().markChanged();
}

void MainMenu::openDaily() {
    Manager& m = Manager::Instance();
    // The daily has to be read before the puzzle screen is loaded; when that fails, the menu stays
    // and a toast says so.
    if (!m.readDaily(engine().device().today())) {
        engine::showToast(engine(), std::string(PlixData::noteText(PlixData::Note::LevelNotOpened, m.plixStrings.langCode)));
        return;
    }
    startRoutine(loadPuzzle());
}

engine::Routine MainMenu::loadPuzzle() {
    co_await engine::waitSeconds(game::navigation::kSceneLoadDelaySeconds);
    engine().loadScene(game::navigation::kPuzzleScene);
}

void MainMenu::fixedUpdate() {
    engine::Engine& e = engine();
    if (e.device().platform == "Android" && e.input().keyHeld("Escape")) e.quit();
}

engine::Routine MainMenu::loadScene() {
    co_await engine::waitSeconds(game::navigation::kSceneLoadDelaySeconds);
    engine().loadScene(game::navigation::kLevelSelectScene);
}

void MainMenu::showHintCount() {
    const Manager& m = Manager::Instance();
    hintCountText->setText(std::to_string(m.userStatistics.hintCount) + "\n" + m.plixStrings.hint);
}

void MainMenu::onHint() {
    if (audioSource) audioSource->playOneShot(&buttonSound);
    offerRewardedAd();
}

void MainMenu::applySound() {
    // Only 1 means on; any other stored value mutes. The volume is the engine's global one, so the
    // choice reaches beyond this menu, and it is set even when the button has no Bg child.
    bool on = Manager::Instance().userSettings.sound == 1;
    engine().audio().setGlobalVolume(on ? 1.0f : 0.0f);
    if (auto* bg = soundButton->object().findChild("Bg")) {
        if (auto* image = bg->get<engine::Image>()) {
            image->picture = on ? onSoundImage : offSoundImage;
            scene().markChanged();
        }
    }
}

void MainMenu::switchSound() {
    Manager& m = Manager::Instance();
    // 1 becomes 0 and any other value becomes 1, so the record holds 0 or 1 after a press.
    m.userSettings.sound = m.userSettings.sound == 1 ? 0 : 1;
    applySound();
    m.saveUserSettings();
}

void MainMenu::applyShapes() {
    const bool on = Manager::Instance().pieceMarks.shapes == 1;
    engine::SceneObject& o = shapesButton->object();
    // The knobs get opposite states, so one shows at a time; a child missing from the scene is
    // skipped.
    if (auto* knob = o.findChild("KnobOn")) knob->setActive(on);
    if (auto* knob = o.findChild("KnobOff")) knob->setActive(!on);
    if (auto* track = o.findChild("Track")) {
        if (auto* image = track->get<engine::Image>()) image->color = on ? switchOnColor : switchOffColor;
    }
    scene().markChanged();
}

void MainMenu::switchShapes() {
    Manager& m = Manager::Instance();
    m.pieceMarks.shapes = m.pieceMarks.shapes == 1 ? 0 : 1;
    applyShapes();
    m.savePieceMarks();
}

std::string MainMenu::shareText(const std::string& shareStr, const std::string& iosStoreLink,
                                const std::string& androidStoreLink) {
    // With the text Play and the links A and B this gives Play, an empty line, IOS: A, an empty
    // line, Android: B. An empty link still leaves its label.
    return shareStr + "\n\n IOS: " + iosStoreLink + " \n\n Android: " + androidStoreLink + " ";
}

void MainMenu::share() {
    engine::Engine& e = engine();
    auto* sheet = e.service<engine::ShareSheet>();
    if (!sheet) {
        e.log().line("Sharing is not available on this platform");
        return;
    }
    // Stands in when there is no GameConfig service. It lasts only until share() returns, which is
    // enough because the links are copied into the request's text.
    GameConfig none;
    const GameConfig* config = e.service<GameConfig>();
    if (!config) config = &none;
    engine::ShareRequest request;
    const auto& strings = Manager::Instance().plixStrings;
    request.text = shareText(strings.shareStr, config->iosStoreLink, config->androidStoreLink);
    request.copiedNote = std::string(PlixData::noteText(PlixData::Note::CopiedToClipboard, strings.langCode));
    // The engine outlives the menu; the sheet may answer after the menu is gone.
    sheet->share(request, [&e](const engine::ShareOutcome& outcome) {
        e.log().line(std::string("Share result: ") + engine::shareResultName(outcome.result) +
                     ", selected app: " + outcome.selectedApp);
    });
}

void MainMenu::rate() {
    engine::ReviewFlow* flow = engine().service<engine::ReviewFlow>();
    if (!flow) return;
    // The request yields the info that the launch needs, so the launch has to wait for this
    // callback; an error ends the matter quietly. How the launch went is ignored.
    flow->requestReviewFlow([flow](const engine::ReviewRequestResult& result) {
        if (result.error != engine::ReviewErrorCode::NoError) return;
        flow->launchReviewFlow(result.info, [](engine::ReviewErrorCode) {});
    });
}

}  // namespace game::screens
