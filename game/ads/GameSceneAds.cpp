// The puzzle screen's advertisements: a rewarded one behind gainButton, the
// banner at the bottom, and the interstitial shown when a level is solved.
// Requested at the screen's start without waiting for the package to start;
// the interstitial and the banner are released with the screen.

#include "engine/Engine.h"
#include "game/ads/RewardedHint.h"
#include "game/screens/GameScene.h"

namespace PlixScreens {

using namespace engine::ads;

// Without an advertising package no ad is made and rewardedAd is not set here, which is why onGain
// and the handlers test the pointer before using it. The same ad object serves the whole screen:
// onGain, HandleUserEarnedReward and HandleRewardedAdClosed load it again instead of creating
// another.
void GameScene::requestRewardedAd() {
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
    // Last on purpose: every handler is attached by now, so no event of this load goes unheard.
    rewardedAd->loadAd(PlixAds::emptyRequest());
}

// No handlers are attached, so the outcome of the banner's load leaves no line in the log from
// here.
void GameScene::requestBanner() {
    auto* package = engine().service<AdvertisingPackage>();
    if (!package) return;
    bannerView = package->createBannerView(PlixAds::AdUnits::of(engine()).banner, AdSize::fullWidth(),
                                           AdPosition::Bottom);
    bannerView->loadAd(PlixAds::emptyRequest());
}

// Loads one interstitial for the screen. Unlike the rewarded ad, none of its handlers asks for
// another.
void GameScene::RequestInterstitial() {
    auto* package = engine().service<AdvertisingPackage>();
    if (!package) return;
    interstitial = package->createInterstitialAd(PlixAds::AdUnits::of(engine()).interstitial);
    interstitial->loaded.subscribe([this](InterstitialAd* s, const AdEventArgs& a) { HandleOnAdLoaded(s, a); });
    interstitial->failedToLoad.subscribe(
        [this](InterstitialAd* s, const AdErrorEventArgs& a) { HandleOnAdFailedToLoad(s, a); });
    interstitial->opening.subscribe([this](InterstitialAd* s, const AdEventArgs& a) { HandleOnAdOpened(s, a); });
    interstitial->closed.subscribe([this](InterstitialAd* s, const AdEventArgs& a) { HandleOnAdClosed(s, a); });
    interstitial->leavingApplication.subscribe(
        [this](InterstitialAd* s, const AdEventArgs& a) { HandleOnAdLeavingApplication(s, a); });
    interstitial->loadAd(PlixAds::emptyRequest());
}

// A press shows the ad only if it is already loaded. Otherwise it just starts a load:
// HandleRewardedAdLoaded only logs, so it takes another press to show the ad.
void GameScene::onGain() {
    if (!rewardedAd) return;
    if (rewardedAd->isLoaded()) {
        rewardedAd->show();
    } else {
        rewardedAd->loadAd(PlixAds::emptyRequest());
    }
}

// Does not wait for a load still under way: with no ad ready the call does nothing and the solved
// level goes on without a card.
void GameScene::showInterstitialIfLoaded() {
    if (interstitial && interstitial->isLoaded()) interstitial->show();
}

// Either pointer is null when its request found no package, hence the tests.
void GameScene::onUnload() {
    if (interstitial) interstitial->destroy();
    if (bannerView) bannerView->destroy();
}

void GameScene::HandleRewardedAdLoaded(RewardedAd*, const AdEventArgs&) {
    engine().log().line(PlixAds::kRewardedLoadedLine);
}

// Does not try again by itself; the next press that reaches onGain with no ad loaded does.
void GameScene::HandleRewardedAdFailedToLoad(RewardedAd*, const AdErrorEventArgs& args) {
    engine().log().line(PlixAds::kRewardedFailedToLoadLine + args.message);
}

void GameScene::HandleRewardedAdOpening(RewardedAd*, const AdEventArgs&) {
    engine().log().line(PlixAds::kRewardedOpeningLine);
}

void GameScene::HandleRewardedAdFailedToShow(RewardedAd*, const AdErrorEventArgs& args) {
    engine().log().line(PlixAds::kRewardedFailedToShowLine + args.message);
}

// The hint is granted here and not on closing, so an ad that ends without this event gives none.
// The reward's contents go only to the log line; grantOneHint takes nothing from them.
void GameScene::HandleUserEarnedReward(RewardedAd*, const Reward& args) {
    engine().log().line(PlixAds::rewardLogLine(args));
    const int count = PlixAds::grantOneHint();
    // The label shows the count grantOneHint returned, so the grant has to come first.
    if (hintCounText) hintCounText->setText(std::to_string(count));
    PlixAds::playIncreaseHint(hintCounText);
    if (rewardedAd) rewardedAd->loadAd(PlixAds::emptyRequest());
}

void GameScene::HandleRewardedAdClosed(RewardedAd*, const AdEventArgs&) {
    engine().log().line(PlixAds::kRewardedClosedLine);
    // Also covers an ad closed without a reward, where HandleUserEarnedReward has not asked for
    // the next one.
    if (rewardedAd) rewardedAd->loadAd(PlixAds::emptyRequest());
}

void GameScene::HandleOnAdLoaded(InterstitialAd*, const AdEventArgs&) {
    engine().log().line(PlixAds::kInterstitialLoadedLine);
}

// Nothing loads again after this, so showInterstitialIfLoaded finds no ad ready.
void GameScene::HandleOnAdFailedToLoad(InterstitialAd*, const AdErrorEventArgs& args) {
    engine().log().line(PlixAds::kInterstitialFailedToLoadLine + args.message);
}

void GameScene::HandleOnAdOpened(InterstitialAd*, const AdEventArgs&) {
    engine().log().line(PlixAds::kInterstitialOpenedLine);
}

void GameScene::HandleOnAdClosed(InterstitialAd*, const AdEventArgs&) {
    engine().log().line(PlixAds::kInterstitialClosedLine);
}

void GameScene::HandleOnAdLeavingApplication(InterstitialAd*, const AdEventArgs&) {
    engine().log().line(PlixAds::kInterstitialLeavingLine);
}

}  // namespace PlixScreens
