// The main menu's rewarded advertisement: the package is started at every
// start of the menu, and the advertisement is requested once it has started.

#include "engine/Engine.h"
#include "game/ads/RewardedHint.h"
#include "game/data/Manager.h"
#include "game/screens/MainMenu.h"

namespace game {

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

void MainMenu::requestRewardedAd() {
    auto* package = engine().service<AdvertisingPackage>();
    if (!package) return;
    rewardedAd = package->createRewardedAd(PlixAds::AdUnits::of(engine()).rewarded);
    rewardedAd->loaded.subscribe([this](RewardedAd* s, const AdEventArgs& a) { HandleRewardedAdLoaded(s, a); });
    rewardedAd->failedToLoad.subscribe(
        [this](RewardedAd* s, const AdErrorEventArgs& a) { HandleRewardedAdFailedToLoad(s, a); });
    rewardedAd->opening.subscribe([this](RewardedAd* s, const AdEventArgs& a) { HandleRewardedAdOpening(s, a); });
    rewardedAd->failedToShow.subscribe(
        [this](RewardedAd* s, const AdErrorEventArgs& a) { HandleRewardedAdFailedToShow(s, a); });
    rewardedAd->userEarnedReward.subscribe([this](RewardedAd* s, const Reward& a) { HandleUserEarnedReward(s, a); });
    rewardedAd->closed.subscribe([this](RewardedAd* s, const AdEventArgs& a) { HandleRewardedAdClosed(s, a); });
    rewardedAd->loadAd(PlixAds::emptyRequest());
}

void MainMenu::offerRewardedAd() {
    // Before the package has started there is no handle: the press was only the sound.
    if (!rewardedAd) return;
    if (rewardedAd->isLoaded()) {
        rewardedAd->show();
    } else {
        rewardedAd->loadAd(PlixAds::emptyRequest());
    }
}

void MainMenu::HandleRewardedAdLoaded(RewardedAd*, const AdEventArgs&) {
    engine().log().line(PlixAds::kRewardedLoadedLine);
}

void MainMenu::HandleRewardedAdFailedToLoad(RewardedAd*, const AdErrorEventArgs& args) {
    engine().log().line(PlixAds::kRewardedFailedToLoadLine + args.message);
}

void MainMenu::HandleRewardedAdOpening(RewardedAd*, const AdEventArgs&) {
    engine().log().line(PlixAds::kRewardedOpeningLine);
}

void MainMenu::HandleRewardedAdFailedToShow(RewardedAd*, const AdErrorEventArgs& args) {
    engine().log().line(PlixAds::kRewardedFailedToShowLine + args.message);
}

void MainMenu::HandleUserEarnedReward(RewardedAd*, const Reward& args) {
    engine().log().line(PlixAds::rewardLogLine(args));
    PlixAds::grantOneHint();
    // The label reads the new count with its second line.
    showHintCount();
    PlixAds::playIncreaseHint(hintCountText);
    if (rewardedAd) rewardedAd->loadAd(PlixAds::emptyRequest());
}

void MainMenu::HandleRewardedAdClosed(RewardedAd*, const AdEventArgs&) {
    engine().log().line(PlixAds::kRewardedClosedLine);
    if (rewardedAd) rewardedAd->loadAd(PlixAds::emptyRequest());
}

}  // namespace game
