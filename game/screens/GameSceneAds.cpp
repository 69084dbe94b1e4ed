// The puzzle screen's advertisements: the rewarded hint behind gainButton
// (offered as on the main menu, game/ads/RewardedHint.h), the banner at the
// bottom, and the interstitial shown when a level is solved.
// Requested at the screen's start without waiting for the package to start;
// the interstitial and the banner are released with the screen.

#include "engine/Engine.h"
#include "game/ads/RewardedHint.h"
#include "game/screens/GameScene.h"

namespace game::screens {

using namespace engine::ads;

// The rewarded advertisement's request, offer and events are all passed on to rewardedHint_. It is
// given the screen itself, whose public handlers below hand each event back to that same offer.
void GameScene::requestRewardedAd() { rewardedHint_.request(*this); }

void GameScene::requestBanner() {
    auto* package = engine().service<AdvertisingPackage>();
    // Without the package no banner is made, and bannerView stays null, which onUnload() allows
    // for.
    if (!package) return;
    bannerView = package->createBannerView(game::ads::AdUnits::of(engine()).banner, AdSize::fullWidth(),
                                           AdPosition::Bottom);
    bannerView->loadAd(game::ads::emptyRequest());
}

void GameScene::RequestInterstitial() {
    auto* package = engine().service<AdvertisingPackage>();
    if (!package) return;
    interstitial = package->createInterstitialAd(game::ads::AdUnits::of(engine()).interstitial);
    // The handlers are subscribed before loadAd(), so that an event raised while loading starts
    // still finds them. They capture this screen, which also owns the advertisement.
    interstitial->loaded.subscribe([this](InterstitialAd* s, const AdEventArgs& a) { HandleOnAdLoaded(s, a); });
    interstitial->failedToLoad.subscribe(
        [this](InterstitialAd* s, const AdErrorEventArgs& a) { HandleOnAdFailedToLoad(s, a); });
    interstitial->opening.subscribe([this](InterstitialAd* s, const AdEventArgs& a) { HandleOnAdOpened(s, a); });
    interstitial->closed.subscribe([this](InterstitialAd* s, const AdEventArgs& a) { HandleOnAdClosed(s, a); });
    interstitial->leavingApplication.subscribe(
        [this](InterstitialAd* s, const AdEventArgs& a) { HandleOnAdLeavingApplication(s, a); });
    interstitial->loadAd(game::ads::emptyRequest());
}

void GameScene::onGain() { rewardedHint_.offer(); }

void GameScene::showInterstitialIfLoaded() {
    // Nothing waits for the load: a level solved before the advertisement is ready, or with none
    // requested, goes on without one.
    if (interstitial && interstitial->isLoaded()) interstitial->show();
}

void GameScene::onUnload() {
    keepDailyTime();
    // Either pointer is null when its request found no package. destroy() releases the
    // advertisement, while the object itself stays owned by the unique_ptr until the screen goes.
    if (interstitial) interstitial->destroy();
    if (bannerView) bannerView->destroy();
}

void GameScene::HandleRewardedAdLoaded(RewardedAd*, const AdEventArgs&) { rewardedHint_.loaded(); }

void GameScene::HandleRewardedAdFailedToLoad(RewardedAd*, const AdErrorEventArgs& args) {
    // The error is passed along whole, so what follows a failed load is decided in the offer and
    // not here.
    rewardedHint_.failedToLoad(args);
}

void GameScene::HandleRewardedAdOpening(RewardedAd*, const AdEventArgs&) { rewardedHint_.opening(); }

void GameScene::HandleRewardedAdFailedToShow(RewardedAd*, const AdErrorEventArgs& args) {
    rewardedHint_.failedToShow(args);
}

void GameScene::HandleUserEarnedReward(RewardedAd*, const Reward& args) { rewardedHint_.earnedReward(args); }

void GameScene::HandleRewardedAdClosed(RewardedAd*, const AdEventArgs&) { rewardedHint_.closed(); }

void GameScene::HandleOnAdLoaded(InterstitialAd*, const AdEventArgs&) {
    // This and the other interstitial handlers only write to the log; no game state depends on
    // them, so the end of a level does not wait for the advertisement to close.
    engine().log().line(game::ads::kInterstitialLoadedLine);
}

void GameScene::HandleOnAdFailedToLoad(InterstitialAd*, const AdErrorEventArgs& args) {
    engine().log().line(game::ads::kInterstitialFailedToLoadLine + args.message);
}

void GameScene::HandleOnAdOpened(InterstitialAd*, const AdEventArgs&) {
    engine().log().line(game::ads::kInterstitialOpenedLine);
}

void GameScene::HandleOnAdClosed(InterstitialAd*, const AdEventArgs&) {
    engine().log().line(game::ads::kInterstitialClosedLine);
}

void GameScene::HandleOnAdLeavingApplication(InterstitialAd*, const AdEventArgs&) {
    engine().log().line(game::ads::kInterstitialLeavingLine);
}

}  // namespace game::screens
