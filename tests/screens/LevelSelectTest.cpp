// The level selection screen, driven through the real game.

#include <gtest/gtest.h>

#include "engine/core/Screen.h"
#include "engine/ui/ScrollView.h"
#include "game/data/Manager.h"
#include "game/screens/GLevelSelect.h"
#include "tests/screens/ScreenOptions.h"

using PlixData::Manager;
using support_test::GameHarness;
using screens_test::screens;

namespace {

// The stored level list of 5x5 with levels 1..unlocked open.
std::string fiveByFiveLevels(int unlocked) {
    // The list is complete, 150 levels, whatever `unlocked` says; 0 locks them all. It has the
    // shape the store keeps under 5x5_levels.
    std::string json = "{\"levels\":[";
    for (int k = 1; k <= 150; ++k) {
        if (k > 1) json += ",";
        json += "{\"fileName\":\"5x5_" + std::to_string(k) + ".json\",\"unlocked\":" + (k <= unlocked ? "true" : "false") +
                ",\"level\":" + std::to_string(k) + "}";
    }
    return json + "]}";
}

// Starts from the main menu and waits out the short delay before the scene changes.
void openSelection(GameHarness& s) {
    s.tap("PlayButton");
    s.runFor(0.3);
    ASSERT_EQ(s.sceneName(), "GLevelSelect");
}

game::screens::GLevelSelect& screen(GameHarness& s) { return *s.object("GLevelSelect").get<game::screens::GLevelSelect>(); }

engine::ScrollView& grid(GameHarness& s) { return *s.object("PageScrollView").get<engine::ScrollView>(); }

// The rows of the types page, in order, whatever page is showing.
std::vector<engine::SceneObject*> rows(GameHarness& s) {
    // Goes through the scene's object list by name, which also finds the rows while the grid hides
    // their page. Without such an object the result is empty.
    for (engine::SceneObject* o : s.engine().scene()->objects()) {
        if (o->name() == "TypesContent") return o->children();
    }
    return {};
}

std::string childText(engine::SceneObject& o, const char* child) {
    return o.findChild(child)->get<engine::Label>()->text();
}

// As when a puzzle of `type` (index into the catalogue) and level k goes back.
void returnFromPuzzle(GameHarness& s, size_t type, int k) {
    // The size is set before the level, because levelAt(k) counts within the current size.
    // loadSceneNow then switches without the menu's delay, and the screen finds a current level to
    // come back to.
    Manager& m = Manager::Instance();
    m.setCurrentLevelType(m.levelTypes.levelTypes[type]);
    m.currentLevel = m.levelAt(k);
    s.engine().loadSceneNow("GLevelSelect");
}

}  // namespace

TEST(LevelSelect, TheTypesPageHasOneRowPerSizeWithItsSolvedLevels) {
    GameHarness s(screens());
    // The count of levels solved, not the level solved last (a replay of level 3).
    s.session().store().setString(
        "LevelTypes", R"({"levelTypes":[{"rowCount":5,"columnCount":5,"title":"5x5","count":150,"solvedCount":3},)"
                      R"({"rowCount":6,"columnCount":7,"title":"6x7","count":40,"solvedCount":0}]})");
    // The pair [1,12] is a span of levels, 1 to 12, and makes 12/150 on the row; the solvedCount
    // of 3 stored above is not what is shown.
    s.session().store().setString("SolvedLevels", R"({"5x5":[[1,12]]})");
    // The catalogue is read when the game starts, so the stored text takes effect after a restart.
    s.restart();
    openSelection(s);
    EXPECT_EQ(s.text("TitleText"), "Levels");
    EXPECT_TRUE(screen(s).onLevelTypePage());
    auto r = rows(s);
    ASSERT_EQ(r.size(), 2u);
    EXPECT_EQ(childText(*r[0], "Text"), "5x5");
    EXPECT_EQ(childText(*r[0], "PercantText"), "12/150");
    EXPECT_EQ(childText(*r[1], "Text"), "6x7");
    EXPECT_EQ(childText(*r[1], "PercantText"), "0/40");
    EXPECT_FALSE(s.has("LevelsPanel"));
}

TEST(LevelSelect, AnEmptyCatalogueOrLevelListGivesAnEmptyPage) {
    {
        GameHarness s(screens());
        s.session().store().setString("LevelTypes", R"({"levelTypes":[]})");
        s.restart();
        openSelection(s);
        EXPECT_TRUE(rows(s).empty());
        EXPECT_TRUE(screen(s).onLevelTypePage());
        s.tap("BackButton");
        s.runFor(0.3);
        EXPECT_EQ(s.sceneName(), "MainMenu");
    }
    {
        GameHarness s(screens());
        // No restart this time: a size's level list is read later than the catalogue, so the
        // stored one is still picked up.
        s.session().store().setString("5x5_levels", R"({"levels":[]})");
        openSelection(s);
        s.tap(*rows(s)[0]);
        EXPECT_FALSE(screen(s).onLevelTypePage());
        EXPECT_TRUE(screen(s).cells().empty());
        s.runFor(0.1);
        EXPECT_EQ(s.sceneName(), "GLevelSelect");
    }
}

TEST(LevelSelect, AFreshGameListsElevenSizesAndTheRowsTakeTheirPlacesInTheList) {
    GameHarness s(screens());
    openSelection(s);
    auto r = rows(s);
    ASSERT_EQ(r.size(), 11u);
    for (size_t i = 0; i < r.size(); ++i) {
        int n = static_cast<int>(i) + 5;
        EXPECT_EQ(childText(*r[i], "Text"), std::to_string(n) + "x" + std::to_string(n));
        EXPECT_EQ(childText(*r[i], "PercantText"), "0/150");
        if (i > 0) {
            // y grows downwards, so each row stands below the one before.
            EXPECT_GT(r[i]->get<engine::UiRect>()->canvasRect().y, r[i - 1]->get<engine::UiRect>()->canvasRect().y);
        }
    }
}

TEST(LevelSelect, ARowOpensTheGridOfItsLevelsLockedOrUnlockedAsStored) {
    GameHarness s(screens());
    s.session().store().setString("5x5_levels", fiveByFiveLevels(3));
    openSelection(s);
    s.tap(*rows(s)[0]);
    EXPECT_FALSE(screen(s).onLevelTypePage());
    EXPECT_EQ(s.text("TitleText"), "5x5");
    EXPECT_FALSE(s.has("LevelTypePanel"));
    ASSERT_EQ(screen(s).cells().size(), 150u);
    EXPECT_EQ(childText(s.object("Cell_0"), "CellText"), "1");
    EXPECT_EQ(childText(s.object("Cell_149"), "CellText"), "150");
    for (int i = 0; i < 150; ++i) {
        // Cell i holds level i + 1. With levels 1 to 3 open, cells 0 to 2 have no lock icon and
        // the rest have one.
        bool locked = s.object("Cell_" + std::to_string(i)).findChild("LockIcon") != nullptr;
        EXPECT_EQ(locked, i >= 3) << "cell " << i;
    }
    // Three to a row.
    auto at = [&](int i) { return s.object("Cell_" + std::to_string(i)).get<engine::UiRect>()->canvasRect(); };
    EXPECT_EQ(at(0).y, at(2).y);
    EXPECT_LT(at(0).x, at(1).x);
    EXPECT_GT(at(3).y, at(0).y);
    EXPECT_EQ(at(3).x, at(0).x);
    // The current size points into the catalogue itself, not to a copy.
    EXPECT_EQ(Manager::Instance().currentLevelType, &Manager::Instance().levelTypes.levelTypes[0]);
}

TEST(LevelSelect, ALockedCellDoesNothing) {
    GameHarness s(screens());
    openSelection(s);
    s.tap(*rows(s)[0]);
    // In a fresh game level 1 alone is open, so cell 1 is locked. Half a second is more than an
    // open cell takes to change the scene.
    s.tap("Cell_1");
    s.runFor(0.5);
    EXPECT_EQ(s.sceneName(), "GLevelSelect");
    EXPECT_EQ(Manager::Instance().currentLevel, nullptr);
    EXPECT_FALSE(s.has("MessagePanel"));
}

TEST(LevelSelect, AnUnlockedCellReadsTheLevelAndOpensThePuzzleAfterTheShortWait) {
    GameHarness s(screens());
    openSelection(s);
    s.tap(*rows(s)[0]);
    s.tap("Cell_0");
    // The level is read at the tap, before the scene changes. The change itself falls between 0.15
    // and 0.21 seconds later, which leaves the grid on the screen for a moment.
    Manager& m = Manager::Instance();
    ASSERT_NE(m.currentLevel, nullptr);
    EXPECT_EQ(m.currentLevel->level, 1);
    EXPECT_EQ(m.fileName, "5x5_1.json");
    ASSERT_NE(m.game, nullptr);
    s.runFor(0.15);
    EXPECT_EQ(s.sceneName(), "GLevelSelect");
    s.runFor(0.06);
    EXPECT_EQ(s.sceneName(), "SampleScene");
}

TEST(LevelSelect, ALevelWhoseFileIsMissingOrBrokenKeepsThePlayerHereWithAShortNote) {
    struct Case {
        const char* name;
        const char* fileText;  // nullptr: no file at all
        int cell;
    };
    for (const Case& c : {Case{"broken", "{\"column\": 5, \"row\":", 1}, Case{"missing", nullptr, 2}}) {
        SCOPED_TRACE(c.name);
        GameHarness s(screens());
        // Cell indices start at 0 and level numbers at 1: cell 1 stands for 5x5_2.json, cell 2 for
        // 5x5_3.json. Both are unlocked below, so the tap gets as far as the file.
        std::string file = "5x5_" + std::to_string(c.cell + 1) + ".json";
        std::filesystem::remove(s.assetsDir() / "game_data" / file);
        if (c.fileText) support_test::writeFile(s.assetsDir() / "game_data" / file, c.fileText);
        s.session().store().setString("5x5_levels", fiveByFiveLevels(3));
        // Kept to show below that a failed opening does not touch the stored catalogue.
        std::string storedTypes = s.session().store().getString("LevelTypes");
        openSelection(s);
        s.tap(*rows(s)[0]);

        s.tap("Cell_" + std::to_string(c.cell));
        s.runFor(0.5);
        EXPECT_EQ(s.sceneName(), "GLevelSelect");
        EXPECT_FALSE(screen(s).onLevelTypePage());
        // Neither level nor game may stay behind half set, as the screen takes a current level as
        // the one to return to.
        EXPECT_EQ(Manager::Instance().currentLevel, nullptr);
        EXPECT_EQ(Manager::Instance().game, nullptr);
        EXPECT_TRUE(s.has("MessagePanel"));
        EXPECT_EQ(s.text("MessageText"), "This level could not be opened");
        bool logged = false;
        for (const auto& line : s.engine().log().all()) logged = logged || line.starts_with("Level " + file + " does not open");
        EXPECT_TRUE(logged);
        EXPECT_EQ(s.session().store().getString("LevelTypes"), storedTypes);
        // No progress record is begun for a file that did not open.
        EXPECT_EQ(s.session().store().getString(file), "");

        s.runFor(game::screens::GLevelSelect::kMessageSeconds);
        EXPECT_FALSE(s.has("MessagePanel"));
        // The good level next to it still opens.
        s.tap("Cell_0");
        s.runFor(0.3);
        EXPECT_EQ(s.sceneName(), "SampleScene");
    }
}

TEST(LevelSelect, TheNoteAboutALevelThatDoesNotOpenSpeaksThePlayersLanguage) {
    struct Case {
        const char* language;
        const char* note;
    };
    // Czech has no text of its own here and gets the English note.
    for (const Case& c : {Case{"German", "Dieses Level konnte nicht geöffnet werden"},
                          Case{"Arabic", "تعذّر فتح هذا المستوى"}, Case{"Czech", "This level could not be opened"}}) {
        SCOPED_TRACE(c.language);
        GameHarness s(screens(c.language));
        std::filesystem::remove(s.assetsDir() / "game_data" / "5x5_2.json");
        s.session().store().setString("5x5_levels", fiveByFiveLevels(2));
        openSelection(s);
        s.tap(*rows(s)[0]);
        s.tap("Cell_1");
        EXPECT_EQ(s.text("MessageText"), c.note);
    }
}

TEST(LevelSelect, ComingBackFromAPuzzleOpensItsSizeScrolledToTheLevelsRow) {
    struct Case {
        int level;
        float position;
    };
    // In single precision, as the game computes it: one fiftieth per row of three.
    for (const Case& c : {Case{1, 1.0f}, Case{3, 1.0f}, Case{4, 0.98f}, Case{7, 0.96f}, Case{150, 1.0f - 49.0f / 50.0f}}) {
        SCOPED_TRACE(c.level);
        GameHarness s(screens());
        returnFromPuzzle(s, 0, c.level);
        EXPECT_FALSE(screen(s).onLevelTypePage());
        EXPECT_EQ(s.text("TitleText"), "5x5");
        EXPECT_FLOAT_EQ(grid(s).normalizedPosition().y, c.position);
        EXPECT_FLOAT_EQ(grid(s).normalizedPosition().x, 0);
        // The rows are built behind the grid, and back shows them.
        EXPECT_EQ(rows(s).size(), 11u);
        s.tap("BackButton");
        EXPECT_TRUE(screen(s).onLevelTypePage());
        EXPECT_EQ(s.text("TitleText"), "Levels");
        EXPECT_TRUE(s.has("LevelTypePanel"));
    }
}

TEST(LevelSelect, ASizeOpensAtItsOwnLevelToGoOnWith) {
    // Levels `firstOpen` to `lastOpen` open; `current` the file of the level being played.
    struct Case {
        const char* what;
        int firstOpen;
        int lastOpen;
        const char* current;
        int lastPlayed;
        // Level whose row the page scrolls to, 0 when none is open.
        int at;
        // Level that gets the ring, 0 for none.
        int ringed;
    };
    // The choice falls through three steps: the current level if its file belongs to this size,
    // then the level played last if it is open, then the first open level. Level 24 wins even when
    // 1 to 3 alone are open, while a last level 9 with 1 and 2 open is passed over for 1. The
    // first open level is somewhere to scroll to and gets no ring.
    const Case cases[] = {
        {"the current level of this size", 1, 30, "5x5_24.json", 7, 24, 24},
        {"the current level, however its lock is stored", 1, 3, "5x5_24.json", 7, 24, 24},
        {"another size's current level: the level played last here", 1, 30, "6x6_24.json", 7, 7, 7},
        {"nothing played here: the first open level", 1, 30, "6x6_24.json", 0, 1, 0},
        {"a fresh size", 1, 1, "", 0, 1, 0},
        {"the level played last is locked (a damaged list)", 1, 2, "", 9, 1, 0},
        {"level 1 locked (a damaged list): the first open one", 5, 8, "", 0, 5, 0},
        {"no level open at all", 0, -1, "", 5, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        PlixData::PlixLevels levels;
        for (int k = 1; k <= 150; ++k) {
            // With firstOpen 0 and lastOpen -1 the condition holds for no k, and the whole list is
            // locked.
            levels.levels.push_back({"5x5_" + std::to_string(k) + ".json", k >= c.firstOpen && k <= c.lastOpen, k});
        }
        EXPECT_EQ(game::screens::GLevelSelect::levelToOpenAt(levels, c.current, c.lastPlayed), c.at);
        EXPECT_EQ(game::screens::GLevelSelect::levelToRing(levels, c.current, c.lastPlayed), c.ringed);
    }
}

TEST(LevelSelect, AnotherSizeOpensAtItsOwnRowNotAtTheCurrentLevelsNumber) {
    {
        // Level 24 of 5x5 is current; 6x6, never played, opens at its one open level.
        GameHarness s(screens());
        returnFromPuzzle(s, 0, 24);
        // Level 24 is in row (24 - 1) / 3 = 7, so the position is 1 - 7/50 = 0.86.
        EXPECT_FLOAT_EQ(grid(s).normalizedPosition().y, 1 + 7 / -50.0f);
        s.tap("BackButton");
        s.tap(*rows(s)[1]);
        EXPECT_EQ(s.text("TitleText"), "6x6");
        EXPECT_FLOAT_EQ(grid(s).normalizedPosition().y, 1.0f);
        // A short run lets the layout settle before the rectangles are read.
        s.runFor(0.02);
        engine::Rect view = s.object("Viewport").get<engine::UiRect>()->canvasRect();
        engine::Rect first = s.object("Cell_0").get<engine::UiRect>()->canvasRect();
        EXPECT_GE(first.y, view.y);
        EXPECT_LE(first.y + first.height, view.y + view.height);
    }
    {
        // After a restart nothing is current: each size opens at, and rings, its level played last.
        GameHarness s(screens());
        s.session().store().setString("5x5_levels", fiveByFiveLevels(150));
        // LastPlayedLevels maps a size's title to a level number. Level 150 has to be open as
        // well, or the page would fall back to the first open level.
        s.session().store().setString("LastPlayedLevels", R"({"5x5":150})");
        s.restart();
        openSelection(s);
        s.tap(*rows(s)[0]);
        EXPECT_EQ(Manager::Instance().currentLevel, nullptr);
        EXPECT_FLOAT_EQ(grid(s).normalizedPosition().y, 1 - 49 / 50.0f);
        EXPECT_TRUE(s.object("Cell_149").findChild(game::screens::GLevelSelect::kCurrentMarkName)->activeSelf());
    }
}

TEST(LevelSelect, SolvedLevelsCarryACheckAndTheCurrentLevelARingOnItsOwnSizeOnly) {
    GameHarness s(screens());
    s.session().store().setString("5x5_levels", fiveByFiveLevels(4));
    // No SolvedLevels are stored, yet the restarted game takes the levels before the last open one
    // as solved: with 1 to 4 open, cells 0 to 2 get the check and cell 3 does not.
    s.restart();
    returnFromPuzzle(s, 0, 3);
    // False both for a mark that is missing and for one that is present but inactive.
    auto mark = [&](int cell, const char* name) {
        engine::SceneObject* m = s.object("Cell_" + std::to_string(cell)).findChild(name);
        return m && m->activeSelf();
    };
    for (int i = 0; i < 6; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(mark(i, game::screens::GLevelSelect::kSolvedMarkName), i < 3);
        EXPECT_EQ(mark(i, game::screens::GLevelSelect::kCurrentMarkName), i == 2);
    }
    // Locked cells have neither mark.
    EXPECT_EQ(s.object("Cell_5").findChild(game::screens::GLevelSelect::kSolvedMarkName), nullptr);
    // On another size's page the level played last is not current.
    s.tap("BackButton");
    s.tap(*rows(s)[1]);
    EXPECT_EQ(s.text("TitleText"), "6x6");
    EXPECT_FALSE(mark(0, game::screens::GLevelSelect::kCurrentMarkName));
    EXPECT_FALSE(mark(0, game::screens::GLevelSelect::kSolvedMarkName));
}

TEST(LevelSelect, InArabicTheScreenIsMirroredBackAtTheRightAndRowsRunRightToLeft) {
    for (const char* language : {"English", "Arabic"}) {
        SCOPED_TRACE(language);
        const bool rtl = std::string(language) == "Arabic";
        GameHarness s(screens(language));
        returnFromPuzzle(s, 0, 1);
        s.runFor(0.02);
        auto at = [&](const std::string& name) { return s.object(name).get<engine::UiRect>()->canvasRect(); };
        const float middle = engine::Screen::kReferenceWidth / 2;
        engine::Rect back = at("BackButton");
        // Comparing the condition with rtl covers both languages in one line: it must hold in
        // Arabic and must fail in English.
        EXPECT_EQ(back.x + back.width / 2 > middle, rtl);
        EXPECT_EQ(s.object("BackButton").findChild("Icon")->get<engine::Image>()->picture,
                  rtl ? "icon_back_mirrored" : "icon_back");
        // Level 1 at the start of the first row: the right in Arabic.
        EXPECT_EQ(at("Cell_0").x > at("Cell_1").x, rtl);
        EXPECT_EQ(at("Cell_1").x > at("Cell_2").x, rtl);
        EXPECT_EQ(at("Cell_3").x, at("Cell_0").x);
        // The grid keeps its margins: mirrored cells land on the English places.
        EXPECT_FLOAT_EQ(at("Cell_0").x + at("Cell_2").x + at("Cell_2").width,
                        engine::Screen::kReferenceWidth);
        // The check sits in the cell's corner at the end of the row's reading.
        engine::Rect cell = at("Cell_0");
        // Level 1 is not solved in this fresh game, but an open cell holds its check mark anyway,
        // so the place can be measured.
        engine::Rect badge = s.object("Cell_0").findChild(game::screens::GLevelSelect::kSolvedMarkName)->get<engine::UiRect>()->canvasRect();
        EXPECT_EQ(badge.x + badge.width / 2 < cell.x + cell.width / 2, rtl);
        // The sizes page: the size stands at the reading start of its row.
        s.tap("BackButton");
        engine::SceneObject& row = *rows(s)[0];
        auto* sizeText = row.findChild("Text");
        engine::Rect rowRect = row.get<engine::UiRect>()->canvasRect();
        engine::Rect sizeRect = sizeText->get<engine::UiRect>()->canvasRect();
        EXPECT_EQ(sizeRect.x + sizeRect.width / 2 > rowRect.x + rowRect.width / 2, rtl);
        EXPECT_EQ(sizeText->get<engine::Label>()->align, rtl ? engine::TextAlign::Right : engine::TextAlign::Left);
    }
}

TEST(LevelSelect, TheCurrentLevelsRowStaysInsideTheViewWhenScrolledTo) {
    // The first row, two in between (13 and 32, counted from 0) and the last, where scrolling
    // reaches its ends.
    for (int level : {1, 40, 99, 150}) {
        SCOPED_TRACE(level);
        GameHarness s(screens());
        returnFromPuzzle(s, 0, level);
        s.runFor(0.02);
        engine::Rect view = s.object("Viewport").get<engine::UiRect>()->canvasRect();
        engine::Rect cell = s.object("Cell_" + std::to_string(level - 1)).get<engine::UiRect>()->canvasRect();
        EXPECT_GE(cell.y, view.y);
        EXPECT_LE(cell.y + cell.height, view.y + view.height);
    }
}

TEST(LevelSelect, BackFromTheLevelsPageKeepsTheCurrentSizeAndAnotherSizeRebuildsTheGrid) {
    GameHarness s(screens());
    openSelection(s);
    s.tap(*rows(s)[0]);
    s.tap("BackButton");
    // Back drops the cells rather than hiding them, so the next size starts with an empty grid.
    EXPECT_TRUE(screen(s).cells().empty());
    EXPECT_EQ(Manager::Instance().currentLevelType, &Manager::Instance().levelTypes.levelTypes[0]);
    EXPECT_FALSE(s.has("Cell_0"));
    EXPECT_EQ(s.sceneName(), "GLevelSelect");

    s.tap(*rows(s)[1]);
    EXPECT_EQ(s.text("TitleText"), "6x6");
    s.runFor(0.02);
    engine::SceneObject& content = s.object("PageContent");
    // Exactly 150: cells left over from 5x5 would push the count above that.
    EXPECT_EQ(content.children().size(), 150u);
    for (auto* cell : content.children()) EXPECT_FALSE(cell->destroyed());
    EXPECT_EQ(Manager::Instance().levels->levels[0].fileName, "6x6_1.json");
}

TEST(LevelSelect, BackOnTheTypesPageClearsTheCurrentLevelAndReturnsToTheMenu) {
    GameHarness s(screens());
    // Index 2 is 7x7. The first back leaves the grid for the sizes, the second leaves the screen.
    returnFromPuzzle(s, 2, 7);
    s.tap("BackButton");
    s.tap("BackButton");
    // Cleared at the tap, while the scene itself follows between 0.15 and 0.21 seconds later. Left
    // set, they would make the next play open on a grid.
    EXPECT_EQ(Manager::Instance().currentLevelType, nullptr);
    EXPECT_EQ(Manager::Instance().currentLevel, nullptr);
    s.runFor(0.15);
    EXPECT_EQ(s.sceneName(), "GLevelSelect");
    s.runFor(0.06);
    EXPECT_EQ(s.sceneName(), "MainMenu");
    // The next play opens on the types page.
    openSelection(s);
    EXPECT_TRUE(screen(s).onLevelTypePage());
}

TEST(LevelSelect, TheBackKeyHeldOnAndroidStepsBackThenLeavesAtOnceAndTheMenuThenQuits) {
    GameHarness s(screens("English", "Android"));
    returnFromPuzzle(s, 0, 5);
    // The key goes down and is not released, so it acts again in each of the three frames: the
    // first goes from the grid to the sizes, the second to the menu, without the delay that the
    // back button has, and the third makes the menu quit. Frames are run one at a time to see each
    // step.
    s.platform().key("Escape", true);
    s.platform().runFrames(1, 0.02f);
    EXPECT_EQ(s.sceneName(), "GLevelSelect");
    EXPECT_TRUE(screen(s).onLevelTypePage());
    s.platform().runFrames(1, 0.02f);
    EXPECT_EQ(s.sceneName(), "MainMenu");
    EXPECT_EQ(Manager::Instance().currentLevelType, nullptr);
    EXPECT_FALSE(s.engine().quitRequested());
    s.platform().runFrames(1, 0.02f);
    EXPECT_TRUE(s.engine().quitRequested());
}

TEST(LevelSelect, TheBackKeyDoesNothingOffAndroid) {
    GameHarness s(screens());
    returnFromPuzzle(s, 0, 5);
    // Held for 0.2 seconds, where on Android one frame is enough to leave the grid.
    s.platform().key("Escape", true);
    s.runFor(0.2);
    EXPECT_EQ(s.sceneName(), "GLevelSelect");
    EXPECT_FALSE(screen(s).onLevelTypePage());
}

TEST(LevelSelect, DraggingTheGridScrollsItAndOpensNoLevel) {
    GameHarness s(screens());
    openSelection(s);
    s.tap(*rows(s)[0]);
    ASSERT_FLOAT_EQ(grid(s).normalizedPosition().y, 1);
    // The drag starts on cell 0, an open level, so a press taken for a tap would open it. The half
    // second that follows is longer than the wait before a puzzle opens.
    s.drag("Cell_0", -400, 8);
    s.runFor(0.5);
    EXPECT_LT(grid(s).normalizedPosition().y, 1);
    EXPECT_EQ(Manager::Instance().currentLevel, nullptr);
    EXPECT_EQ(s.sceneName(), "GLevelSelect");
}
