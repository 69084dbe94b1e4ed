// What the two screens ask of the advertising package, and what their
// handlers write and do, with a package that only records the calls.

#include <gtest/gtest.h>
#include <gmock/gmock.h>

#include "game/data/Manager.h"
#include "game/navigation/SceneNames.h"
#include "game/screens/GameScene.h"
#include "tests/support/GameHarness.h"
#include "tests/ads/RecordingAdPackage.h"

using support_test::GameHarness;
using ads_test::RecordingAdPackage;
using PlixData::Manager;
using ::testing::ElementsAre;

namespace {

using engine::ads::AdErrorEventArgs;
using engine::ads::AdEventArgs;

// Runs the real game on the recording package. Each test starts on the menu with an empty list of
// calls and the start callback not yet run, and calls take() before the step it wants to check, so
// that earlier calls do not mix in.
class ScreenAdCalls : public ::testing::Test {
protected:
    void SetUp() override {
        // The harness has built the game before this point, so the menu is loaded again to make
        // its screen use this package. The take() afterwards drops the calls of that loading. The
        // engine gets a plain pointer; the fixture keeps ownership.
        s.engine().provide<engine::ads::AdvertisingPackage>(&package);
        s.engine().loadSceneNow(game::navigation::kMainMenuScene);
        package.take();
    }
    void openPuzzle() {
        ASSERT_TRUE(s.openLevel("5x5_1.json"));
    }
    std::vector<std::string> lastLog(size_t n) {
        auto all = s.log();
        return {all.end() - static_cast<long>(std::min(n, all.size())), all.end()};
    }

    // The package outlives the game, whose screens hold its handles.
    RecordingAdPackage package;
    // Members are destroyed in reverse order, so the game goes first and its handles can still
    // write their "delete" lines into the package's list.
    GameHarness s{{.fixtureAssets = support_test::fixtureAssetsWithAdUnits()}};
};

TEST_F(ScreenAdCalls, ThePuzzleScreenRequestsRewardedBannerAndInterstitialInThatOrderAtItsStart) {
    openPuzzle();
    // ElementsAre compares the whole list, so an extra, missing or swapped call fails. The lines
    // also fix the unit of each kind, the banner's width and place, and a rewarded request without
    // extras.
    EXPECT_THAT(package.take(),
                ElementsAre("create rewarded test/rewarded", "load rewarded", "create banner test/banner full width bottom",
                            "load banner", "create interstitial test/interstitial", "load interstitial"));
}

TEST_F(ScreenAdCalls, LeavingThePuzzleDestroysTheInterstitialThenTheBannerAndLeavesTheRewardedHandle) {
    openPuzzle();
    package.take();
    s.engine().loadSceneNow(game::navigation::kLevelSelectScene);
    auto calls = package.take();
    // The handles are deleted with the screen afterwards, but destroy() is
    // called for these two only, interstitial first.
    ASSERT_GE(calls.size(), 2u);
    // Only the first two places are fixed; the order in which the handles are deleted afterwards
    // is left open.
    EXPECT_EQ(calls[0], "destroy interstitial");
    EXPECT_EQ(calls[1], "destroy banner");
    EXPECT_EQ(std::count(calls.begin(), calls.end(), "destroy rewarded"), 0);
}

TEST_F(ScreenAdCalls, TheMenuStartsThePackageAndRequestsTheRewardedAdOnlyWhenItHasStarted) {
    // Loaded once more because SetUp() has emptied the list: the single "initialize" belongs to
    // this menu.
    s.engine().loadSceneNow(game::navigation::kMainMenuScene);
    EXPECT_THAT(package.take(), ElementsAre("initialize"));
    s.tap("HintButton");
    EXPECT_TRUE(package.take().empty()) << "no handle yet: the press is only the sound";
    ASSERT_TRUE(package.record.startCallback);
    package.record.startCallback({});
    // Running the callback by hand plays the part of a package that has finished starting, and
    // only then does the menu make its handle and load it.
    EXPECT_THAT(package.take(), ElementsAre("create rewarded test/rewarded", "load rewarded"));
}

TEST_F(ScreenAdCalls, TheStartCallbackAfterTheMenuIsGoneDoesNothing) {
    s.engine().loadSceneNow(game::navigation::kMainMenuScene);
    // Copied while the menu is alive and run once it is gone, as when a slow start finishes after
    // the player has moved on. The callback must then neither make a handle nor reach into the old
    // screen.
    auto callback = package.record.startCallback;
    s.engine().loadSceneNow(game::navigation::kLevelSelectScene);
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
            // The puzzle makes its rewarded handle at its start, but the menu waits for the
            // callback, so without it there would be no handle to press for.
            s.engine().loadSceneNow(game::navigation::kMainMenuScene);
            package.record.startCallback({});
        }
        package.take();
        // A new handle has `ready` false, so the first press can only load. Setting the flag
        // stands for a finished load, and the second press then shows without loading again.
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
        // The level is opened anew for each round, so `interstitial` points at that round's handle
        // and not at the one before.
        openPuzzle();
        package.take();
        package.interstitial->ready = loaded;
        auto* screen = s.engine().scene()->findBehaviour<game::screens::GameScene>();
        screen->endLevel();
        if (loaded) EXPECT_THAT(package.take(), ElementsAre("show interstitial"));
        else EXPECT_TRUE(package.take().empty()) << "and no new interstitial is requested";
        // Checked right after endLevel(), with no frame run and no closed event raised: the panel
        // does not wait for the interstitial.
        EXPECT_TRUE(s.object("endGamePanel").activeInHierarchy());
    }
}

TEST_F(ScreenAdCalls, AfterTheLevelsEndTheGainButtonStillOffersTheRewardedAd) {
    openPuzzle();
    // The level is over before the button is first pressed, and the two steps are still the same:
    // load while nothing is ready, show once it is.
    s.engine().scene()->findBehaviour<game::screens::GameScene>()->endLevel();
    package.take();
    s.tap("gainButton");
    EXPECT_THAT(package.take(), ElementsAre("load rewarded"));
    package.rewarded->ready = true;
    s.tap("gainButton");
    EXPECT_THAT(package.take(), ElementsAre("show rewarded"));
}

// Each handler of each screen writes its one line; the menu has the
// rewarded handlers only.
TEST_F(ScreenAdCalls, EveryHandlerOfEachScreenWritesItsLineWordForWord) {
    enum class Screen { Puzzle, Menu };
    using engine::ads::InterstitialAd;
    using engine::ads::RewardedAd;
    // One event to raise on one screen, and the exact line its handler has to write.
    struct Case {
        Screen screen;
        // Given both handles, of which each case uses one. While the menu is open the interstitial
        // pointer is still null, so a menu case must leave it alone.
        std::function<void(RewardedAd*, InterstitialAd*)> raise;
        const char* line;
    };
    // The five rewarded events that both screens log in the same words. The reward itself is added
    // separately, because each screen is tried with a different amount.
    const auto rewarded = [](Screen screen) {
        return std::vector<Case>{
            {screen, [](RewardedAd* r, InterstitialAd*) { r->loaded.raise(r, {}); },
             "HandleRewardedAdLoaded event received"},
            {screen, [](RewardedAd* r, InterstitialAd*) { r->failedToLoad.raise(r, {"no network"}); },
             "HandleRewardedAdFailedToLoad event received with message: no network"},
            {screen, [](RewardedAd* r, InterstitialAd*) { r->opening.raise(r, {}); },
             "HandleRewardedAdOpening event received"},
            {screen, [](RewardedAd* r, InterstitialAd*) { r->failedToShow.raise(r, {"busy"}); },
             "HandleRewardedAdFailedToShow event received with message: busy"},
            {screen, [](RewardedAd* r, InterstitialAd*) { r->closed.raise(r, {}); },
             "HandleRewardedAdClosed event received"},
        };
    };
    std::vector<Case> cases = rewarded(Screen::Menu);
    // The amount 0.00001 has to appear as 1E-05, with a capital E, where a C++ stream would by
    // default write 1e-05.
    cases.push_back({Screen::Menu, [](RewardedAd* r, InterstitialAd*) { r->userEarnedReward.raise(r, {"coins", 1e-05}); },
                     "HandleRewardedAdRewarded event received for 1E-05 coins"});
    for (Case& c : rewarded(Screen::Puzzle)) cases.push_back(c);
    const std::vector<Case> puzzleOnly = {
        {Screen::Puzzle, [](RewardedAd* r, InterstitialAd*) { r->userEarnedReward.raise(r, {"coins", 2.5}); },
         "HandleRewardedAdRewarded event received for 2.5 coins"},
        {Screen::Puzzle, [](RewardedAd*, InterstitialAd* i) { i->loaded.raise(i, {}); },
         "HandleAdLoaded event received"},
        {Screen::Puzzle, [](RewardedAd*, InterstitialAd* i) { i->failedToLoad.raise(i, {"No fill"}); },
         "HandleFailedToReceiveAd event received with message: No fill"},
        {Screen::Puzzle, [](RewardedAd*, InterstitialAd* i) { i->opening.raise(i, {}); },
         "HandleAdOpened event received"},
        {Screen::Puzzle, [](RewardedAd*, InterstitialAd* i) { i->closed.raise(i, {}); },
         "HandleAdClosed event received"},
        {Screen::Puzzle, [](RewardedAd*, InterstitialAd* i) { i->leavingApplication.raise(i, {}); },
         "HandleAdLeavingApplication event received"},
    };
    cases.insert(cases.end(), puzzleOnly.begin(), puzzleOnly.end());

    package.record.startCallback({});
    // The menu comes first because it is already open and has just been given its start callback.
    // Opening the puzzle then points `rewarded` and `interstitial` at the puzzle's own handles.
    for (Screen screen : {Screen::Menu, Screen::Puzzle}) {
        if (screen == Screen::Puzzle) openPuzzle();
        for (const Case& c : cases) {
            if (c.screen != screen) continue;
            SCOPED_TRACE(std::string(screen == Screen::Menu ? "menu: " : "puzzle: ") + c.line);
            ASSERT_NE(package.rewarded, nullptr);
            // Drops the lines of opening the screen and of earlier cases, so that the count below
            // covers this one event.
            s.engine().log().takeNew();
            c.raise(package.rewarded, package.interstitial);
            auto lines = s.engine().log().takeNew();
            // Exactly one line, even for a reward or a close, which also ask for the next load:
            // the recording handle answers a load with no event, so nothing more is logged.
            ASSERT_EQ(lines.size(), 1u) << ::testing::PrintToString(lines);
            EXPECT_EQ(lines.front(), c.line);
        }
    }
}

TEST_F(ScreenAdCalls, ARewardAndACloseEachLoadTheNextOnTheSameHandle) {
    for (bool puzzle : {true, false}) {
        SCOPED_TRACE(puzzle ? "puzzle" : "menu");
        if (puzzle) {
            openPuzzle();
        } else {
            s.engine().loadSceneNow(game::navigation::kMainMenuScene);
            package.record.startCallback({});
        }
        // Remembered so that the end of the round can tell whether the screen has made a new
        // handle in the meantime.
        auto* r = package.rewarded;
        ASSERT_NE(r, nullptr);
        package.take();
        r->userEarnedReward.raise(r, {"hint", 1});
        r->closed.raise(r, {});
        // One load for the reward and one for the close, with no "create" or "destroy" between
        // them.
        EXPECT_THAT(package.take(), ElementsAre("load rewarded", "load rewarded"));
        EXPECT_EQ(package.rewarded, r);
    }
}

TEST_F(ScreenAdCalls, AnyRewardAddsExactlyOneHintUpdatesTheLabelAndFiresItsTrigger) {
    struct Case {
        const char* screen;
        const char* label;
        double amount;
        const char* logged;
        const char* shown;
    };
    // Whether the amount is 10, 0 or 0.25, the count goes from 5 to 6; the amount changes only the
    // logged text, which has no padding zeros.
    for (const Case& c : {Case{"SampleScene", "hintCounText", 10, "10", "6"},
                          Case{"SampleScene", "hintCounText", 0, "0", "6"},
                          Case{"MainMenu", "HintCountText", 10, "10", "6\nHint"},
                          Case{"MainMenu", "HintCountText", 0.25, "0.25", "6\nHint"}}) {
        SCOPED_TRACE(std::string(c.screen) + " " + c.logged);
        // The round before has left 6 in the manager and in the store, so both are set back to 5
        // before the screen is opened.
        Manager::Instance().userStatistics.hintCount = 5;
        Manager::Instance().saveUserStatistics();
        if (std::string(c.screen) == "SampleScene") {
            openPuzzle();
        } else {
            s.engine().loadSceneNow(game::navigation::kMainMenuScene);
            package.record.startCallback({});
        }
        auto* r = package.rewarded;
        r->userEarnedReward.raise(r, {"hint", c.amount});
        EXPECT_TRUE(s.logHas(std::string("HandleRewardedAdRewarded event received for ") + c.logged + " hint"));
        EXPECT_EQ(Manager::Instance().userStatistics.hintCount, 6);
        EXPECT_EQ(s.session().store().getString("UserStatistics"), R"({"hintCount":6})");
        EXPECT_EQ(s.text(c.label), c.shown);
        auto* animator = s.object(c.label).get<engine::Animator>();
        // Ends the test here when the label has no animator, before the pointer is used.
        ASSERT_NE(animator, nullptr);
        // One in every round, though the same label comes up twice for each screen: the count
        // starts afresh when the scene is loaded again.
        EXPECT_EQ(animator->triggerCount("IncreaseHintTrigger"), 1);
    }
}

}  // namespace
