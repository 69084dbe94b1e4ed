// The screens' looks in the real window under a virtual display: the marks of
// solved and current levels, the right-to-left screens of Arabic, and the
// clipboard note in the player's language.

#include <gtest/gtest.h>

#include <SDL.h>
#include <SDL_image.h>

#include <cmath>
#include <cstdlib>
#include <map>

#include "engine/core/Log.h"
#include "engine/store/SqlitePreferenceStore.h"
#include "tests/support/DropPoint.h"
#include "tests/support/TestSupport.h"
#include "tests/support/WindowSession.h"

using nlohmann::json;
using support_test::WindowSession;

namespace {

class ScreensWindow : public ::testing::Test {
protected:
    void SetUp() override {
        if (support_test::findXvfb().empty()) GTEST_SKIP() << "Xvfb is not installed";
        if (!std::filesystem::exists(support_test::plixProgram())) GTEST_SKIP() << "the game is not built";
    }
    support_test::TempDir dir_;
};

struct ScreenPixels {
    int width = 0;
    int height = 0;
    std::vector<SDL_Color> px;
    SDL_Color at(int x, int y) const { return px[static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)]; }
};

ScreenPixels take(WindowSession& game, const std::filesystem::path& file) {
    game.screenshot(file);
    ScreenPixels shot;
    SDL_Surface* raw = IMG_Load(file.string().c_str());
    if (!raw) return shot;
    SDL_Surface* s = SDL_ConvertSurfaceFormat(raw, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(raw);
    shot.width = s->w;
    shot.height = s->h;
    for (int y = 0; y < s->h; ++y) {
        const auto* row = static_cast<const uint8_t*>(s->pixels) + y * s->pitch;
        for (int x = 0; x < s->w; ++x) shot.px.push_back({row[4 * x], row[4 * x + 1], row[4 * x + 2], 255});
    }
    SDL_FreeSurface(s);
    return shot;
}

bool near(SDL_Color c, int r, int g, int b, int tolerance = 30) {
    return std::abs(c.r - r) + std::abs(c.g - g) + std::abs(c.b - b) <= tolerance;
}

// Pixels of that colour in a box of the screen (1080 x 1920: one canvas pixel each).
int count(const ScreenPixels& s, int x, int y, int w, int h, int r, int g, int b) {
    int n = 0;
    for (int j = y; j < y + h && j < s.height; ++j) {
        for (int i = x; i < x + w && i < s.width; ++i) n += near(s.at(i, j), r, g, b);
    }
    return n;
}

// The share of pixels of the box at (ax, ay) that differ clearly from the
// box at (bx, by) of another shot, read right to left when `mirrored`.
double differing(const ScreenPixels& a, int ax, int ay, const ScreenPixels& b, int bx, int by, int w, int h, bool mirrored) {
    int differ = 0;
    for (int j = 0; j < h; ++j) {
        for (int i = 0; i < w; ++i) {
            SDL_Color p = a.at(ax + i, ay + j);
            SDL_Color q = b.at(bx + (mirrored ? w - 1 - i : i), by + j);
            differ += std::abs(p.r - q.r) + std::abs(p.g - q.g) + std::abs(p.b - q.b) > 60;
        }
    }
    return static_cast<double>(differ) / (w * h);
}

// Canvas places of the level grid, as the level selection scene lays it out.
constexpr int kCell = 280;
constexpr int kGridLeft = 80;
constexpr int kGridTop = 260 + 26;
constexpr int kPitch = 320;
int cellX(int i, bool rightToLeft) {
    int col = i % 3;
    return kGridLeft + (rightToLeft ? 2 - col : col) * kPitch;
}
int cellY(int i) { return kGridTop + (i / 3) * kPitch; }

// The colours of the marks: the check's teal badge and the current level's gold ring.
constexpr int kTeal[3] = {0, 173, 181};
constexpr int kGold[3] = {230, 159, 0};

}  // namespace

TEST_F(ScreensWindow, SolvedLevelsShowACheckAndTheCurrentLevelARingInEnglishAndArabic) {
    for (const char* language : {"English", "Arabic"}) {
        SCOPED_TRACE(language);
        const bool rtl = std::string(language) == "Arabic";
        const auto data = dir_.path() / (std::string("data-") + language);
        {
            WindowSession first(data, language);
            first.frames(2);
            ASSERT_EQ(first.finish(), 0);
        }
        {
            // Levels 1 to 3 of 5x5 solved: 2 to 4 open.
            engine::Log log;
            log.setEcho(false);
            auto store = engine::SqlitePreferenceStore::open(data / "prefs.sqlite3", log);
            ASSERT_TRUE(store);
            json levels = json::parse(store->getString("5x5_levels"));
            for (json& l : levels["levels"]) l["unlocked"] = l["level"].get<int>() <= 4;
            store->setString("5x5_levels", levels.dump());
        }
        WindowSession game(data, language);
        game.tapButton("PlayButton");
        game.frames(20);
        game.tapButton("LevelTypeRow");
        game.frames(5);
        ScreenPixels grid = take(game, dir_.path() / (std::string("grid-") + language + ".png"));
        ASSERT_EQ(grid.width, 1080);
        for (int i = 0; i < 6; ++i) {
            SCOPED_TRACE(i);
            // The badge sits in the top corner at the end of the row's reading.
            int badgeX = rtl ? cellX(i, rtl) + 16 : cellX(i, rtl) + kCell - 96;
            int teal = count(grid, badgeX, cellY(i) + 16, 80, 80, kTeal[0], kTeal[1], kTeal[2]);
            if (i < 3) {
                EXPECT_GT(teal, 1500) << "a solved level shows its check";
            } else {
                EXPECT_EQ(teal, 0);
            }
            EXPECT_EQ(count(grid, cellX(i, rtl) - 14, cellY(i), 12, kCell, kGold[0], kGold[1], kGold[2]), 0)
                << "no level is current yet";
        }

        // Back from level 2: its cell carries the ring, and no other does.
        game.send({{"cmd", "open_level"}, {"file", "5x5_2.json"}});
        game.frames(10);
        game.tapButton("backButton");
        game.frames(20);
        ScreenPixels back = take(game, dir_.path() / (std::string("back-") + language + ".png"));
        for (int i = 0; i < 4; ++i) {
            int gold = count(back, cellX(i, rtl) - 14, cellY(i) + 60, 12, kCell - 120, kGold[0], kGold[1], kGold[2]);
            if (i == 1) {
                EXPECT_GT(gold, 1000) << "the current level's ring";
            } else {
                EXPECT_EQ(gold, 0) << i;
            }
        }
        EXPECT_EQ(game.finish(), 0);
    }
}

TEST_F(ScreensWindow, InArabicTheBackButtonStandsAtTheRightPointingRight) {
    struct Screen {
        int x, y;  // the back button's centre
    };
    std::map<std::string, std::map<std::string, Screen>> where;
    std::map<std::string, std::map<std::string, ScreenPixels>> shots;
    for (const char* language : {"English", "Arabic"}) {
        WindowSession game(dir_.path() / (std::string("data-") + language), language);
        auto note = [&](const std::string& screen, const char* button) {
            json s = game.state();
            ASSERT_TRUE(s["buttons"].contains(button)) << screen;
            where[language][screen] = {static_cast<int>(s["buttons"][button][0].get<double>()),
                                       static_cast<int>(s["buttons"][button][1].get<double>())};
            shots[language][screen] = take(game, dir_.path() / (std::string(language) + "-" + screen + ".png"));
        };
        game.tapButton("PlayButton");
        game.frames(20);
        note("sizes", "BackButton");
        game.send({{"cmd", "open_level"}, {"file", "5x5_1.json"}});
        game.frames(20);
        note("puzzle", "backButton");
        EXPECT_EQ(game.finish(), 0);
    }
    for (const char* screen : {"sizes", "puzzle"}) {
        SCOPED_TRACE(screen);
        Screen en = where["English"][screen];
        Screen ar = where["Arabic"][screen];
        EXPECT_LT(en.x, 540);
        EXPECT_GT(ar.x, 540);
        EXPECT_EQ(ar.x, 1080 - en.x) << "the mirror place";
        EXPECT_EQ(ar.y, en.y);
        // The Arabic button is the English one read right to left: its arrow points right.
        const int half = 50;
        double mirrored = differing(shots["Arabic"][screen], ar.x - half, ar.y - half, shots["English"][screen],
                                    en.x - half - 1, en.y - half, 2 * half, 2 * half, true);
        double same = differing(shots["Arabic"][screen], ar.x - half, ar.y - half, shots["English"][screen],
                                en.x - half, en.y - half, 2 * half, 2 * half, false);
        EXPECT_LT(mirrored, 0.03);
        EXPECT_GT(same, 0.05) << "an arrow that points the same way would look alike";
    }
}

TEST_F(ScreensWindow, SharingOnTheDesktopSaysInGermanThatTheTextIsOnTheClipboard) {
    WindowSession game(dir_.path() / "data", "German");
    game.frames(5);
    ScreenPixels before = take(game, dir_.path() / "before.png");
    game.tapButton("ShareButton");
    game.frames(3);
    json s = game.state();
    EXPECT_EQ(s["labels"]["ToastText"], "In die Zwischenablage kopiert");
    ScreenPixels after = take(game, dir_.path() / "after.png");
    // The note's dark band over the bottom of the menu, and its white letters.
    const int x = 140;
    const int y = 1730;
    EXPECT_EQ(count(before, x, y, 800, 110, 21, 24, 30), 0);
    EXPECT_GT(count(after, x, y, 800, 110, 21, 24, 30), 800 * 110 / 2);
    EXPECT_GT(count(after, x, y, 800, 110, 255, 255, 255), 300);
    game.frames(200);  // 2.5 s later the note has gone
    EXPECT_FALSE(game.state()["labels"].contains("ToastText"));
    EXPECT_EQ(game.finish(), 0);
}

TEST_F(ScreensWindow, InArabicTheButtonRowReadsFromTheRightWithUndoTurnedAndTheBoardAsItIs) {
    const char* const row[] = {"useHintButton", "stepBackButton", "resetButton", "gainButton"};
    std::map<std::string, std::map<std::string, std::pair<int, int>>> at;
    std::map<std::string, ScreenPixels> fresh;  // nothing to undo: undo faint
    std::map<std::string, ScreenPixels> moved;  // a piece dropped: undo lit
    std::map<std::string, ScreenPixels> undone;
    for (const char* language : {"English", "Arabic"}) {
        SCOPED_TRACE(language);
        WindowSession game(dir_.path() / (std::string("row-") + language), language);
        game.send({{"cmd", "open_level"}, {"file", "5x5_1.json"}});
        game.frames(20);
        json s = game.state();
        for (const char* b : row) {
            ASSERT_TRUE(s["buttons"].contains(b)) << b;
            at[language][b] = {static_cast<int>(s["buttons"][b][0].get<double>()),
                               static_cast<int>(s["buttons"][b][1].get<double>())};
        }
        fresh[language] = take(game, dir_.path() / (std::string("row-") + language + "-fresh.png"));
        // The level's first piece from the tray onto its solved cell: an
        // accepted drop. A held piece hangs above the finger (docs/automation.md).
        const json& piece = s["pieces"][0];
        const json to = game.send(support_test::solvedDropPoint(s, piece));
        game.drag(piece["handle"][0].get<double>(), piece["handle"][1].get<double>(), to["x"].get<double>(),
                  to["y"].get<double>());
        game.frames(20);
        ASSERT_EQ(game.state()["historyLength"], 1);
        moved[language] = take(game, dir_.path() / (std::string("row-") + language + "-moved.png"));
        game.tapButton("stepBackButton");
        game.frames(30);
        ASSERT_EQ(game.state()["historyLength"], 0);
        undone[language] = take(game, dir_.path() / (std::string("row-") + language + "-undone.png"));
        EXPECT_EQ(game.finish(), 0);
    }
    // Every button of the row at its mirror place, same height; read from
    // the right in Arabic: hint, undo, reset, the rewarded hint.
    for (const char* b : row) {
        SCOPED_TRACE(b);
        EXPECT_EQ(at["Arabic"][b].first, 1080 - at["English"][b].first);
        EXPECT_EQ(at["Arabic"][b].second, at["English"][b].second);
    }
    for (int i = 0; i + 1 < 4; ++i) {
        EXPECT_LT(at["English"][row[i]].first, at["English"][row[i + 1]].first);
        EXPECT_GT(at["Arabic"][row[i]].first, at["Arabic"][row[i + 1]].first);
    }
    EXPECT_GT(at["Arabic"]["useHintButton"].first, 900) << "hint at the right edge";
    EXPECT_LT(at["Arabic"]["gainButton"].first, 400) << "the rewarded hint at the left";

    // The board and the tray are not mirrored: the same pixels in both
    // languages, with the piece in the tray and with it on the board.
    const int boardTop = 150;
    const int trayBottom = 1600;
    EXPECT_LT(differing(fresh["Arabic"], 0, boardTop, fresh["English"], 0, boardTop, 1080, trayBottom - boardTop, false),
              0.005);
    EXPECT_LT(differing(moved["Arabic"], 0, boardTop, moved["English"], 0, boardTop, 1080, trayBottom - boardTop, false),
              0.005);

    // Undo's arrow points the other way in Arabic, faint and lit alike.
    const int half = 60;
    auto undoBox = [&](const std::map<std::string, ScreenPixels>& shots, bool mirroredRead) {
        auto [ax, ay] = at["Arabic"]["stepBackButton"];
        auto [ex, ey] = at["English"]["stepBackButton"];
        return differing(shots.at("Arabic"), ax - half, ay - half, shots.at("English"), ex - half - (mirroredRead ? 1 : 0),
                         ey - half, 2 * half, 2 * half, mirroredRead);
    };
    for (const auto* shots : {&fresh, &moved, &undone}) {
        EXPECT_LT(undoBox(*shots, true), 0.03) << "the English arrow read right to left";
        EXPECT_GT(undoBox(*shots, false), 0.02) << "an arrow that points the same way would look alike";
    }
    // Its faint state still follows the history in Arabic.
    auto [ax, ay] = at["Arabic"]["stepBackButton"];
    EXPECT_GT(differing(moved["Arabic"], ax - half, ay - half, fresh["Arabic"], ax - half, ay - half, 2 * half, 2 * half,
                        false),
              0.04)
        << "lit after a drop";
    EXPECT_LT(differing(undone["Arabic"], ax - half, ay - half, fresh["Arabic"], ax - half, ay - half, 2 * half,
                        2 * half, false),
              0.01)
        << "faint again once undone";
}
