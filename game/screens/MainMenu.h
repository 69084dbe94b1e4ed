#pragma once
// The main menu: play, the daily puzzle with today's state, the hint counter
// and its rewarded-hint button, the sound switch, sharing the game and rating
// it, and the switch for shapes on pieces (a symbol per colour on every
// square, for telling pieces apart without colour). The platform back key
// quits (on Android, where the key exists).

#include <memory>
#include <string>

#include "engine/ads/Advertising.h"
#include "engine/audio/Audio.h"
#include "engine/scene/Behaviour.h"
#include "engine/ui/Ui.h"
#include "game/ads/RewardedHint.h"

namespace game::screens {

class MainMenu : public engine::Behaviour {
public:
    // Set in the scene.
    engine::Button* playButton = nullptr;
    engine::Button* hintButton = nullptr;
    // Its child "Bg" shows the sound state.
    engine::Button* soundButton = nullptr;
    engine::Button* shareButton = nullptr;
    engine::Button* rateButton = nullptr;
    // Its object also carries the animator with "IncreaseHintTrigger".
    engine::Label* hintCountText = nullptr;

private:
    // Made when the advertising package reports that it has started.
    std::unique_ptr<engine::ads::RewardedAd> rewardedAd;
    engine::AudioSource* audioSource = nullptr;
    // After a reward the label shows the new count over the word for hint.
    game::ads::RewardedHintOffer rewardedHint_{*this, rewardedAd, [this] {
        showHintCount();
        return hintCountText;
    }};

public:
    engine::AudioClip buttonSound;
    // Pictures put on "Bg" while sound is off and on.
    std::string offSoundImage;
    std::string onSoundImage;
    engine::Label* playText = nullptr;

    // Set in the scene: the shapes switch, its caption, and its children
    // "KnobOn" and "KnobOff" (one of them shown) and "Track" (coloured).
    engine::Button* shapesButton = nullptr;
    engine::Label* shapesText = nullptr;
    engine::Color switchOnColor{0, 0.68f, 0.71f, 1};
    engine::Color switchOffColor{0.5f, 0.5f, 0.5f, 1};

    // Set in the scene: the daily puzzle's entry, its caption, today's state
    // on a badge coloured by it, and the streak as it stands today.
    engine::Button* dailyButton = nullptr;
    engine::Label* dailyText = nullptr;
    engine::Label* dailyStateText = nullptr;
    engine::Image* dailyStateBadge = nullptr;
    engine::Label* dailyStreakText = nullptr;
    engine::Color dailyNewColor{0, 0.68f, 0.71f, 1};
    engine::Color dailyInProgressColor{0.9f, 0.62f, 0, 1};
    engine::Color dailySolvedColor{0, 0.62f, 0.45f, 1};

    void start() override;
    void update() override;
    void fixedUpdate() override;

    // Waits the scene-load delay, then loads the level selection screen.
    engine::Routine loadScene();

    // The rewarded advertisement of the menu (game/screens/MainMenuAds.cpp).
    void requestRewardedAd();
    void HandleRewardedAdLoaded(engine::ads::RewardedAd* sender, const engine::ads::AdEventArgs& args);
    void HandleRewardedAdFailedToLoad(engine::ads::RewardedAd* sender, const engine::ads::AdErrorEventArgs& args);
    void HandleRewardedAdOpening(engine::ads::RewardedAd* sender, const engine::ads::AdEventArgs& args);
    void HandleRewardedAdFailedToShow(engine::ads::RewardedAd* sender, const engine::ads::AdErrorEventArgs& args);
    void HandleUserEarnedReward(engine::ads::RewardedAd* sender, const engine::ads::Reward& args);
    void HandleRewardedAdClosed(engine::ads::RewardedAd* sender, const engine::ads::AdEventArgs& args);

    // The share sheet's text for this language and these store links.
    static std::string shareText(const std::string& shareStr, const std::string& iosStoreLink,
                                 const std::string& androidStoreLink);

private:
    // Starts the advertising package; its callback requests the rewarded advertisement.
    void startAdvertising();
    // After the button sound: show the rewarded advertisement when loaded, else ask for one.
    void offerRewardedAd();
    // Lets the package's start-up callback see whether the menu is still there.
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);

    void showHintCount();
    void onHint();
    void switchSound();
    void applySound();
    void switchShapes();
    void applyShapes();
    // Today's daily: its state on the entry (again when the date changes),
    // and the puzzle opened after the scene-load delay.
    void showDaily();
    void openDaily();
    engine::Routine loadPuzzle();
    int64_t dailyShownFor_ = 0;
    double dailyCheckedAt_ = 0;
    void share();
    void rate();
};

}  // namespace game::screens
