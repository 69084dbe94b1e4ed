// The main menu, driven through the real game as a player would.

#include <gtest/gtest.h>

#include <map>
#include <set>

#include "engine/audio/Audio.h"
#include "game/data/Manager.h"
#include "game/screens/MainMenu.h"
#include "engine/render/Renderer.h"
#include "game/table/PieceCreator.h"
#include "tests/screens/ScreenOptions.h"

using PlixData::Manager;
using support_test::GameHarness;
using screens_test::screens;

namespace {

// Each check starts a whole game, taps controls by object name and reads what the player or the
// device would notice: scene, labels, pictures, volume, stored records, log lines and calls to the
// headless services. Stored values are written first and followed by a restart, because the
// running game has already started without them. The helper reads the picture of the sound
// button's Bg child, which shows whether the switch looks on or off.
std::string soundPicture(GameHarness& s) { return s.object("SoundButton").findChild("Bg")->get<engine::Image>()->picture; }

}  // namespace

TEST(MainMenu, IsTheFirstSceneAndShowsPlayAndTheHintCounterInTheDevicesLanguage) {
    struct Case {
        const char* language;
        const char* play;
        const char* hintLabel;
    };
    // The 5 is the count shown before any statistics are stored. Czech expects the same words as
    // English, while Turkish and Japanese have their own.
    for (const Case& c : {Case{"English", "Play", "5\nHint"}, Case{"Turkish", "Oyna", "5\nİpucu"},
                          Case{"Japanese", "プレイ", "5\nヒント"}, Case{"Czech", "Play", "5\nHint"}}) {
        SCOPED_TRACE(c.language);
        GameHarness s(screens(c.language));
        EXPECT_EQ(s.sceneName(), "MainMenu");
        EXPECT_EQ(s.text("PlayText"), c.play);
        EXPECT_EQ(s.text("HintCountText"), c.hintLabel);
    }
}

TEST(MainMenu, TheHintCounterShowsTheStoredCount) {
    GameHarness s(screens());
    s.session().store().setString("UserStatistics", R"({"hintCount":17})");
    // The game above started before the record existed. Restarting makes the menu read it, so the
    // label changes from the starting 5 to 17.
    s.restart();
    EXPECT_EQ(s.text("HintCountText"), "17\nHint");
}

TEST(MainMenu, PlayOpensTheLevelSelectionAfterTheShortWait) {
    GameHarness s(screens());
    s.tap("PlayButton");
    // The two runs bracket the wait: 0.15 s after the tap the menu is still there, and 0.06 s
    // later, at about 0.21 s, the level selection has replaced it.
    s.runFor(0.15);
    EXPECT_EQ(s.sceneName(), "MainMenu");
    s.runFor(0.06);
    EXPECT_EQ(s.sceneName(), "GLevelSelect");
}

TEST(MainMenu, TheSoundSwitchStoresTheSettingSetsTheVolumeAndShowsTheState) {
    GameHarness s(screens());
    auto& audio = s.engine().audio();
    EXPECT_FLOAT_EQ(audio.globalVolume(), 1);
    EXPECT_EQ(soundPicture(s), "icon_sound_on");

    s.tap("SoundButton");
    // The setting in memory and the stored text are checked separately, since only the stored text
    // can carry the choice into the next start.
    EXPECT_EQ(Manager::Instance().userSettings.sound, 0);
    EXPECT_EQ(s.session().store().getString("UserSettings"), R"({"sound":0})");
    EXPECT_FLOAT_EQ(audio.globalVolume(), 0);
    EXPECT_EQ(soundPicture(s), "icon_sound_off");

    s.tap("SoundButton");
    EXPECT_EQ(s.session().store().getString("UserSettings"), R"({"sound":1})");
    EXPECT_FLOAT_EQ(audio.globalVolume(), 1);
    EXPECT_EQ(soundPicture(s), "icon_sound_on");
}

TEST(MainMenu, AStoredSoundValueOtherThanOneStartsMutedAndOnePressTurnsSoundOn) {
    // Only 1 means sound on. A stored 7 or -1 starts muted just like 0, and the first press then
    // writes 1, so an odd value never survives the press.
    for (int stored : {0, 7, -1}) {
        SCOPED_TRACE(stored);
        GameHarness s(screens());
        s.session().store().setString("UserSettings", "{\"sound\":" + std::to_string(stored) + "}");
        s.restart();
        EXPECT_FLOAT_EQ(s.engine().audio().globalVolume(), 0);
        EXPECT_EQ(soundPicture(s), "icon_sound_off");
        s.tap("SoundButton");
        EXPECT_EQ(s.session().store().getString("UserSettings"), R"({"sound":1})");
        EXPECT_FLOAT_EQ(s.engine().audio().globalVolume(), 1);
    }
}

TEST(MainMenu, TheShapesSwitchKeepsItsOwnRecordAndPutsASymbolOnEverySquareOfThePieces) {
    GameHarness s(screens());
    EXPECT_EQ(s.text("ShapesText"), "Shapes on pieces");
    // The knob is looked up afresh at each call. The restart below rebuilds the scene objects, so
    // a pointer kept from before it would dangle.
    auto on = [&] { return s.object("ShapesButton").findChild("KnobOn")->activeSelf(); };
    EXPECT_FALSE(on()) << "off until the player asks";
    EXPECT_FALSE(s.session().store().contains("PieceMarks"));
    s.tap("ShapesButton");
    EXPECT_TRUE(on());
    EXPECT_EQ(s.session().store().getString("PieceMarks"), R"({"shapes":1})");
    // Only the shapes switch was pressed, so the sound record must still say 1; the two switches
    // write under different keys.
    EXPECT_EQ(s.session().store().getString("UserSettings"), R"({"sound":1})") << "the sound switch is its own";
    s.restart();
    EXPECT_TRUE(on()) << "kept over a restart";

    // On the puzzle: every square of a piece carries its colour's symbol,
    // the same on all of a piece's squares, another on another colour's.
    ASSERT_TRUE(s.openLevel("5x5_1.json"));
    auto* creator = s.engine().scene()->findBehaviour<game::table::PieceCreator>();
    ASSERT_NE(creator, nullptr);
    std::map<int, const engine::VectorShape*> byColour;
    for (const game::table::PieceGameObject* p : creator->movablePieces()) {
        for (engine::SceneObject* unit : p->pieceUnits) {
            const engine::Look* look = unit->get<engine::Renderer>()->sharedMaterial().look;
            ASSERT_NE(look->mark, nullptr) << unit->name();
            // Packs the colour into one number to serve as map key: red 1, green 2, blue 3 gives
            // 65536 + 512 + 3 = 66051. Components from 0 to 255 cannot collide.
            const int colour = p->piece.color.r * 65536 + p->piece.color.g * 256 + p->piece.color.b;
            // The first square of a colour records its symbol. For later squares emplace leaves
            // that entry alone, so the comparison below is against the first one, across pieces of
            // the same colour too.
            auto [it, fresh] = byColour.emplace(colour, look->mark);
            EXPECT_EQ(it->second, look->mark) << unit->name();
        }
    }
    // The set drops repeated symbols. Three colours sharing two symbols would leave 2 entries
    // against 3 in the map, and the sizes would differ.
    std::set<const engine::VectorShape*> shapes;
    for (const auto& [colour, mark] : byColour) shapes.insert(mark);
    EXPECT_EQ(shapes.size(), byColour.size()) << "one symbol per colour";

    // Switched off again: plain pieces.
    s.engine().loadSceneNow("MainMenu");
    s.tap("ShapesButton");
    EXPECT_EQ(s.session().store().getString("PieceMarks"), R"({"shapes":0})");
    ASSERT_TRUE(s.openLevel("5x5_1.json"));
    // Loading the menu and then a level replaced the scene, so the creator has to be found again;
    // the earlier pointer belonged to the old one.
    creator = s.engine().scene()->findBehaviour<game::table::PieceCreator>();
    for (const game::table::PieceGameObject* p : creator->movablePieces()) {
        EXPECT_EQ(p->gameObject->get<engine::Renderer>()->sharedMaterial().look->mark, nullptr);
    }
}

TEST(MainMenu, AStoredShapesValueOtherThanZeroOrOneIsOneLogLineAndCountsAsOff) {
    // Three ways to be unusable: a number out of range, the right digit stored as a string, and
    // text that does not parse at all.
    for (const char* stored : {R"({"shapes":7})", R"({"shapes":"1"})", "not json"}) {
        SCOPED_TRACE(stored);
        GameHarness s(screens());
        s.session().store().setString("PieceMarks", stored);
        s.restart();
        EXPECT_FALSE(s.object("ShapesButton").findChild("KnobOn")->activeSelf());
        int lines = 0;
        // The comparison adds 1 for a line naming the record and 0 otherwise, so a warning logged
        // twice fails as surely as a missing one.
        for (const std::string& line : s.log()) lines += line.find("PieceMarks") != std::string::npos;
        EXPECT_EQ(lines, 1);
    }
}

TEST(MainMenu, TheMutedVolumeHoldsOnTheNextScreen) {
    GameHarness s(screens());
    s.tap("SoundButton");
    s.tap("PlayButton");
    // Longer than the wait after Play, which is over by about 0.21 s. The assertion on the scene
    // name matters because the volume would also be 0 on the menu.
    s.runFor(0.3);
    ASSERT_EQ(s.sceneName(), "GLevelSelect");
    EXPECT_FLOAT_EQ(s.engine().audio().globalVolume(), 0);
}

TEST(MainMenu, TheHintButtonPlaysTheButtonSound) {
    GameHarness s(screens());
    // The list of played sounds exists only on the recording output, so the general audio object
    // is cast to it; the cast yields null for any other kind.
    auto* recording = dynamic_cast<engine::RecordingAudioOutput*>(&s.engine().audio());
    ASSERT_NE(recording, nullptr);
    // Counting before the tap keeps sounds played earlier out of the result: exactly one more
    // entry may appear.
    size_t before = recording->allPlayed().size();
    s.tap("HintButton");
    ASSERT_EQ(recording->allPlayed().size(), before + 1);
    EXPECT_EQ(recording->allPlayed().back(), "button");
    EXPECT_EQ(s.sceneName(), "MainMenu");
}

TEST(MainMenu, TheBackKeyQuitsOnlyOnAndroid) {
    for (const char* platform : {"Android", "Linux"}) {
        SCOPED_TRACE(platform);
        GameHarness s(screens("English", platform));
        s.platform().key("Escape", true);
        s.runFor(0.05);
        // Wrapping the name in a string compares the characters; comparing the bare pointers would
        // not.
        EXPECT_EQ(s.engine().quitRequested(), std::string(platform) == "Android");
    }
}

TEST(MainMenu, ShareOffersTheLocalizedSentenceWithBothStoreLinksAndLogsTheResult) {
    GameHarness s(screens("German"));
    auto& sheet = s.session().headlessServices().shareSheet;
    // The outcome is set before the tap, so the sheet already has its answer when the button opens
    // it.
    sheet.nextOutcome = {engine::ShareResult::NotShared, "Mail"};
    s.tap("ShareButton");

    // Stops here if nothing was requested, because the lines below index the first request.
    ASSERT_EQ(sheet.requests.size(), 1u);
    EXPECT_EQ(sheet.requests[0].subject, "");
    // The iOS link comes first, and each link is followed by a blank, including the last.
    EXPECT_EQ(sheet.requests[0].text,
              "Sie können Plix - Zaved Ovadud Adiz kostenlos herunterladen.\n\n IOS: https://ios.example/plix "
              "\n\n Android: https://android.example/plix ");
    // The words a desktop shows when the text lands on the clipboard come from the game, in German.
    EXPECT_EQ(sheet.requests[0].copiedNote, "In die Zwischenablage kopiert");
    EXPECT_TRUE(s.logHas("Share result: NotShared, selected app: Mail"));
    EXPECT_EQ(s.sceneName(), "MainMenu");
}

TEST(MainMenu, TheShareResultLineNamesEachResult) {
    struct Case {
        engine::ShareResult result;
        const char* app;
        const char* line;
    };
    GameHarness s(screens());
    auto& sheet = s.session().headlessServices().shareSheet;
    // One game serves both cases, so the outcome is replaced before each tap. With no app chosen
    // the line still ends in the colon and a blank.
    for (const Case& c : {Case{engine::ShareResult::Shared, "Messages", "Share result: Shared, selected app: Messages"},
                          Case{engine::ShareResult::Unknown, "", "Share result: Unknown, selected app: "}}) {
        sheet.nextOutcome = {c.result, c.app};
        s.tap("ShareButton");
        EXPECT_TRUE(s.logHas(c.line)) << c.line;
    }
}

TEST(MainMenu, TheShareTextEndsInABlankEvenWithoutConfiguredLinks) {
    // Called directly, without starting a game. One blank stands before each link and one after
    // it, so an empty link leaves two in a row.
    std::string text = game::screens::MainMenu::shareText("Share me.", "", "");
    EXPECT_EQ(text, "Share me.\n\n IOS:  \n\n Android:  ");
}

TEST(MainMenu, RateRequestsTheReviewFlowAndLaunchesItOnlyWithoutAnError) {
    struct Case {
        engine::ReviewErrorCode error;
        size_t launches;
    };
    // The flow is requested once in each case, but only NoError leads to a launch. A new game per
    // case starts the counters from nothing.
    for (const Case& c : {Case{engine::ReviewErrorCode::NoError, 1}, Case{engine::ReviewErrorCode::NetworkError, 0},
                          Case{engine::ReviewErrorCode::Unavailable, 0}}) {
        GameHarness s(screens());
        auto& flow = s.session().headlessServices().reviewFlow;
        flow.requestError = c.error;
        s.tap("RateButton");
        EXPECT_EQ(flow.requestCount, 1);
        ASSERT_EQ(flow.launches.size(), c.launches);
        // The failed cases have an empty launch list, so the token is read only where a launch is
        // expected.
        if (c.launches) {
            EXPECT_EQ(flow.launches[0].token, "review-1");
        }
    }
}
