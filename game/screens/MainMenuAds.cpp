// The main menu's rewarded advertisement: the package is started at every
// start of the menu, and the advertisement is requested once it has started;
// the hint is offered as on the puzzle screen (game/ads/RewardedHint.h).

#include "engine/Engine.h"
#include "game/ads/RewardedHint.h"
#include "game/screens/MainMenu.h"

namespace game::screens {

using namespace engine::ads;

void MainMenu::startAdvertising() {
    auto* package = engine().service<AdvertisingPackage>();
    if (!package) return;
    // The package may finish starting after the menu has been left.
    std::weak_ptr<bool> alive = alive_;
    package->initialize([this, alive](const InitializationStatus&) {
        if (alive.lock()) requestRewardedAd();
    });
}

void MainMenu::requestRewardedAd() { rewardedHint_.request(*this); }

void MainMenu::offerRewardedAd() { rewardedHint_.offer(); }

void MainMenu::HandleRewardedAdLoaded(RewardedAd*, const AdEventArgs&) { rewardedHint_.loaded(); }

void MainMenu::HandleRewardedAdFailedToLoad(RewardedAd*, const AdErrorEventArgs& args) {
    rewardedHint_.failedToLoad(args);
}

void MainMenu::HandleRewardedAdOpening(RewardedAd*, const AdEventArgs&) { rewardedHint_.opening(); }

void MainMenu::HandleRewardedAdFailedToShow(RewardedAd*, const AdErrorEventArgs& args) {
    rewardedHint_.failedToShow(args);
}

void MainMenu::HandleUserEarnedReward(RewardedAd*, const Reward& args) { rewardedHint_.earnedReward(args); }

void MainMenu::HandleRewardedAdClosed(RewardedAd*, const AdEventArgs&) { rewardedHint_.closed(); }

}  // namespace game::screens
