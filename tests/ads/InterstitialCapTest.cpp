// The interstitials' frequency cap: its rules on their own, its memory on
// disk, the local package's show opportunities and beat, and the real game
// over several solved levels of a new and of a seasoned player.

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <future>

#include "engine/ads/InterstitialCap.h"
#include "engine/ads/LocalAdPackage.h"
#include "game/data/GameConfig.h"
#include "game/data/Manager.h"
#include "game/screens/GameScene.h"
#include "platform/headless/HeadlessPlatform.h"
#include "tests/support/GameHarness.h"

namespace {

using namespace engine::ads;
using support_test::GameHarness;

// Sets the three limits that hold a card back and leaves beatSeconds alone, so a test that wants a
// pause before the card sets it itself.
InterstitialCap suggestedCap() {
    InterstitialCap cap;
    cap.enabled = true;
    cap.levelsPerCard = 3;
    cap.secondsBetween = 90;
    cap.newPlayerSeconds = 300;
    return cap;
}

// Fills a CapMemory by hand and asks capReason directly, with no clock, file or package involved.
// The rules are asked in a fixed order, new player, then levels, then seconds: 10 s and two levels
// after a card break both later rules, and the message names the levels.
TEST(InterstitialCapRule, HoldsBackANewPlayerThenOnePerThreeLevelsAndNinetySeconds) {
    struct Case {
        const char* what;
        double played;
        std::optional<double> lastCardAt;
        // Opportunities since the last card, without the one being asked about: with 2 stored the
        // present one is the third, which satisfies levelsPerCard = 3.
        int opportunities;
        const char* reason;  // the start of the message, or nullptr when it may fill
    };
    // The limits are inclusive. 299.5 s of play is refused and 300 s passes; 1050 - 990 = 60 s
    // since the card is refused and 1080 - 990 = 90 s passes. Without a last card the level and
    // seconds rules do not apply, so 0 opportunities are enough at 300 s.
    const Case cases[] = {
        {"a new player", 0, std::nullopt, 0, "Frequency cap: no interstitial in a new player's first 300 s of play (0 s"},
        {"just before five minutes", 299.5, std::nullopt, 7, "Frequency cap: no interstitial in a new player's first"},
        {"five minutes played, none seen yet", 300, std::nullopt, 0, nullptr},
        {"the level after a card", 1000, 990.0, 0, "Frequency cap: one interstitial per 3 solved levels (0 since"},
        {"two levels after, 10 s later", 1000, 990.0, 1, "Frequency cap: one interstitial per 3 solved levels (1 since"},
        {"three levels after, 60 s later", 1050, 990.0, 2, "Frequency cap: 90 s of play between interstitials (60 s"},
        {"three levels after, 90 s later", 1080, 990.0, 2, nullptr},
        {"many levels, long after", 5000, 990.0, 40, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CapMemory m;
        m.playSeconds = c.played;
        m.lastCardAt = c.lastCardAt;
        m.opportunitiesSinceCard = c.opportunities;
        auto reason = m.capReason(suggestedCap());
        if (!c.reason) {
            EXPECT_FALSE(reason) << *reason;
        } else {
            ASSERT_TRUE(reason);
            // rfind with position 0 can match only at the very start, so this is a prefix check
            // and the rest of the message stays free to change.
            EXPECT_EQ(reason->rfind(c.reason, 0), 0u) << *reason;
        }
        // The same memory with the cap disabled must give no reason, whichever rule held the card
        // back above.
        InterstitialCap off = suggestedCap();
        off.enabled = false;
        EXPECT_FALSE(m.capReason(off));
    }
}

// The fractions used here, 321.5 and 300.25, are exact in binary, so the values can be compared
// with EXPECT_EQ after their trip through text.
TEST(InterstitialCapMemory, RoundTripsAndRefusesDamagedOrImpossibleTexts) {
    CapMemory m;
    m.playSeconds = 321.5;
    m.lastCardAt = 300.25;
    m.opportunitiesSinceCard = 2;
    m.cards = 4;
    auto back = CapMemory::parse(m.text());
    ASSERT_TRUE(back);
    EXPECT_EQ(back->playSeconds, 321.5);
    EXPECT_EQ(back->lastCardAt, 300.25);
    EXPECT_EQ(back->opportunitiesSinceCard, 2);
    EXPECT_EQ(back->cards, 4);
    // Among the refused texts are a missing or negative play time, a number given as a string, a
    // card dated after the play clock (20 against 10), a fractional count and 1e999, which no
    // double holds. Thirty years of 365 days are 946080000 s, so 946080001 is one second too many.
    for (const char* bad : {"", "{", "[]", R"({"lastCardAt":1})", R"({"playSeconds":-5})", R"({"playSeconds":"10"})",
                            R"({"playSeconds":10,"lastCardAt":20})", R"({"playSeconds":10,"cards":-1})",
                            R"({"playSeconds":10,"opportunitiesSinceCard":1.5})", R"({"playSeconds":1e999})",
                            // Beyond thirty years of play, a frame's time would soon no longer add up.
                            R"({"playSeconds":1e17})", R"({"playSeconds":946080001})",
                            R"({"playSeconds":10,"lastCardAt":-1})", R"({"playSeconds":10,"cards":100000001})"}) {
        EXPECT_FALSE(CapMemory::parse(bad)) << bad;
    }
}

// Whatever lies where the memory file goes is read without blocking and
// never beyond a few kilobytes; all but a sound file is a new player.
TEST(InterstitialCapMemory, AFileThatIsNoSmallSoundFileIsANewPlayerWithOneLine) {
    support_test::TempDir dir;
    const auto at = [&](const char* name) { return dir.path() / name; };
    // The two devices never reach an end of file, so a reader that wants the whole content would
    // not return.
    std::filesystem::create_symlink("/dev/zero", at("zero.json"));
    std::filesystem::create_symlink("/dev/urandom", at("random.json"));
    // Opening a pipe for reading normally waits for a writer, and none comes here.
    ASSERT_EQ(::mkfifo(at("pipe.json").c_str(), 0600), 0);
    support_test::writeFile(at("sparse.json"), "");
    // Truncating upwards gives a file of 4 GiB by its size without writing the data, so the test
    // needs next to no disk space.
    ASSERT_EQ(::truncate(at("sparse.json").c_str(), 4LL * 1024 * 1024 * 1024), 0);
    std::filesystem::create_directory(at("folder.json"));
    // The link's target is never created. Unlike a path where nothing lies at all, which loads
    // silently, a dangling link is expected to leave a line in the log.
    std::filesystem::create_symlink(at("nothing.json"), at("dangling.json"));
    support_test::writeFile(at("bytes.json"), "{\"playSeconds\":\"\xff\"}");
    // Well formed and complete, but its play time is over the limit, so it must be refused by
    // value and not by syntax.
    support_test::writeFile(at("forever.json"), R"({"playSeconds":1e17,"lastCardAt":null,"opportunitiesSinceCard":0,"cards":0})");
    for (const char* name : {"zero.json", "random.json", "pipe.json", "sparse.json", "folder.json", "dangling.json",
                             "bytes.json", "forever.json"}) {
        SCOPED_TRACE(name);
        engine::Log log;
        log.setEcho(false);
        // The load runs on a thread of its own so that a blocked read shows up as a timeout below
        // and is reported under the file's name.
        auto loaded = std::async(std::launch::async, [&] { return CapMemoryFile(at(name)).load(log); });
        ASSERT_EQ(loaded.wait_for(std::chrono::seconds(10)), std::future_status::ready) << "the read blocked";
        const CapMemory m = loaded.get();
        EXPECT_EQ(m.playSeconds, 0);
        EXPECT_EQ(m.cards, 0);
        // The log is new for each name, so one line here means one line for this file. The ASSERT
        // also guards the access to the first line that follows.
        ASSERT_EQ(log.all().size(), 1u);
        EXPECT_NE(log.all()[0].find("does not read"), std::string::npos) << log.all()[0];
    }
}

// Separates the two ways to start afresh: a missing file is silent, a damaged one is logged. Both
// give a play time of 0.
TEST(InterstitialCapMemory, AFileThatIsMissingOrDamagedIsANewPlayerAndASaveReplacesIt) {
    support_test::TempDir dir;
    engine::Log log;
    log.setEcho(false);
    CapMemoryFile file(dir.path() / "ads.json");
    EXPECT_EQ(file.load(log).playSeconds, 0);
    EXPECT_TRUE(log.all().empty()) << "a first run is no fault";

    // JSON cut off in the middle of a value, as an interrupted write could leave it.
    support_test::writeFile(file.path(), "{\"playSeconds\": tru");
    EXPECT_EQ(file.load(log).playSeconds, 0);
    ASSERT_EQ(log.all().size(), 1u);
    EXPECT_NE(log.all()[0].find("does not read"), std::string::npos);

    CapMemory m;
    m.playSeconds = 42;
    // Saves over the damaged file, so the load after it proves that broken content does not stop a
    // later save.
    ASSERT_TRUE(file.save(m, &log));
    EXPECT_EQ(file.load(log).playSeconds, 42);
    // No file with the .new suffix may stay behind beside the memory once a save has succeeded.
    EXPECT_FALSE(std::filesystem::exists(dir.path() / "ads.json.new"));

    // The folder does not exist and save is not expected to create it. It reports the failure by
    // its result, and the log pointer may be null.
    CapMemoryFile nowhere(dir.path() / "no-such-folder" / "ads.json");
    EXPECT_FALSE(nowhere.save(m, &log));
    EXPECT_FALSE(nowhere.save(m, nullptr)) << "quietly, without a log";
}

// The presence of the interstitialCap object is what switches the cap on; there is no separate key
// for it. Without the object the cap is off and the beat is 0.
TEST(InterstitialCapConfig, ReadsTheCapFromTheConfigurationAndKeepsDefaultsForBadValues) {
    engine::Log log;
    log.setEcho(false);
    auto none = game::GameConfig::parse(R"({"interstitialAdUnitId":"x"})", "config.json", log);
    EXPECT_FALSE(none.interstitialCap.enabled);
    EXPECT_EQ(none.interstitialCap.beatSeconds, 0);

    auto c = game::GameConfig::parse(
        R"({"interstitialCap":{"levelsPerCard":4,"secondsBetween":120,"newPlayerSeconds":600,"beatSeconds":0.8}})",
        "config.json", log);
    EXPECT_TRUE(c.interstitialCap.enabled);
    EXPECT_EQ(c.interstitialCap.levelsPerCard, 4);
    EXPECT_EQ(c.interstitialCap.secondsBetween, 120);
    EXPECT_EQ(c.interstitialCap.newPlayerSeconds, 600);
    EXPECT_EQ(c.interstitialCap.beatSeconds, 0.8);
    EXPECT_TRUE(log.all().empty());

    // Three bad values, a level count below one, a negative time and a string, each fall back to
    // their default (3, 90 and 0) and leave one log line, three in all. The cap itself stays on.
    auto bad = game::GameConfig::parse(R"({"interstitialCap":{"levelsPerCard":0.5,"secondsBetween":-1,"beatSeconds":"1"}})",
                                       "config.json", log);
    EXPECT_TRUE(bad.interstitialCap.enabled);
    EXPECT_EQ(bad.interstitialCap.levelsPerCard, 3);
    EXPECT_EQ(bad.interstitialCap.secondsBetween, 90);
    EXPECT_EQ(bad.interstitialCap.beatSeconds, 0);
    EXPECT_EQ(log.all().size(), 3u);
}

TEST(InterstitialCapConfig, TheShippedConfigurationCapsWithABeat) {
    engine::Log log;
    log.setEcho(false);
    auto text = support_test::readFile(support_test::assetsDir() / "config.json");
    auto c = game::GameConfig::parse(text, "config.json", log);
    EXPECT_TRUE(log.all().empty());
    EXPECT_TRUE(c.interstitialCap.enabled);
    EXPECT_EQ(c.interstitialCap.levelsPerCard, 3);
    EXPECT_EQ(c.interstitialCap.secondsBetween, 90);
    EXPECT_EQ(c.interstitialCap.newPlayerSeconds, 300);
    // The beat may be tuned between 0.75 and 1.25 s without touching this test, while the three
    // limits above must match exactly.
    EXPECT_NEAR(c.interstitialCap.beatSeconds, 1.0, 0.25);
}

// The package alone, on a bare engine.
class CappedPackage : public ::testing::Test {
protected:
    // A scene has to be loaded before a test runs, because card() looks for the card in the
    // engine's current scene.
    CappedPackage() {
        engine.log().setEcho(false);
        engine.registerScene("Plain", [](engine::Scene& scene) { scene.create("World"); });
        engine.loadSceneNow("Plain");
    }
    // Subscribes before it calls loadAd, so that no outcome is missed, and returns a handle whose
    // load is still under way. The caller has to run frames before the ad can be ready.
    std::unique_ptr<InterstitialAd> interstitial() {
        auto ad = package.createInterstitialAd("unit/interstitial");
        ad->failedToLoad.subscribe([this](InterstitialAd*, const AdErrorEventArgs& e) { events.push_back("failed " + e.message); });
        ad->loaded.subscribe([this](InterstitialAd*, const AdEventArgs&) { events.push_back("loaded"); });
        ad->opening.subscribe([this](InterstitialAd*, const AdEventArgs&) { events.push_back("opening"); });
        ad->loadAd({});
        return ad;
    }
    void run(double seconds, float dt = 1.0f / 60.0f) { platform.runFor(seconds, dt); }
    bool card() { return engine.scene()->find(HouseAdNames::kInterstitial) != nullptr; }

    support_test::TempDir dir;
    // The engine is declared before the platform and the package, which are built on it, so it is
    // constructed first and destroyed after them.
    engine::Engine engine;
    platform::headless::HeadlessPlatform platform{engine};
    // With a load delay of 0.1 s, a run of 0.2 s is enough for a load to finish.
    LocalAdPackage package{engine, LocalAdScript{.loadDelay = 0.1}};
    std::vector<std::string> events;
};

// Play time is the sum of frame times, with long frames cut short, and an opportunity is counted
// when isLoaded is asked, once for a handle however often it is asked.
TEST_F(CappedPackage, CountsPlayTimeFromTheClockAndOnlyOneOpportunityPerHandle) {
    package.setInterstitialCap(suggestedCap(), dir.path() / "ads.json");
    run(10);
    EXPECT_NEAR(package.capMemory().playSeconds, 10, 0.1);
    // A long pause (a window left open, a phone asleep) counts as a short one.
    platform.runFrames(1, 3600);
    // The single frame of 3600 s adds only kLongestCountedPause to the 10 s played before it.
    EXPECT_NEAR(package.capMemory().playSeconds, 10 + kLongestCountedPause, 0.1);

    auto ad = interstitial();
    run(0.5);
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].rfind("failed Frequency cap: no interstitial in a new player's first 300 s", 0), 0u) << events[0];
    // Asked twice on purpose: the count below must still be 1.
    EXPECT_FALSE(ad->isLoaded());
    EXPECT_FALSE(ad->isLoaded());
    EXPECT_EQ(package.capMemory().opportunitiesSinceCard, 1);
    // A second handle is a new opportunity. It is counted even though its load has had no frame to
    // finish in.
    auto again = interstitial();
    again->isLoaded();
    EXPECT_EQ(package.capMemory().opportunitiesSinceCard, 2);
}

// Follows one show from the request through the beat to the card and the saved memory, then a
// second one whose handle is destroyed during the beat.
TEST_F(CappedPackage, ACardComesUpAfterTheBeatAndALeftScreenDropsIt) {
    InterstitialCap cap = suggestedCap();
    cap.beatSeconds = 1.0;
    // The file is written before the cap is set with its path, so the package starts from 1000 s
    // of play, past the 300 s of a new player and with no earlier card to wait for.
    support_test::writeFile(dir.path() / "ads.json", R"({"playSeconds":1000})");
    package.setInterstitialCap(cap, dir.path() / "ads.json");
    auto ad = interstitial();
    run(0.2);
    ASSERT_TRUE(ad->isLoaded());
    ad->show();
    // 0.9 s stays short of the 1.0 s beat, and the 0.2 s run further down takes the total to 1.1
    // s, past it.
    run(0.9);
    EXPECT_FALSE(card()) << "the board and the end panel are seen first";
    EXPECT_TRUE(package.placements()[0].pendingShow);
    run(0.2);
    EXPECT_TRUE(card());
    EXPECT_EQ(events.back(), "opening");
    EXPECT_EQ(package.capMemory().cards, 1);
    // The card itself puts the count of opportunities back to 0, so the next three levels are
    // counted from here.
    EXPECT_EQ(package.capMemory().opportunitiesSinceCard, 0);
    // 1000 s from the file, 0.2 s of loading and the beat of about a second put the card between
    // 1001.0 and 1001.2 s.
    EXPECT_NEAR(*package.capMemory().lastCardAt, 1001.1, 0.1);
    // The memory is on disk, not only in this run.
    auto stored = CapMemoryFile(dir.path() / "ads.json").load(engine.log());
    EXPECT_EQ(stored.cards, 1);

    // A screen left during the beat takes its show along: no card, no event.
    engine.scene()->destroy(*engine.scene()->find(HouseAdNames::kInterstitial));
    // These frames let the package find its card gone. Events raised for that are then cleared, so
    // the last check sees those of the second handle only.
    run(0.1);
    events.clear();
    InterstitialCap noCap = cap;
    // The cap must be off here, since the card just shown would hold the next one back. The copy
    // keeps beatSeconds at 1.0, so the show still has to wait.
    noCap.enabled = false;
    package.setInterstitialCap(noCap, dir.path() / "ads.json");
    auto second = interstitial();
    run(0.2);
    ASSERT_TRUE(second->isLoaded());
    second->show();
    // Half of the beat passes before the handle is destroyed, and the 1.0 s after it runs well
    // past the moment the card was due.
    run(0.5);
    second->destroy();
    run(1.0);
    EXPECT_FALSE(card());
    EXPECT_EQ(events, std::vector<std::string>{"loaded"});
    EXPECT_EQ(package.capMemory().cards, 1);
}

// The script's cap=0 wins over a cap that is enabled on the package. It is put in place before the
// handle is made and loaded.
TEST_F(CappedPackage, TheScriptSwitchesTheCapOff) {
    package.setInterstitialCap(suggestedCap(), dir.path() / "ads.json");
    auto parsed = LocalAdScript::parse("cap=0,load_delay=0.1");
    ASSERT_TRUE(parsed);
    EXPECT_FALSE(parsed->frequencyCap);
    package.script() = *parsed;
    auto ad = interstitial();
    run(0.2);
    EXPECT_TRUE(ad->isLoaded()) << "a new player, yet no cap";
    EXPECT_FALSE(LocalAdScript::parse("cap=yes"));
}

// The real game: levels solved by hints, with the shipped cap.
constexpr const char* kCapConfig =
    R"("interstitialCap":{"levelsPerCard":3,"secondsBetween":90,"newPlayerSeconds":300,"beatSeconds":1.0})";

// The game over the small fixture folder with the cap above, a player with
// 200 hints, and the package's memory file when `adMemory` is given.
support_test::HarnessOptions cappedGame(const std::string& ads, const std::string& adMemory = "") {
    // solve() presses the hint button at most 30 times a level, so four levels need at most 120 of
    // the 200 hints.
    support_test::HarnessOptions o{.fixtureAssets = support_test::fixtureAssetsWithAdUnits(kCapConfig),
                                .ads = ads,
                                .records = {{"UserStatistics", R"({"hintCount":200})"}}};
    // Left out for an empty string, so that the package finds no memory and starts with a new
    // player.
    if (!adMemory.empty()) o.dataFiles = {{app::kAdMemoryFile, adMemory}};
    return o;
}

// What was on screen right after the solve (cardAtOnce) and once the beat had passed (card and
// panelUnderCard).
struct Outcome {
    bool cardAtOnce = false;
    bool card = false;
    bool panelUnderCard = false;
};

// Opens the level, lets `before` seconds of play pass, solves it with hints,
// waits out the beat, notes whether a card came, closes it.
Outcome solve(GameHarness& s, const std::string& file, double before) {
    EXPECT_TRUE(s.openLevel(file)) << file;
    // Steps of a quarter second keep long waits cheap: 60 s of play take 240 frames.
    s.platform().runFor(before, 0.25f);
    s.runFor(1.2);
    auto* screen = s.engine().scene()->findBehaviour<game::screens::GameScene>();
    // The limit of 30 presses keeps a board that never ends from looping for ever; the check after
    // the loop then reports it.
    for (int i = 0; i < 30 && !screen->ended(); ++i) {
        s.tap("useHintButton");
        s.frames(2);
    }
    EXPECT_TRUE(screen->ended()) << file;
    Outcome o;
    // Has to be read before any more time passes, because 1.2 s later the 1.0 s beat is over.
    o.cardAtOnce = s.has("adInterstitial");
    s.runFor(1.2);
    o.card = s.has("adInterstitial");
    o.panelUnderCard = s.object("endGamePanel").activeInHierarchy();
    if (o.card) {
        // An open card would take the presses meant for the next level, so it is closed before
        // returning.
        s.tap("adInterstitialClose");
        s.frames(2);
    }
    return o;
}

// Four levels are the fewest that can show a card, the gap after it and the next card at one per
// three levels.
const char* const kLevels[] = {"5x5_1.json", "5x5_2.json", "6x6_1.json", "5x5_1.json"};

// Four levels of 5 s and two waits of 1.2 s come to about 30 s, far below 300, so all four loads
// must fail for the new player's reason and leave that line in the log.
TEST(InterstitialCapInTheGame, ANewPlayerSeesNoCardInFourQuickLevels) {
    GameHarness s(cappedGame("load_delay=0.2"));
    for (const char* level : kLevels) EXPECT_FALSE(solve(s, level, 5).card) << level;
    int capped = 0;
    for (const auto& line : s.log()) {
        if (line.rfind("HandleFailedToReceiveAd event received with message: Frequency cap: no interstitial in a new "
                       "player's first 300 s of play", 0) == 0) {
            ++capped;
        }
    }
    EXPECT_EQ(capped, 4);
}

TEST(InterstitialCapInTheGame, ASeasonedPlayerSeesOneCardPerThreeLevelsAfterABeat) {
    struct Case {
        const char* what;
        double before;  // seconds of play before each level is solved
        std::vector<bool> cards;
    };
    // Both players start at 1000 s without an earlier card, so the first level shows one. The
    // fourth level is the third since then. At 5 s a level only some 22 s have passed, less than
    // 90, and no card comes; at 60 s a level it is over 180 s and one does.
    const Case cases[] = {
        {"quick levels", 5, {true, false, false, false}},
        {"levels of a minute", 60, {true, false, false, true}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        GameHarness s(cappedGame("load_delay=0.2", R"({"playSeconds":1000})"));
        std::vector<bool> seen;
        for (const char* level : kLevels) {
            Outcome o = solve(s, level, c.before);
            EXPECT_FALSE(o.cardAtOnce) << level << ": the card waits for its beat";
            EXPECT_TRUE(o.panelUnderCard) << level;
            seen.push_back(o.card);
        }
        EXPECT_EQ(seen, c.cards);
    }
}

TEST(InterstitialCapInTheGame, PlayTimeCarriesOverARestartAndTheOptionSwitchesTheCapOff) {
    {
        // The inner block ends this game before the second one is built below.
        GameHarness s(cappedGame("load_delay=0.2"));
        s.platform().runFor(200, 0.25f);
        s.restart();
        EXPECT_NEAR(s.ads().capMemory().playSeconds, 200, 2);
        // 200 s before the restart and 110 s after it make 310 s, which passes the 300 s only if
        // the first part was kept.
        s.platform().runFor(110, 0.25f);
        EXPECT_TRUE(solve(s, "5x5_1.json", 1).card) << "five minutes of play over two runs";
    }
    GameHarness s(cappedGame("load_delay=0.2,cap=0"));
    for (const char* level : kLevels) EXPECT_TRUE(solve(s, level, 1).card) << level;
}

// A card that comes up a beat after the solve, while the finger is on Next
// Level: the press began before the card, so it goes to Next Level.
TEST(InterstitialCapInTheGame, APressThatBeganBeforeTheCardGoesToWhatWasUnderTheFinger) {
    // With the cap off a new player gets a card on the first level, but the beat from the
    // configuration still applies.
    GameHarness s(cappedGame("load_delay=0.2,cap=0"));
    ASSERT_TRUE(s.openLevel("5x5_1.json"));
    s.runFor(1.2);
    auto* screen = s.engine().scene()->findBehaviour<game::screens::GameScene>();
    for (int i = 0; i < 30 && !screen->ended(); ++i) {
        s.tap("useHintButton");
        s.frames(2);
    }
    ASSERT_TRUE(screen->ended());
    s.runFor(0.75);  // the wave, then the panel
    ASSERT_FALSE(s.has("adInterstitial"));
    // Taken while the panel is up and kept, because the second half presses the same spot again.
    const engine::Rect next = s.object("nextLevelButton").get<engine::UiRect>()->canvasRect();
    s.platform().pointerMove(s.engine().screen().canvasToScreen({next.x + next.width / 2, next.y + next.height / 2}));
    s.platform().pointerDown();
    // The finger stays down while the beat runs out: 0.75 s and 0.5 s make 1.25 s, more than the
    // 1.0 s it lasts.
    s.runFor(0.5);
    ASSERT_TRUE(s.has("adInterstitial")) << "the card came up under the finger";
    s.platform().pointerUp();
    s.frames(1);
    EXPECT_EQ(PlixData::Manager::Instance().fileName, "5x5_2.json") << "the press was Next Level's";

    // A press that begins on the card is the card's.
    ASSERT_TRUE(s.openLevel("5x5_1.json"));
    s.runFor(1.2);
    // Looked up again because the level was opened anew, and the earlier pointer may belong to a
    // scene that is gone.
    screen = s.engine().scene()->findBehaviour<game::screens::GameScene>();
    for (int i = 0; i < 30 && !screen->ended(); ++i) {
        s.tap("useHintButton");
        s.frames(2);
    }
    // This time no finger is down while the card comes up, so the tap after it both begins and
    // ends on the card.
    s.runFor(1.2);
    ASSERT_TRUE(s.has("adInterstitial"));
    s.tapAt({next.x + next.width / 2, next.y + next.height / 2});
    EXPECT_EQ(PlixData::Manager::Instance().fileName, "5x5_1.json") << "the card takes it";
}

}  // namespace
