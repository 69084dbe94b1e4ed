// The local advertising package on its own: a bare engine with one scene,
// the headless frame loop, handles made and pressed directly.

#include <gtest/gtest.h>
#include <gmock/gmock.h>

#include "engine/Engine.h"
#include "engine/ads/LocalAdPackage.h"
#include "engine/scene/Behaviour.h"
#include "engine/ui/Ui.h"
#include "game/ads/RewardedHint.h"
#include "platform/headless/HeadlessPlatform.h"

using namespace engine::ads;
using ::testing::ElementsAre;

namespace {

// Frame time in seconds, sixty frames to the second. Checks that need just one more frame pass it
// to runFrames.
constexpr float kFrame = 1.0f / 60.0f;

// Remembers every press that reached the world.
class PressCounter : public engine::Behaviour {
public:
    // Reads the same input as any other behaviour in the scene, so a press the package keeps for
    // its card does not raise the count.
    void update() override {
        if (engine().input().pointerWentDown()) ++presses;
    }
    int presses = 0;
};

class PackageTest : public ::testing::Test {
protected:
    PackageTest() {
        engine.log().setEcho(false);
        // The builder runs on each load of the scene and makes a new counter, so the pointer is
        // set again whenever a test loads Plain anew.
        engine.registerScene("Plain", [this](engine::Scene& scene) { counter = &scene.create("World").add<PressCounter>(); });
        engine.loadSceneNow("Plain");
    }

    // Makes a handle that writes its events into the shared list in the order they are raised. It
    // does not load, so a test can choose when the delay starts.
    std::unique_ptr<RewardedAd> rewarded(const std::string& unit = "unit/rewarded") {
        auto ad = package->createRewardedAd(unit);
        ad->loaded.subscribe([this](RewardedAd*, const AdEventArgs&) { events.push_back("loaded"); });
        ad->failedToLoad.subscribe([this](RewardedAd*, const AdErrorEventArgs& e) { events.push_back("failedToLoad " + e.message); });
        ad->opening.subscribe([this](RewardedAd*, const AdEventArgs&) { events.push_back("opening"); });
        ad->failedToShow.subscribe([this](RewardedAd*, const AdErrorEventArgs& e) { events.push_back("failedToShow " + e.message); });
        ad->userEarnedReward.subscribe([this](RewardedAd*, const Reward& r) {
            // The amount goes through defaultDecimalText, so a reward of 1 reads "reward hint 1"
            // with no trailing decimals.
            events.push_back("reward " + r.type + " " + game::ads::defaultDecimalText(r.amount));
        });
        ad->closed.subscribe([this](RewardedAd*, const AdEventArgs&) { events.push_back("closed"); });
        return ad;
    }

    std::unique_ptr<InterstitialAd> interstitial() {
        auto ad = package->createInterstitialAd("unit/interstitial");
        ad->loaded.subscribe([this](InterstitialAd*, const AdEventArgs&) { events.push_back("loaded"); });
        ad->opening.subscribe([this](InterstitialAd*, const AdEventArgs&) { events.push_back("opening"); });
        ad->closed.subscribe([this](InterstitialAd*, const AdEventArgs&) { events.push_back("closed"); });
        ad->leavingApplication.subscribe([this](InterstitialAd*, const AdEventArgs&) { events.push_back("leaving"); });
        return ad;
    }

    void run(double seconds) { platform.runFor(seconds, kFrame); }
    bool has(const char* name) { return engine.scene()->find(name) != nullptr; }
    // Presses the button object directly and not through the pointer, so it works without a frame
    // passing. The ASSERT leaves only this helper, after marking the test as failed.
    void click(const char* name) {
        auto* b = engine::findButton(engine, name);
        ASSERT_NE(b, nullptr) << name;
        b->click();
    }
    // Hands over the events so far and leaves the list empty, so a check sees only what has
    // happened since the previous take().
    std::vector<std::string> take() { return std::exchange(events, {}); }

    engine::Engine engine;
    platform::headless::HeadlessPlatform platform{engine};
    // Held by pointer so that a test can delete the package while handles to its ads still exist.
    std::unique_ptr<LocalAdPackage> package = std::make_unique<LocalAdPackage>(engine);
    PressCounter* counter = nullptr;
    std::vector<std::string> events;
};

TEST(LocalAdScript, ReadsTheCommandLineSettings) {
    auto s = LocalAdScript::parse("fill=0,fail_show=1,reward_amount=10,reward_type=coins,load_delay=0.25,countdown=2");
    ASSERT_TRUE(s);
    EXPECT_FALSE(s->fill);
    EXPECT_TRUE(s->failShow);
    EXPECT_EQ(s->rewardAmount, 10);
    EXPECT_EQ(s->rewardType, "coins");
    EXPECT_EQ(s->loadDelay, 0.25);
    EXPECT_EQ(s->countdownSeconds, 2);
    // An empty text is valid and gives the defaults; it is not treated as an error.
    auto defaults = LocalAdScript::parse("");
    ASSERT_TRUE(defaults);
    EXPECT_TRUE(defaults->fill);
    EXPECT_EQ(defaults->rewardAmount, 1);
    EXPECT_EQ(defaults->rewardType, "hint");
}

TEST(LocalAdScript, RefusesWhatItDoesNotKnow) {
    // One text for each kind of mistake: a switch that is neither 0 nor 1, a key without a value,
    // an unknown key, a word for a number, a negative delay, nan and an empty type. Refusing has
    // to fill in the error text too.
    for (const char* bad : {"fill=2", "fill", "color=red", "reward_amount=ten", "load_delay=-1", "countdown=nan",
                            "reward_type=", "fail_show=yes"}) {
        SCOPED_TRACE(bad);
        std::string error;
        EXPECT_FALSE(LocalAdScript::parse(bad, &error));
        EXPECT_FALSE(error.empty());
    }
}

TEST(DefaultDecimalText, WritesTheShortestDigitsPlainOrWithAnExponent) {
    struct Case {
        double value;
        const char* text;
    };
    // The cases sit on both sides of each switch to an exponent: 123456789012345 with its 15
    // digits is plain and 1e15 is not, 0.0001 is plain and 0.00001 is not. The exponent has at
    // least two digits, as in 1E-05, and negative zero keeps its sign.
    for (const Case& c : {Case{10, "10"}, Case{1, "1"}, Case{0, "0"}, Case{-0.0, "-0"}, Case{0.5, "0.5"},
                          Case{2.25, "2.25"}, Case{-3, "-3"}, Case{0.1, "0.1"}, Case{100000, "100000"},
                          Case{123456789012345, "123456789012345"}, Case{1e15, "1E+15"}, Case{1.5e20, "1.5E+20"},
                          Case{0.0001, "0.0001"}, Case{0.00001, "1E-05"}, Case{1.25e-7, "1.25E-07"}}) {
        EXPECT_EQ(game::ads::defaultDecimalText(c.value), c.text) << c.value;
    }
}

// The callback is still out after 0.2 s and has come after 0.4 s. Once the package has started, a
// further initialize skips the delay but still answers in the next frame, so a caller is never
// called back from inside its own call.
TEST_F(PackageTest, StartingCompletesAfterItsDelayInALaterFrameAndAgainAtOnceWhenStarted) {
    int calls = 0;
    package->initialize([&](const InitializationStatus&) { ++calls; });
    EXPECT_EQ(calls, 0);
    run(0.2);
    EXPECT_EQ(calls, 0);
    run(0.2);
    EXPECT_EQ(calls, 1);
    EXPECT_TRUE(package->started());
    package->initialize([&](const InitializationStatus&) { ++calls; });
    EXPECT_EQ(calls, 1) << "never from within the call";
    platform.runFrames(1, kFrame);
    EXPECT_EQ(calls, 2);
}

// With the default delay nothing is known at 0.9 s and the outcome is there at 1.1 s. Refusals
// take the same way: even an empty unit identifier is reported after the delay and not from inside
// loadAd.
TEST_F(PackageTest, ALoadTakesItsDelayAndItsOutcomeFollowsTheScript) {
    struct Case {
        const char* what;
        bool fill;
        std::string unit;
        std::string event;
    };
    for (const Case& c : {Case{"filled", true, "unit/rewarded", "loaded"},
                          Case{"no fill", false, "unit/rewarded",
                               "failedToLoad No fill: the house has no advertisement for this placement"},
                          Case{"no unit", true, "",
                               "failedToLoad Invalid request: the advertisement unit identifier is empty"}}) {
        SCOPED_TRACE(c.what);
        package->script().fill = c.fill;
        auto ad = rewarded(c.unit);
        ad->loadAd({});
        EXPECT_TRUE(take().empty());
        run(0.9);
        EXPECT_FALSE(ad->isLoaded());
        EXPECT_TRUE(take().empty());
        run(0.2);
        EXPECT_THAT(take(), ElementsAre(c.event));
        EXPECT_EQ(ad->isLoaded(), c.event == "loaded");
    }
}

TEST_F(PackageTest, ARewardedCardCountsDownPaysAtTheEndAndClosesOnlyWhenClosed) {
    auto ad = rewarded();
    ad->loadAd({});
    run(1.1);
    take();
    ad->show();
    // Showing uses up the loaded ad, so the handle needs a new loadAd before it can be shown
    // again.
    EXPECT_FALSE(ad->isLoaded());
    ASSERT_TRUE(has("adRewarded"));
    platform.runFrames(1, kFrame);
    EXPECT_THAT(take(), ElementsAre("opening"));
    EXPECT_EQ(engine.scene()->find("adRewardedCountdown")->get<engine::Label>()->text(), "5");
    // One frame and 3.0 s leave about 1.98 of the 5 s, which the label shows as 2. The next 2.1 s
    // pass the end, and only then is the reward raised.
    run(3.0);
    EXPECT_EQ(engine.scene()->find("adRewardedCountdown")->get<engine::Label>()->text(), "2");
    EXPECT_TRUE(take().empty());
    run(2.1);
    EXPECT_THAT(take(), ElementsAre("reward hint 1"));
    EXPECT_TRUE(has("adRewarded")) << "the player closes it";
    click("adRewardedClose");
    EXPECT_TRUE(take().empty()) << "events come in the frame, not from the click";
    platform.runFrames(1, kFrame);
    EXPECT_THAT(take(), ElementsAre("closed"));
    EXPECT_FALSE(has("adRewarded"));
    EXPECT_FALSE(package->cardShowing());
}

// Goes through three refusals: not loaded, another card showing, and a failure set by the script.
// The second keeps the loaded ad, the third uses it up.
TEST_F(PackageTest, ShowsThatCannotHappenFailWithAReason) {
    auto ad = rewarded();
    ad->show();
    platform.runFrames(1, kFrame);
    EXPECT_THAT(take(), ElementsAre("failedToShow The advertisement is not ready"));

    auto other = rewarded("unit/other");
    ad->loadAd({});
    other->loadAd({});
    run(1.1);
    take();
    // The order matters: other takes the screen first, so ad is the one turned away.
    other->show();
    ad->show();
    platform.runFrames(1, kFrame);
    EXPECT_THAT(take(), ElementsAre("opening", "failedToShow Another advertisement is showing"));
    EXPECT_TRUE(ad->isLoaded()) << "still there for later";

    // The click frees the screen at once although its closed event waits for the next frame. The
    // show below therefore fails for the script's reason and not because another card is showing.
    click("adRewardedClose");
    package->script().failShow = true;
    ad->show();
    platform.runFrames(1, kFrame);
    EXPECT_THAT(take(), ElementsAre("closed", "failedToShow The advertisement failed to show"));
    EXPECT_FALSE(ad->isLoaded());
    EXPECT_FALSE(has("adRewarded"));
}

TEST_F(PackageTest, AnInterstitialLeavesThroughItsCallToActionAndThenCloses) {
    auto ad = interstitial();
    ad->loadAd({});
    run(1.1);
    ad->show();
    // One click on the action raises both leaving and closed, in that order, in the following
    // frame. Nothing is taken from the list before that, so the check sees the whole life of the
    // ad.
    click("adInterstitialAction");
    platform.runFrames(1, kFrame);
    EXPECT_THAT(take(), ElementsAre("loaded", "opening", "leaving", "closed"));
    EXPECT_FALSE(has("adInterstitial"));
}

TEST_F(PackageTest, AFullScreenCardKeepsEveryPressFromTheWorldUnderIt) {
    auto ad = interstitial();
    ad->loadAd({});
    run(1.1);
    auto press = [&] {
        platform.pointerMove({540, 1800});
        platform.pointerDown();
        platform.runFrames(1, kFrame);
        // The release gets a frame of its own, so that the next pointerDown counts as a new press.
        platform.pointerUp();
        platform.runFrames(1, kFrame);
    };
    press();
    EXPECT_EQ(counter->presses, 1);
    ad->show();
    // The same spot as before, now with the card above it: the count stays at 1 and rises to 2
    // only after the card is closed.
    press();
    EXPECT_EQ(counter->presses, 1);
    click("adInterstitialClose");
    platform.runFrames(1, kFrame);
    press();
    EXPECT_EQ(counter->presses, 2);
}

TEST_F(PackageTest, ADestroyedOrDeletedHandleRaisesNothingAndTakesItsCardAway) {
    auto a = rewarded();
    auto b = rewarded();
    a->loadAd({});
    b->loadAd({});
    // Destroyed while its load is still running, so the load must end without an event.
    a->destroy();
    run(1.1);
    EXPECT_THAT(take(), ElementsAre("loaded")) << "from b only";
    b->show();
    ASSERT_TRUE(has("adRewarded"));
    // Deleting the handle with its card up removes the card without raising even closed.
    b.reset();
    platform.runFrames(1, kFrame);
    EXPECT_TRUE(take().empty());
    EXPECT_FALSE(has("adRewarded"));
    // The one left is a, which was destroyed but whose handle still exists.
    EXPECT_EQ(package->placements().size(), 1u) << "the deleted handle is forgotten";
}

TEST_F(PackageTest, TheBannerShowsItselfAtTheChosenEdgeWhenLoadedAndGoesWhenDestroyed) {
    auto bottom = package->createBannerView("unit/banner", AdSize::fullWidth(), AdPosition::Bottom);
    // A banner has no show step: finishing its load puts it on the screen.
    bottom->loadAd({});
    run(0.5);
    EXPECT_FALSE(has("adBanner"));
    run(0.6);
    ASSERT_TRUE(has("adBanner"));
    // The canvas is 1080 by 1920 with y growing downwards, so a banner 150 high at the bottom edge
    // starts at 1770.
    EXPECT_EQ(engine.scene()->find("adBanner")->get<engine::UiRect>()->canvasRect(),
              (engine::Rect{0, 1920 - 150, 1080, 150}));
    bottom->destroy();
    platform.runFrames(1, kFrame);
    EXPECT_FALSE(has("adBanner"));

    auto top = package->createBannerView("unit/banner", AdSize{640, 100}, AdPosition::Top);
    top->loadAd({});
    run(1.1);
    // A banner narrower than the canvas is centred: (1080 - 640) / 2 = 220.
    EXPECT_EQ(engine.scene()->find("adBanner")->get<engine::UiRect>()->canvasRect(), (engine::Rect{220, 0, 640, 100}));
}

TEST_F(PackageTest, ACardGoneWithItsSceneCountsAsClosed) {
    auto ad = rewarded();
    ad->loadAd({});
    run(1.1);
    ad->show();
    // Loading the scene again takes the card away without a press on its close button. The package
    // notices in the next frame and raises closed, with no reward because the countdown had not
    // run out.
    engine.loadSceneNow("Plain");
    platform.runFrames(1, kFrame);
    EXPECT_THAT(take(), ElementsAre("loaded", "opening", "closed"));
    EXPECT_FALSE(package->cardShowing());
}

// Deletes the package while its card is up, then uses and deletes the handle. The handle must get
// by without its package, and the card must not outlive it.
TEST_F(PackageTest, HandlesAndThePackageMayGoInAnyOrder) {
    auto ad = rewarded();
    ad->loadAd({});
    run(1.1);
    ad->show();
    package.reset();
    run(0.5);
    ad->show();
    ad.reset();
    run(0.5);
    EXPECT_FALSE(has("adRewarded"));
}

}  // namespace
