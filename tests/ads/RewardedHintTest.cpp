// Rewarded hints and the other advertisements through the real game and the
// local advertising package, with its cards pressed as a player would.

#include <gtest/gtest.h>

#include "game/data/Manager.h"
#include "game/navigation/SceneNames.h"
#include "game/screens/GameScene.h"
#include "tests/support/GameHarness.h"

using support_test::GameHarness;
using engine::ads::AdKind;
using PlixData::Manager;

namespace {

// Quick loads and a one-second countdown keep the tests short; the defaults
// are tested in the package's own tests.
const std::string kQuick = "load_delay=0.2,start_delay=0.1,countdown=1";

// The game over the small fixture folder with the advertisement units, the
// package scripted by `ads`; a stored hint count when `hintCount` is given.
support_test::HarnessOptions adGame(const std::string& ads, std::optional<int> hintCount = std::nullopt) {
    support_test::HarnessOptions o{.fixtureAssets = support_test::fixtureAssetsWithAdUnits(), .ads = ads};
    // The record is the JSON text the statistics are stored as, {"hintCount":0} for a count of 0.
    // Without it the tests below count from 5.
    if (hintCount) o.records = {{"UserStatistics", "{\"hintCount\":" + std::to_string(*hintCount) + "}"}};
    return o;
}

// What a test has to know of a screen to run the same steps on both: the scene, the button that
// asks for a rewarded advertisement and the label with the hint count.
struct Screen {
    const char* name;
    const char* button;
    const char* label;
};
// Objects are found by these exact strings, and the spelling differs between the two scenes,
// "hintCounText" here and "HintCountText" on the menu.
const Screen kPuzzle{"SampleScene", "gainButton", "hintCounText"};
const Screen kMenu{"MainMenu", "HintButton", "HintCountText"};

// The puzzle needs a level and so goes through openLevel(), while the menu is loaded by its scene
// name. A failed ASSERT leaves only this helper; the calling test goes on.
void openScreen(GameHarness& s, const Screen& screen) {
    if (std::string(screen.name) == "SampleScene") {
        ASSERT_TRUE(s.openLevel("5x5_1.json"));
    } else {
        s.engine().loadSceneNow(game::navigation::kMainMenuScene);
    }
}

// The report is a copy, so call this again after each step to see new counts. It throws on an
// empty list because a gtest ASSERT cannot be used in a function that returns a value; gtest turns
// the exception into a failed test.
engine::ads::PlacementReport rewarded(GameHarness& s) {
    auto all = s.placements(AdKind::Rewarded);
    if (all.empty()) throw std::runtime_error("no rewarded advertisement");
    return all.back();
}

// Press the button, watch the card to its end, close it.
void watchToTheEnd(GameHarness& s, const Screen& screen) {
    s.tap(screen.button);
    ASSERT_TRUE(s.has("adRewarded")) << "the card is up";
    // The countdown in kQuick is one second, so 1.1 seconds carry the card past its end, and the
    // one press that follows closes it without a question.
    s.runFor(1.1);
    s.tap("adRewardedClose");
    EXPECT_FALSE(s.has("adRewarded"));
}

TEST(RewardedHint, ARewardOfTenAddsOneHintAndLogsTenOnBothScreens) {
    for (const Screen& screen : {kPuzzle, kMenu}) {
        SCOPED_TRACE(screen.name);
        GameHarness s(adGame(kQuick + ",reward_amount=10"));
        openScreen(s, screen);
        // The 0.1 seconds to start and 0.2 seconds to load both fit into this half second.
        s.runFor(0.5);
        ASSERT_TRUE(rewarded(s).loaded);
        watchToTheEnd(s, screen);
        s.frames(1);
        // The amount of the reward reaches the log line only: the count goes from 5 to 6, not to
        // 15.
        EXPECT_EQ(Manager::Instance().userStatistics.hintCount, 6);
        EXPECT_EQ(s.logCount("HandleRewardedAdRewarded event received for 10 hint"), 1);
        EXPECT_EQ(s.logCount("HandleRewardedAdOpening event received"), 1);
        EXPECT_EQ(s.logCount("HandleRewardedAdClosed event received"), 1);
        // The menu's label holds the number and a word on two lines, the puzzle's the bare number.
        EXPECT_EQ(s.text(screen.label), std::string(screen.label) == "hintCounText" ? "6" : "6\nHint");
        // The first request, then one from the reward and one from the close.
        EXPECT_EQ(rewarded(s).loadRequests, 3);
    }
}

TEST(RewardedHint, APressWithNothingLoadedStartsALoadAndALaterPressShowsIt) {
    for (const Screen& screen : {kPuzzle, kMenu}) {
        SCOPED_TRACE(screen.name);
        // With fill=0 the first load fails, so the press below meets a handle that has nothing to
        // show.
        GameHarness s(adGame(kQuick + ",fill=0"));
        openScreen(s, screen);
        s.runFor(0.5);
        EXPECT_TRUE(s.logHas("HandleRewardedAdFailedToLoad event received with message: "
                             "No fill: the house has no advertisement for this placement"));
        ASSERT_FALSE(rewarded(s).loaded);
        // Taken as a base, so the check after the press does not depend on how many loads opening
        // the screen has cost.
        const int before = rewarded(s).loadRequests;

        // The script is changed while the game runs, and the load started by the next press goes
        // by the new value.
        s.ads().script().fill = true;
        s.tap(screen.button);
        EXPECT_FALSE(s.has("adRewarded"));
        // The press has started exactly one load, which takes 0.2 seconds: right after the press
        // it is still under way and its event has not come, and 0.3 seconds later it has.
        EXPECT_EQ(rewarded(s).loadRequests, before + 1);
        EXPECT_TRUE(rewarded(s).loading);
        EXPECT_FALSE(s.logHas("HandleRewardedAdLoaded event received"));
        s.runFor(0.3);
        EXPECT_TRUE(s.logHas("HandleRewardedAdLoaded event received"));
        EXPECT_FALSE(s.has("adRewarded")) << "a load shows nothing by itself";

        s.tap(screen.button);
        EXPECT_TRUE(s.has("adRewarded"));
        s.frames(1);
        EXPECT_TRUE(s.logHas("HandleRewardedAdOpening event received"));
    }
}

TEST(RewardedHint, ClosedEarlyGrantsNothingAndAsksForTheNext) {
    GameHarness s(adGame(kQuick));
    ASSERT_TRUE(s.openLevel("5x5_1.json"));
    s.runFor(0.5);
    s.tap("gainButton");
    s.runFor(0.5);
    // Halfway through the one-second countdown the card still reads 1, not 0.
    EXPECT_EQ(s.text("adRewardedCountdown"), "1");
    // The first press asks whether to give the hint up; the card stays.
    EXPECT_FALSE(s.has("adRewardedQuestion"));
    s.tap("adRewardedClose");
    ASSERT_TRUE(s.has("adRewarded"));
    ASSERT_TRUE(s.has("adRewardedQuestion"));
    EXPECT_EQ(s.text("adRewardedQuestionText"), "Give up your free hint? Press × again to close.");
    s.tap("adRewardedClose");
    EXPECT_FALSE(s.has("adRewarded")) << "the second press closes it";
    // Long enough for two things to show: a reward that came late, since 0.5 + 1.0 seconds is past
    // the end of the countdown, and the next load, which takes 0.2 seconds.
    s.runFor(1.0);
    EXPECT_EQ(Manager::Instance().userStatistics.hintCount, 5);
    EXPECT_EQ(s.text("hintCounText"), "5");
    EXPECT_EQ(s.logCount("HandleRewardedAdClosed event received"), 1);
    // The search is for the handler's name anywhere in a line, so a reward of whatever amount
    // would fail here.
    for (const auto& line : s.log()) EXPECT_EQ(line.find("HandleRewardedAdRewarded"), std::string::npos) << line;
    // One request from the screen's start and one from the close. A reward would have added a
    // third, as in the test that watches to the end.
    EXPECT_EQ(rewarded(s).loadRequests, 2);
    EXPECT_TRUE(rewarded(s).loaded) << "the next one has come in";
}

TEST(RewardedHint, TheQuestionSpeaksThePlayersLanguageAndGoesOnceTheHintIsEarned) {
    support_test::HarnessOptions options = adGame(kQuick);
    options.language = "German";
    GameHarness s(options);
    ASSERT_TRUE(s.openLevel("5x5_1.json"));
    s.runFor(0.5);
    s.tap("gainButton");
    s.runFor(0.2);
    // Only 0.2 seconds into the countdown, so this press brings up the question instead of closing
    // the card.
    s.tap("adRewardedClose");
    EXPECT_EQ(s.text("adRewardedQuestionText"), "Gratis-Hinweis aufgeben? Zum Schließen noch einmal auf × tippen.");
    // Watched to its end after all: nothing to give up, and a press closes it with the hint.
    s.runFor(1.0);
    // 0.2 + 1.0 seconds is past the one-second countdown. The question has gone without a press,
    // so the press below counts as a plain close and not as the second half of giving up.
    EXPECT_FALSE(s.has("adRewardedQuestion"));
    s.tap("adRewardedClose");
    EXPECT_FALSE(s.has("adRewarded"));
    EXPECT_EQ(Manager::Instance().userStatistics.hintCount, 6);
}

TEST(RewardedHint, AShowThatFailsIsOnlyLogged) {
    GameHarness s(adGame(kQuick + ",fail_show=1"));
    ASSERT_TRUE(s.openLevel("5x5_1.json"));
    s.runFor(0.5);
    s.tap("gainButton");
    s.frames(1);
    EXPECT_FALSE(s.has("adRewarded"));
    EXPECT_TRUE(s.logHas("HandleRewardedAdFailedToShow event received with message: The advertisement failed to show"));
    // No card means no reward: the count stays at 5, and the player stays on the puzzle.
    EXPECT_EQ(Manager::Instance().userStatistics.hintCount, 5);
    EXPECT_EQ(s.sceneName(), "SampleScene");
}

TEST(RewardedHint, TheCardTakesEveryPressWhileItIsUp) {
    GameHarness s(adGame(kQuick));
    ASSERT_TRUE(s.openLevel("5x5_1.json"));
    s.runFor(0.5);
    // Read before the card is up. The press is then made at the centre of this rectangle and not
    // by the button's name, so that whatever lies on top at that point receives it.
    auto useHint = s.object("useHintButton").get<engine::UiRect>()->canvasRect();
    s.tap("gainButton");
    ASSERT_TRUE(s.has("adRewarded"));
    s.tapAt({useHint.x + useHint.width / 2, useHint.y + useHint.height / 2});
    s.runFor(0.5);
    EXPECT_EQ(Manager::Instance().userStatistics.hintCount, 5) << "the hint button under the card was not pressed";
    EXPECT_TRUE(s.has("adRewarded"));
}

TEST(RewardedHint, TheMenusHintButtonBeforeThePackageHasStartedOnlyPlaysItsSound) {
    GameHarness s(adGame("start_delay=2,load_delay=0.2"));
    // Sounds and log lines from the start of the game are taken away first, so that the checks
    // below see only what the press causes.
    s.engine().takePlayedSounds();
    s.engine().log().takeNew();
    s.tap("HintButton");
    s.runFor(0.5);
    auto sounds = s.engine().takePlayedSounds();
    EXPECT_EQ(sounds, std::vector<std::string>{"button"});
    EXPECT_FALSE(s.ads().started());
    EXPECT_TRUE(s.placements(AdKind::Rewarded).empty());
    EXPECT_FALSE(s.has("adRewarded"));
    EXPECT_TRUE(s.engine().log().takeNew().empty());

    // 0.5 + 2.0 seconds is past the two-second start and the 0.2-second load after it, so the
    // menu's own request has been made and answered without another press.
    s.runFor(2.0);
    EXPECT_TRUE(s.ads().started());
    EXPECT_EQ(s.placements(AdKind::Rewarded).size(), 1u);
    EXPECT_TRUE(s.logHas("HandleRewardedAdLoaded event received"));
}

TEST(RewardedHint, LeavingTheMenuBeforeThePackageHasStartedRequestsNothing) {
    GameHarness s(adGame("start_delay=1,load_delay=0.2"));
    s.tap("PlayButton");
    s.runFor(0.3);
    ASSERT_EQ(s.sceneName(), "GLevelSelect");
    // 0.3 + 1.5 seconds is well past the one-second start, so an empty list means that no request
    // was made, not that it is still to come.
    s.runFor(1.5);
    EXPECT_TRUE(s.ads().started());
    EXPECT_TRUE(s.placements(AdKind::Rewarded).empty());
}

TEST(RewardedHint, FromZeroAWatchedAdvertisementMakesOneStoredAndShownEverywhere) {
    GameHarness s(adGame(kQuick, 0));
    ASSERT_TRUE(s.openLevel("5x5_1.json"));
    EXPECT_EQ(s.text("hintCounText"), "0");
    s.runFor(0.5);
    watchToTheEnd(s, kPuzzle);
    EXPECT_EQ(s.text("hintCounText"), "1");
    EXPECT_EQ(s.object("hintCounText").get<engine::Animator>()->triggerCount("IncreaseHintTrigger"), 1);
    // The new count is already stored while the level is still open; saving does not wait for the
    // player to leave.
    EXPECT_EQ(s.session().store().getString("UserStatistics"), R"({"hintCount":1})");

    // The count is then read in another level, on the menu and after a restart, so a value held
    // only by the first label would fail.
    ASSERT_TRUE(s.openLevel("5x5_2.json"));
    EXPECT_EQ(s.text("hintCounText"), "1");
    s.engine().loadSceneNow(game::navigation::kMainMenuScene);
    EXPECT_EQ(s.text("HintCountText"), "1\nHint");
    s.restart();
    EXPECT_EQ(s.text("HintCountText"), "1\nHint");
}

TEST(Interstitial, ALevelSolvedWithNoneLoadedShowsTheEndPanelAtOnceAndAsksForNoOther) {
    // With fill=0 the interstitial cannot load, and 50 hints are more than the 20 presses below
    // can use up.
    GameHarness s(adGame("fill=0,load_delay=0.2", 50));
    ASSERT_TRUE(s.openLevel("5x5_1.json"));
    s.runFor(0.5);
    auto* screen = s.engine().scene()->findBehaviour<game::screens::GameScene>();
    // The limit of 20 makes a level that does not end fail at the ASSERT below instead of looping
    // forever. Each hint gets half a second to take effect.
    for (int i = 0; i < 20 && !screen->ended(); ++i) {
        s.tap("useHintButton");
        s.runFor(0.5);
    }
    ASSERT_TRUE(screen->ended()) << "the hints solved the level";
    EXPECT_TRUE(s.object("endGamePanel").activeInHierarchy());
    EXPECT_FALSE(s.has("adInterstitial"));
    // Time for a second request to show itself: the load delay is only 0.2 seconds, so another
    // load would be counted by now.
    s.runFor(2.0);
    auto interstitials = s.placements(AdKind::Interstitial);
    ASSERT_EQ(interstitials.size(), 1u);
    EXPECT_EQ(interstitials[0].loadRequests, 1);
    EXPECT_EQ(interstitials[0].shows, 0);
    EXPECT_TRUE(s.logHas("HandleFailedToReceiveAd event received with message: "
                         "No fill: the house has no advertisement for this placement"));
}

TEST(Interstitial, ALoadedOneCoversTheEndPanelUntilClosedOrLeftThrough) {
    struct Case {
        const char* press;
        bool leaves;
    };
    // The close button and the advertisement's own action both take the card away and leave the
    // player on the puzzle; only the action also reports leaving the application.
    for (const Case& c : {Case{"adInterstitialClose", false}, Case{"adInterstitialAction", true}}) {
        SCOPED_TRACE(c.press);
        GameHarness s(adGame("load_delay=0.2"));
        ASSERT_TRUE(s.openLevel("5x5_1.json"));
        s.runFor(0.5);
        EXPECT_TRUE(s.logHas("HandleAdLoaded event received"));
        auto* screen = s.engine().scene()->findBehaviour<game::screens::GameScene>();
        // Ends the level without solving it. The card and the end panel are both checked before
        // another frame is run.
        screen->endLevel();
        EXPECT_TRUE(s.has("adInterstitial"));
        EXPECT_TRUE(s.object("endGamePanel").activeInHierarchy()) << "the level is recorded under the card";
        s.frames(1);
        EXPECT_TRUE(s.logHas("HandleAdOpened event received"));
        EXPECT_EQ(s.text("adInterstitialActionText"), "Play");
        s.tap(c.press);
        s.frames(1);
        EXPECT_FALSE(s.has("adInterstitial"));
        // Compared with the flag, so the close button also has to leave this line out of the log.
        EXPECT_EQ(s.logHas("HandleAdLeavingApplication event received"), c.leaves);
        EXPECT_TRUE(s.logHas("HandleAdClosed event received"));
        EXPECT_EQ(s.sceneName(), "SampleScene");
        // The end panel is there to be used.
        s.tap("nextLevelButton");
        s.runFor(0.3);
        // The file after 5x5_1.json proves that the press reached the panel and was not caught by
        // a card still lying over it.
        EXPECT_EQ(Manager::Instance().fileName, "5x5_2.json");
    }
}

TEST(Banner, AppearsAtTheBottomFullWidthOnceLoadedAndGoesWithTheScreen) {
    GameHarness s(adGame("load_delay=0.5"));
    ASSERT_TRUE(s.openLevel("5x5_1.json"));
    // At 0.3 seconds the half-second load is still under way; the next 0.3 seconds take it past
    // its end.
    s.runFor(0.3);
    EXPECT_FALSE(s.has("adBanner"));
    s.runFor(0.3);
    ASSERT_TRUE(s.has("adBanner"));
    // 1770 + 150 = 1920, the bottom edge of the canvas with y running downwards, and the width of
    // 1080 starts at x = 0.
    EXPECT_EQ(s.object("adBanner").get<engine::UiRect>()->canvasRect(), (engine::Rect{0, 1770, 1080, 150}));
    EXPECT_EQ(s.text("adBannerHeadline").empty(), false);

    s.tap("backButton");
    s.runFor(0.3);
    ASSERT_EQ(s.sceneName(), "GLevelSelect");
    EXPECT_FALSE(s.has("adBanner"));
    s.frames(1);
    // Leaving the screen removes the placements from the package as well as the banner from view.
    EXPECT_TRUE(s.placements(AdKind::Banner).empty());
    EXPECT_TRUE(s.placements(AdKind::Interstitial).empty());
}

TEST(Banner, IsNotShownOnTheMenuOrTheLevelSelection) {
    GameHarness s(adGame("load_delay=0.1,start_delay=0.1"));
    s.runFor(1.0);
    EXPECT_FALSE(s.has("adBanner"));
    EXPECT_TRUE(s.placements(AdKind::Banner).empty());
    s.engine().loadSceneNow(game::navigation::kLevelSelectScene);
    s.runFor(1.0);
    // The list is not filtered by kind here, so the menu's rewarded placement has to be gone too.
    EXPECT_TRUE(s.ads().placements().empty());
}

}  // namespace
