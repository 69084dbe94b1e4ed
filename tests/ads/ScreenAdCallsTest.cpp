// What the two screens ask of the advertising package, and what their
// handlers write and do, with a package that only records the calls.

#include <gtest/gtest.h>
#include <gmock/gmock.h>

#include "game/data/Manager.h"
#include "game/scenes/Scenes.h"
#include "game/screens/GameScene.h"
#include "tests/ads/AdSession.h"
#include "tests/ads/RecordingAdPackage.h"

using ads_test::AdSession;
using ads_test::RecordingAdPackage;
using PlixData::Manager;
using ::testing::ElementsAre;

namespace {

using engine::ads::AdErrorEventArgs;
using engine::ads::AdEventArgs;

class ScreenAdCalls : public ::testing::Test {
protected:
    void SetUp() override {
        s.engine().provide<engine::ads::AdvertisingPackage>(&package);
        s.engine().loadSceneNow(game::kMainMenuScene);
        package.take();
    }
    void openPuzzle() {
        s.openLevel("5x5_1.json");
    }
    std::vector<std::string> lastLog(size_t n) {
        auto all = s.log();
        return {all.end() - static_cast<long>(std::min(n, all.size())), all.end()};
    }

    // The package outlives the game, whose screens hold its handles.
    RecordingAdPackage package;
    AdSession s;
};

TEST_F(ScreenAdCalls, ThePuzzleScreenRequestsRewardedBannerAndInterstitialInThatOrderAtItsStart) {
    openPuzzle();
    EXPECT_THAT(package.take(),
                ElementsAre("create rewarded test/rewarded", "load rewarded", "create banner test/banner full width bottom",
                            "load banner", "create interstitial test/interstitial", "load interstitial"));
}

TEST_F(ScreenAdCalls, LeavingThePuzzleDestroysTheInterstitialThenTheBannerAndLeavesTheRewardedHandle) {
    openPuzzle();
    package.take();
    s.engine().loadSceneNow(game::kLevelSelectScene);
    auto calls = package.take();
    // The handles are deleted with the screen afterwards, but destroy() is
    // called for these two only, interstitial first.
    ASSERT_GE(calls.size(), 2u);
    EXPECT_EQ(calls[0], "destroy interstitial");
    EXPECT_EQ(calls[1], "destroy banner");
    EXPECT_EQ(std::count(calls.begin(), calls.end(), "destroy rewarded"), 0);
}

TEST_F(ScreenAdCalls, TheMenuStartsThePackageAndRequestsTheRewardedAdOnlyWhenItHasStarted) {
    s.engine().loadSceneNow(game::kMainMenuScene);
    EXPECT_THAT(package.take(), ElementsAre("initialize"));
    s.tap("HintButton");
    EXPECT_TRUE(package.take().empty()) << "no handle yet: the press is only the sound";
    ASSERT_TRUE(package.record.startCallback);
    package.record.startCallback({});
    EXPECT_THAT(package.take(), ElementsAre("create rewarded test/rewarded", "load rewarded"));
}

TEST_F(ScreenAdCalls, TheStartCallbackAfterTheMenuIsGoneDoesNothing) {
    s.engine().loadSceneNow(game::kMainMenuScene);
    auto callback = package.record.startCallback;
    s.engine().loadSceneNow(game::kLevelSelectScene);
    package.take();
    callback({});
    EXPECT_TRUE(package.take().empty());
}

TEST_F(ScreenAdCalls, TheRewardedButtonShowsWhenLoadedAndOtherwiseLoadsAgain) {
    struct Case {
        const char* screen;
        const char* button;
    };
    for (const Case& c : {Case{"SampleScene", "gainButton"}, Case{"MainMenu", "HintButton"}}) {
        SCOPED_TRACE(c.screen);
        if (std::string(c.screen) == "SampleScene") {
            openPuzzle();
        } else {
            s.engine().loadSceneNow(game::kMainMenuScene);
            package.record.startCallback({});
        }
        package.take();
        s.tap(c.button);
        EXPECT_THAT(package.take(), ElementsAre("load rewarded"));
        package.rewarded->ready = true;
        s.tap(c.button);
        EXPECT_THAT(package.take(), ElementsAre("show rewarded"));
    }
}

TEST_F(ScreenAdCalls, TheInterstitialIsShownAtTheLevelsEndOnlyWhenLoadedAndThePanelComesUpEitherWay) {
    for (bool loaded : {false, true}) {
        SCOPED_TRACE(loaded);
        openPuzzle();
        package.take();
        package.interstitial->ready = loaded;
        auto* screen = s.engine().scene()->findBehaviour<PlixScreens::GameScene>();
        screen->endLevel();
        if (loaded) EXPECT_THAT(package.take(), ElementsAre("show interstitial"));
        else EXPECT_TRUE(package.take().empty()) << "and no new interstitial is requested";
        EXPECT_TRUE(s.object("endGamePanel").activeInHierarchy());
    }
}

TEST_F(ScreenAdCalls, AfterTheLevelsEndTheGainButtonStillOffersTheRewardedAd) {
    openPuzzle();
    s.engine().scene()->findBehaviour<PlixScreens::GameScene>()->endLevel();
    package.take();
    s.tap("gainButton");
    EXPECT_THAT(package.take(), ElementsAre("load rewarded"));
    package.rewarded->ready = true;
    s.tap("gainButton");
    EXPECT_THAT(package.take(), ElementsAre("show rewarded"));
}

TEST_F(ScreenAdCalls, TheMenusRewardedHandlersWriteTheSameLinesWordForWord) {
    package.record.startCallback({});
    auto* r = package.rewarded;
    ASSERT_NE(r, nullptr);
    struct Case {
        std::function<void()> raise;
        const char* line;
    };
    const std::vector<Case> cases = {
        {[&] { r->loaded.raise(r, {}); }, "HandleRewardedAdLoaded event received"},
        {[&] { r->failedToLoad.raise(r, {"no network"}); },
         "HandleRewardedAdFailedToLoad event received with message: no network"},
        {[&] { r->opening.raise(r, {}); }, "HandleRewardedAdOpening event received"},
        {[&] { r->failedToShow.raise(r, {"busy"}); },
         "HandleRewardedAdFailedToShow event received with message: busy"},
        {[&] { r->closed.raise(r, {}); }, "HandleRewardedAdClosed event received"},
        {[&] { r->userEarnedReward.raise(r, {"coins", 1e-05}); },
         "HandleRewardedAdRewarded event received for 1E-05 coins"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        s.engine().log().takeNew();
        c.raise();
        auto lines = s.engine().log().takeNew();
        ASSERT_EQ(lines.size(), 1u);
        EXPECT_EQ(lines.front(), c.line);
    }
}

TEST_F(ScreenAdCalls, EveryHandlerWritesItsLineWordForWord) {
    openPuzzle();
    auto* r = package.rewarded;
    auto* i = package.interstitial;
    struct Case {
        std::function<void()> raise;
        const char* line;
    };
    const std::vector<Case> cases = {
        {[&] { r->loaded.raise(r, {}); }, "HandleRewardedAdLoaded event received"},
        {[&] { r->failedToLoad.raise(r, {"no network"}); },
         "HandleRewardedAdFailedToLoad event received with message: no network"},
        {[&] { r->opening.raise(r, {}); }, "HandleRewardedAdOpening event received"},
        {[&] { r->failedToShow.raise(r, {"busy"}); },
         "HandleRewardedAdFailedToShow event received with message: busy"},
        {[&] { r->closed.raise(r, {}); }, "HandleRewardedAdClosed event received"},
        {[&] { r->userEarnedReward.raise(r, {"coins", 2.5}); }, "HandleRewardedAdRewarded event received for 2.5 coins"},
        {[&] { i->loaded.raise(i, {}); }, "HandleAdLoaded event received"},
        {[&] { i->failedToLoad.raise(i, {"No fill"}); },
         "HandleFailedToReceiveAd event received with message: No fill"},
        {[&] { i->opening.raise(i, {}); }, "HandleAdOpened event received"},
        {[&] { i->closed.raise(i, {}); }, "HandleAdClosed event received"},
        {[&] { i->leavingApplication.raise(i, {}); }, "HandleAdLeavingApplication event received"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        s.engine().log().takeNew();
        c.raise();
        auto lines = s.engine().log().takeNew();
        ASSERT_FALSE(lines.empty());
        EXPECT_EQ(lines.front(), c.line);
    }
}

TEST_F(ScreenAdCalls, ARewardAndACloseEachLoadTheNextOnTheSameHandle) {
    openPuzzle();
    auto* r = package.rewarded;
    package.take();
    r->userEarnedReward.raise(r, {"hint", 1});
    r->closed.raise(r, {});
    EXPECT_THAT(package.take(), ElementsAre("load rewarded", "load rewarded"));
    EXPECT_EQ(package.rewarded, r);
}

TEST_F(ScreenAdCalls, AnyRewardAddsExactlyOneHintUpdatesTheLabelAndFiresItsTrigger) {
    struct Case {
        const char* screen;
        const char* label;
        double amount;
        const char* logged;
        const char* shown;
    };
    for (const Case& c : {Case{"SampleScene", "hintCounText", 10, "10", "6"},
                          Case{"SampleScene", "hintCounText", 0, "0", "6"},
                          Case{"MainMenu", "HintCountText", 10, "10", "6\nHint"},
                          Case{"MainMenu", "HintCountText", 0.25, "0.25", "6\nHint"}}) {
        SCOPED_TRACE(std::string(c.screen) + " " + c.logged);
        Manager::Instance().userStatistics.hintCount = 5;
        Manager::Instance().saveUserStatistics();
        if (std::string(c.screen) == "SampleScene") {
            openPuzzle();
        } else {
            s.engine().loadSceneNow(game::kMainMenuScene);
            package.record.startCallback({});
        }
        auto* r = package.rewarded;
        r->userEarnedReward.raise(r, {"hint", c.amount});
        EXPECT_TRUE(s.logHas(std::string("HandleRewardedAdRewarded event received for ") + c.logged + " hint"));
        EXPECT_EQ(Manager::Instance().userStatistics.hintCount, 6);
        EXPECT_EQ(s.session().store().getString("UserStatistics"), R"({"hintCount":6})");
        EXPECT_EQ(s.text(c.label), c.shown);
        auto* animator = s.object(c.label).get<engine::Animator>();
        ASSERT_NE(animator, nullptr);
        EXPECT_EQ(animator->triggerCount("IncreaseHintTrigger"), 1);
    }
}

}  // namespace
