#pragma once
// What the two screens that show advertisements share: the unit identifiers
// from the configuration, the empty request, the log lines of the events,
// and the rewarded hint itself (always exactly one, whatever the reward says),
// offered the same way on the puzzle screen and the main menu.

#include <functional>
#include <memory>
#include <string>

#include "engine/ads/Advertising.h"
#include "engine/scene/Component.h"

namespace engine {
class Engine;
class Label;
}  // namespace engine

namespace game::ads {

inline constexpr const char* kIncreaseHintTrigger = "IncreaseHintTrigger";

inline constexpr const char* kRewardedLoadedLine = "HandleRewardedAdLoaded event received";
inline constexpr const char* kRewardedFailedToLoadLine = "HandleRewardedAdFailedToLoad event received with message: ";
inline constexpr const char* kRewardedOpeningLine = "HandleRewardedAdOpening event received";
inline constexpr const char* kRewardedFailedToShowLine = "HandleRewardedAdFailedToShow event received with message: ";
inline constexpr const char* kRewardedClosedLine = "HandleRewardedAdClosed event received";
inline constexpr const char* kRewardedRewardedLine = "HandleRewardedAdRewarded event received for ";
inline constexpr const char* kInterstitialLoadedLine = "HandleAdLoaded event received";
inline constexpr const char* kInterstitialFailedToLoadLine = "HandleFailedToReceiveAd event received with message: ";
inline constexpr const char* kInterstitialOpenedLine = "HandleAdOpened event received";
inline constexpr const char* kInterstitialClosedLine = "HandleAdClosed event received";
inline constexpr const char* kInterstitialLeavingLine = "HandleAdLeavingApplication event received";

// The three placements, from the game's configuration (empty without one).
struct AdUnits {
    std::string rewarded;
    std::string banner;
    std::string interstitial;

    static AdUnits of(const engine::Engine& engine);
};

// A new empty request for every load: no keywords, no test devices, no extras.
inline engine::ads::AdRequest emptyRequest() { return {}; }

// A double as the game writes numbers by default: the shortest digits that
// read back to the same value, plain for ordinary sizes ("10", "0.25") and
// with an exponent for very large or small ones ("1E+15", "1E-05").
std::string defaultDecimalText(double value);

// "HandleRewardedAdRewarded event received for <amount> <type>".
std::string rewardLogLine(const engine::ads::Reward& reward);

// Adds one hint to the player's count and stores the statistics record;
// returns the new count.
int grantOneHint();

// Fires the counter's animation on the label's object, when it has an animator.
void playIncreaseHint(engine::Label* label);

// The rewarded hint behind a screen's button. The screen keeps the handle
// (its `rewardedAd`) and its own event handlers; each handler is one call
// into this offer, which writes the event's log line, grants the hint and
// asks for the next advertisement on the same handle.
class RewardedHintOffer {
public:
    // Shows the player's new hint count on the screen and returns the label
    // whose animator plays the trigger (none: no animation).
    using ShowCount = std::function<engine::Label*()>;

    RewardedHintOffer(const engine::Component& screen, std::unique_ptr<engine::ads::RewardedAd>& handle,
                      ShowCount showCount)
        : screen_(screen), handle_(handle), showCount_(std::move(showCount)) {}

    // Makes the screen's handle for the rewarded unit, attaches the screen's
    // six handlers and loads. Without an advertising package, nothing.
    template <class Screen>
    void request(Screen& screen) {
        using namespace engine::ads;
        if (!create()) return;
        RewardedAd& ad = *handle_;
        ad.loaded.subscribe([&screen](RewardedAd* s, const AdEventArgs& a) { screen.HandleRewardedAdLoaded(s, a); });
        ad.failedToLoad.subscribe(
            [&screen](RewardedAd* s, const AdErrorEventArgs& a) { screen.HandleRewardedAdFailedToLoad(s, a); });
        ad.opening.subscribe([&screen](RewardedAd* s, const AdEventArgs& a) { screen.HandleRewardedAdOpening(s, a); });
        ad.failedToShow.subscribe(
            [&screen](RewardedAd* s, const AdErrorEventArgs& a) { screen.HandleRewardedAdFailedToShow(s, a); });
        ad.userEarnedReward.subscribe(
            [&screen](RewardedAd* s, const Reward& a) { screen.HandleUserEarnedReward(s, a); });
        ad.closed.subscribe([&screen](RewardedAd* s, const AdEventArgs& a) { screen.HandleRewardedAdClosed(s, a); });
        load();
    }

    // The button: shows the advertisement when one has loaded, else asks for
    // one (nothing is shown). Before the handle exists, nothing.
    void offer();

    void loaded();
    void failedToLoad(const engine::ads::AdErrorEventArgs& args);
    void opening();
    void failedToShow(const engine::ads::AdErrorEventArgs& args);
    // Exactly one hint, stored at once, shown with the counter's animation;
    // then the next advertisement is asked for.
    void earnedReward(const engine::ads::Reward& reward);
    // Closed early or after a reward: the next advertisement is asked for.
    void closed();

private:
    bool create();
    void load();
    void log(const std::string& line) const;

    const engine::Component& screen_;
    std::unique_ptr<engine::ads::RewardedAd>& handle_;
    ShowCount showCount_;
};

}  // namespace game::ads
