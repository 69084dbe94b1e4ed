#pragma once
// What the two screens that show advertisements share: the unit identifiers
// from the configuration, the empty request, the log lines of the events,
// and the rewarded hint itself (always exactly one, whatever the reward says).

#include <string>

#include "engine/ads/Advertising.h"

namespace engine {
class Engine;
class Label;
}  // namespace engine

namespace PlixAds {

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

}  // namespace PlixAds
