// The game in its real window under a virtual display, driven like a player:
// menu, level selection, a puzzle solved by dragging, the end panel, the
// unlocked next level, records kept across runs, and screenshots of every
// screen in three languages.

#include <gtest/gtest.h>

#include <SDL.h>
#include <SDL_image.h>

#include <cmath>
#include <cstdlib>
#include <set>

#include "tests/support/DropPoint.h"
#include "tests/support/TestSupport.h"
#include "tests/support/WindowSession.h"

using nlohmann::json;
using support_test::WindowSession;

namespace {

// Runs the built game in a window session, sends it taps and drags, and judges it by its reported
// state, its stored preferences and its screenshots. One test plays a level through and starts the
// game again on the same data folder; another compares screenshots as pixel arrays, within a
// language and between languages. Taps and drags are followed by a number of frames before the
// next state or screenshot is taken, so that the game has run on. The last test needs no virtual
// display and therefore stands outside the fixture.
class WindowEndToEnd : public ::testing::Test {
protected:
    void SetUp() override {
        if (support_test::findXvfb().empty()) GTEST_SKIP() << "Xvfb is not installed";
        if (!std::filesystem::exists(support_test::plixProgram())) GTEST_SKIP() << "the game is not built";
    }
    support_test::TempDir dir_;
};

// Pixels lie row by row without padding, each as 0xRRGGBB; a picture that could not be loaded has
// size 0 x 0 and no pixels.
struct Picture {
    int width = 0;
    int height = 0;
    std::vector<uint32_t> rgb;
};

Picture load(const std::filesystem::path& file) {
    Picture p;
    SDL_Surface* raw = IMG_Load(file.string().c_str());
    if (!raw) return p;
    SDL_Surface* s = SDL_ConvertSurfaceFormat(raw, SDL_PIXELFORMAT_RGB888, 0);
    SDL_FreeSurface(raw);
    p.width = s->w;
    p.height = s->h;
    for (int y = 0; y < s->h; ++y) {
        // Rows are found by the pitch, in bytes, because a surface may pad its rows beyond width *
        // 4.
        const auto* row = reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(s->pixels) + y * s->pitch);
        // SDL's RGB888 takes 32 bits a pixel; the mask drops the unused top byte, which would
        // otherwise count as part of the colour.
        for (int x = 0; x < s->w; ++x) p.rgb.push_back(row[x] & 0xFFFFFF);
    }
    SDL_FreeSurface(s);
    return p;
}

size_t distinctColours(const Picture& p) {
    std::set<uint32_t> seen(p.rgb.begin(), p.rgb.end());
    return seen.size();
}

// The share of pixels that differ clearly between two pictures of one size.
double differingShare(const Picture& a, const Picture& b) {
    // Pictures that cannot be compared count as wholly different. A missing picture would thus
    // pass a check for "more than" some share, so callers must check the sizes first.
    if (a.rgb.size() != b.rgb.size() || a.rgb.empty()) return 1;
    size_t differ = 0;
    for (size_t i = 0; i < a.rgb.size(); ++i) {
        int d = 0;
        for (int shift : {0, 8, 16}) d += std::abs(int((a.rgb[i] >> shift) & 0xFF) - int((b.rgb[i] >> shift) & 0xFF));
        // The three channel differences are summed: 10 + 10 + 4 = 24 still counts as alike, 25
        // does not.
        differ += d > 24;
    }
    return static_cast<double>(differ) / static_cast<double>(a.rgb.size());
}

// Drags every piece still in the tray onto its solved place.
void solve(WindowSession& game) {
    // The state is read once, so every drag starts from the handle its piece had before the first
    // drop.
    json s = game.state();
    for (const json& piece : s["pieces"]) {
        if (piece["currentStartIndex"].get<int>() != -1) continue;
        // The helper builds a command; the game's reply to it gives the x and y at which to let
        // go.
        json to = game.send(support_test::solvedDropPoint(s, piece));
        game.drag(piece["handle"][0].get<double>(), piece["handle"][1].get<double>(), to["x"].get<double>(),
                  to["y"].get<double>());
    }
    game.frames(30);
}

}  // namespace

// Two sessions share one data folder, each in its own block, so that the first is finished and
// destroyed before the second opens the same store. What the second one sees can then only have
// come from disk.
TEST_F(WindowEndToEnd, APlayerGoesFromTheMenuToAPuzzleSolvesItAndTheProgressIsKept) {
    {
        WindowSession game(dir_.path() / "data", "English");
        json s = game.state();
        ASSERT_EQ(s["scene"], "MainMenu");
        EXPECT_EQ(s["labels"]["PlayText"], "Play");

        game.tapButton("PlayButton");
        game.frames(20);
        ASSERT_EQ(game.state()["scene"], "GLevelSelect");

        game.tapButton("LevelTypeRow");  // the first row: 5x5
        game.frames(5);
        game.tapButton("Button");  // the first cell: level 1
        game.frames(20);
        s = game.state();
        ASSERT_EQ(s["scene"], "SampleScene");
        ASSERT_EQ(s["fileName"], "5x5_1.json");
        EXPECT_EQ(s["labels"]["titleText"], "Level 1");
        EXPECT_FALSE(s["endPanelShown"].get<bool>());

        solve(game);
        s = game.state();
        EXPECT_TRUE(s["tableEnded"].get<bool>());
        EXPECT_TRUE(s["endPanelShown"].get<bool>());
        EXPECT_EQ(s["labels"]["nextLevelText"], "Level Completed");
        // A state call forgets the sounds reported so far. The last one before this was at the
        // start of solve(), ahead of the drags, so another call in between would lose this sound.
        EXPECT_NE(std::find(s["sounds"].begin(), s["sounds"].end(), "levelEndSound"), s["sounds"].end());

        // Stored at once: the size's solved count and the unlocked next level.
        json types = json::parse(game.send({{"cmd", "pref"}, {"key", "LevelTypes"}})["text"].get<std::string>());
        EXPECT_EQ(types["levelTypes"][0]["solvedCount"], 1);
        // The preference is JSON text inside a JSON reply, hence the second parse. Indices count
        // from 0, so entry 1 is level 2.
        json levels = json::parse(game.send({{"cmd", "pref"}, {"key", "5x5_levels"}})["text"].get<std::string>());
        EXPECT_TRUE(levels["levels"][1]["unlocked"].get<bool>());

        game.frames(60);  // the wave, then the panel comes in
        game.tapButton("nextLevelButton");
        game.frames(20);
        s = game.state();
        EXPECT_EQ(s["scene"], "SampleScene");
        EXPECT_EQ(s["fileName"], "5x5_2.json");
        EXPECT_EQ(s["labels"]["titleText"], "Level 2");
        EXPECT_EQ(game.finish(), 0);
    }
    {
        // The next run still has the solved level and the unlocked one.
        WindowSession game(dir_.path() / "data", "English");
        json types = json::parse(game.send({{"cmd", "pref"}, {"key", "LevelTypes"}})["text"].get<std::string>());
        EXPECT_EQ(types["levelTypes"][0]["solvedCount"], 1);
        json levels = json::parse(game.send({{"cmd", "pref"}, {"key", "5x5_levels"}})["text"].get<std::string>());
        EXPECT_TRUE(levels["levels"][1]["unlocked"].get<bool>());
        // Solving level 1 opens level 2 alone; level 3 stays locked.
        EXPECT_FALSE(levels["levels"][2]["unlocked"].get<bool>());
        game.tapButton("PlayButton");
        game.frames(20);
        EXPECT_EQ(game.state()["scene"], "GLevelSelect");
        EXPECT_EQ(game.finish(), 0);
    }
}

TEST_F(WindowEndToEnd, EveryScreenIsDrawnInEnglishArabicAndJapanese) {
    const std::string languages[] = {"English", "Arabic", "Japanese"};
    const std::string screens[] = {"menu", "sizes", "levels", "puzzle"};
    std::map<std::string, Picture> shots;
    for (const std::string& lang : languages) {
        // Each language has its own data folder, so nothing stored by the run before can change
        // its screens.
        WindowSession game(dir_.path() / ("data-" + lang), lang);
        auto shoot = [&](const std::string& screen) {
            std::filesystem::path file = dir_.path() / (lang + "-" + screen + ".png");
            game.screenshot(file);
            shots[lang + "-" + screen] = load(file);
        };
        game.frames(5);
        shoot("menu");
        game.tapButton("PlayButton");
        game.frames(20);
        shoot("sizes");
        game.tapButton("LevelTypeRow");
        game.frames(5);
        shoot("levels");
        game.tapButton("Button");
        game.frames(20);
        ASSERT_EQ(game.state()["scene"], "SampleScene") << lang;
        shoot("puzzle");
        EXPECT_EQ(game.finish(), 0);
    }
    for (auto& [name, p] : shots) {
        // This must come before the comparisons: equal sizes make sure that they look at pixels
        // and do not just get the 1 returned for unlike sizes.
        ASSERT_EQ(p.width, 1080) << name;
        ASSERT_EQ(p.height, 1920) << name;
        // A window filled with a single colour would give 1 here.
        EXPECT_GT(distinctColours(p), 50u) << name << " looks blank";
    }
    for (const std::string& lang : languages) {
        for (size_t i = 0; i < 4; ++i) {
            for (size_t j = i + 1; j < 4; ++j) {
                // Six pairs of screens for each language. Of the 1080 * 1920 = 2,073,600 pixels,
                // more than 62,208 must differ.
                EXPECT_GT(differingShare(shots[lang + "-" + screens[i]], shots[lang + "-" + screens[j]]), 0.03)
                    << lang << ": " << screens[i] << " and " << screens[j] << " look alike";
            }
        }
    }
    // The texts differ between languages; the pictures do too, a little.
    for (const char* screen : {"menu", "sizes", "puzzle"}) {
        // The bar is far lower than between screens, about 2,074 pixels, since the layout is
        // shared and a few words may be all that changes.
        EXPECT_GT(differingShare(shots["English-" + std::string(screen)], shots["Arabic-" + std::string(screen)]), 0.001)
            << screen;
        EXPECT_GT(differingShare(shots["English-" + std::string(screen)], shots["Japanese-" + std::string(screen)]), 0.001)
            << screen;
        EXPECT_GT(differingShare(shots["Arabic-" + std::string(screen)], shots["Japanese-" + std::string(screen)]), 0.001)
            << screen;
    }
}

TEST(WindowWithoutDisplay, TheGameSaysHowToRunWithoutOneAndFails) {
    if (!std::filesystem::exists(support_test::plixProgram())) GTEST_SKIP() << "the game is not built";
    support_test::TempDir dir;
    // Both display variables are removed and SDL is held to its x11 driver, so it cannot fall back
    // to another one that would start without a display.
    std::string cmd = "env -u DISPLAY -u WAYLAND_DISPLAY SDL_VIDEODRIVER=x11 SDL_AUDIODRIVER=dummy ASAN_OPTIONS=detect_leaks=0 " +
                      support_test::plixProgram().string() + " --data-dir " + (dir.path() / "data").string() +
                      " --assets " + support_test::assetsDir().string() + " --frames 1 2> " +
                      (dir.path() / "err.txt").string();
    int status = std::system(cmd.c_str());
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_NE(WEXITSTATUS(status), 0);
    std::string err = support_test::readFile(dir.path() / "err.txt");
    // Failing is not enough: the message has to name both ways out, the game's own option and the
    // wrapper that supplies a display.
    EXPECT_NE(err.find("--headless"), std::string::npos) << err;
    EXPECT_NE(err.find("xvfb-run"), std::string::npos) << err;
}
