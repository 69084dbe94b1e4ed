#pragma once
// The puzzle screen: wires its buttons to the puzzle table and to navigation,
// shows the title and the hint counter, and shows the end panel when the
// table reports the level solved. The daily puzzle plays on the same screen:
// its title names the day, back leads to the main menu, and its end panel
// tells the streak and offers Share instead of the next level.

#include <chrono>
#include <memory>
#include <optional>
#include <string>

#include "engine/core/Math.h"

#include "engine/ads/Advertising.h"
#include "game/ads/RewardedHint.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/Ui.h"

namespace game::table {
class PieceCreator;
}

namespace game::screens {

class Confetti;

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
    game::table::PieceCreator* pieceCreator = nullptr;

public:
    engine::SceneObject* endGamePanel = nullptr;
    engine::Button* nextLevelButton = nullptr;
    engine::Button* closeButton = nullptr;

private:
    bool isGameEnded = false;
    std::unique_ptr<engine::ads::BannerView> bannerView;
    std::unique_ptr<engine::ads::RewardedAd> rewardedAd;
    std::unique_ptr<engine::ads::InterstitialAd> interstitial;
    game::ads::RewardedHintOffer rewardedHint_{*this, rewardedAd, [this] {
        showHintCount();
        return hintCounText;
    }};

public:
    engine::Label* nextLevelText = nullptr;
    engine::Label* getHintButtonText = nullptr;
    engine::Label* nextLevelButtonText = nullptr;

    // Set in the scene: what the end panel tells of the level just solved.
    struct Figures {
        engine::Label* time = nullptr;  // "1:23"
        engine::Label* timeCaption = nullptr;
        engine::Label* hints = nullptr;  // hints that placed a piece of this level
        engine::Label* hintsCaption = nullptr;
        engine::Label* progress = nullptr;  // the size's solved levels, "24/150"
        engine::Label* progressCaption = nullptr;  // the size, "5x5"
        // The daily's: the streak takes the progress row, the longest streak a row of its own.
        engine::Label* longest = nullptr;
        engine::Label* longestCaption = nullptr;
        // A bar as wide as the size's progress, of at most this width.
        engine::UiRect* progressBar = nullptr;
        float progressBarWidth = 0;
    };
    Figures figures;
    // Set in the scene for the daily: Share, where a level's panel has its next level.
    engine::Button* shareButton = nullptr;
    engine::Label* shareButtonText = nullptr;
    // Set in the scene: the burst over the screen when a size is finished,
    // and the banner that names a new size as its first level opens.
    Confetti* confetti = nullptr;
    engine::SceneObject* sizeBanner = nullptr;
    engine::Label* sizeBannerTitle = nullptr;
    engine::Label* sizeBannerText = nullptr;

    // The end panel comes in once the wave over the solved board is over.
    static constexpr double kPanelInSeconds = 0.25;
    // How long the new size's name stays over its first level.
    static constexpr double kSizeBannerSeconds = 1.8;
    // The longest pause between two frames that counts as time on the level
    // (a window left alone is not hours of play).
    static constexpr double kLongestCountedPause = 30;

    // A time on the level as a player reads it: "0:42", "12:05", "1:02:03".
    static std::string formatDuration(double seconds);
    // Seconds spent on the level since the screen opened, up to its solve.
    double playSeconds() const { return playSeconds_; }

    void start() override;
    void update() override;
    void fixedUpdate() override;
    // Keeps a half-done daily's time with its progress, then releases the
    // interstitial, then the banner (game/screens/GameSceneAds.cpp).
    void onUnload() override;

    // Takes the puzzle table this screen drives and has it report a solved
    // level to endLevel(). Called by the scene builder as it wires the scene.
    void attach(game::table::PieceCreator& table);

    // Called by the puzzle table each time its completion test finds the level solved.
    void endLevel();

    bool ended() const { return isGameEnded; }
    // The daily puzzle is on the screen (decided at its start).
    bool daily() const { return daily_; }

    // The advertisements of the screen (game/screens/GameSceneAds.cpp).
    void requestRewardedAd();
    void requestBanner();
    void RequestInterstitial();

    void HandleRewardedAdLoaded(engine::ads::RewardedAd* sender, const engine::ads::AdEventArgs& args);
    void HandleRewardedAdFailedToLoad(engine::ads::RewardedAd* sender, const engine::ads::AdErrorEventArgs& args);
    void HandleRewardedAdOpening(engine::ads::RewardedAd* sender, const engine::ads::AdEventArgs& args);
    void HandleRewardedAdFailedToShow(engine::ads::RewardedAd* sender, const engine::ads::AdErrorEventArgs& args);
    void HandleUserEarnedReward(engine::ads::RewardedAd* sender, const engine::ads::Reward& args);
    void HandleRewardedAdClosed(engine::ads::RewardedAd* sender, const engine::ads::AdEventArgs& args);

    void HandleOnAdLoaded(engine::ads::InterstitialAd* sender, const engine::ads::AdEventArgs& args);
    void HandleOnAdFailedToLoad(engine::ads::InterstitialAd* sender, const engine::ads::AdErrorEventArgs& args);
    void HandleOnAdOpened(engine::ads::InterstitialAd* sender, const engine::ads::AdEventArgs& args);
    void HandleOnAdClosed(engine::ads::InterstitialAd* sender, const engine::ads::AdEventArgs& args);
    void HandleOnAdLeavingApplication(engine::ads::InterstitialAd* sender, const engine::ads::AdEventArgs& args);

private:
    engine::Routine loadScene(std::string sceneName);
    void setupLangs();
    void showHintCount();

    void onUseHint();
    void onReset();
    // Backspace and H (each frame, after the table's keys).
    void keys();
    // Back, close and the back key: the level selection, or the main menu from the daily.
    const char* backScene() const;
    // The daily's result to the share sheet (game/screens/DailyShare.h).
    void shareDaily();
    void keepDailyTime();
    void onStepBack();
    void onNextLevel();
    // gainButton: shows the rewarded advertisement when loaded, else asks for one.
    void onGain();
    // endLevel's first step: the interstitial, when one has loaded.
    void showInterstitialIfLoaded();

    bool nextLevelOnTheWay_ = false;
    bool daily_ = false;

    // The end panel's figures and heading, and its coming in.
    void showFigures();
    void bringPanelIn();
    void nameNewSize();
    void countPlayTime();
    bool figuresPending_ = false;
    double playSeconds_ = 0;
    std::optional<std::chrono::system_clock::time_point> lastClock_;

    // The controls' looks: undo faint with nothing to undo, the hint button
    // spent at a count of 0, and hint, undo and reset faint once the level is
    // solved. Presses act as always; only the look tells.
    void showControlStates();
    struct ControlLook {
        engine::Image* image = nullptr;
        engine::Color color;
        std::string picture;
        bool dim = false;
    };
    ControlLook undoLook_;
    ControlLook hintLook_;
    ControlLook resetLook_;
};

}  // namespace game::screens
