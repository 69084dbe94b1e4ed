// The house advertisements never give a level away: for every creative the
// local package can be handed (the rewarded card, the interstitial and the
// banner in every turn of their rotation), no shipped level's solved layout,
// as the level solver finds it, can be read from its picture.

#include <gtest/gtest.h>

#include <filesystem>
#include <limits>
#include <map>
#include <thread>

#include "base/Cores.h"
#include "game/ads/HouseAds.h"
#include "game/data/Manager.h"
#include "levels/model/LevelCheck.h"
#include "levels/Tiling.h"
#include "tests/support/TestSupport.h"

namespace {

using engine::ads::AdKind;
using engine::ads::HouseAdCreative;

// A solved board: the piece on every cell (movable pieces from the solver's
// tiling, then the fixed ones), row by row.
struct Solved {
    std::string file;
    int size = 0;
    std::vector<int> piece;
};

std::vector<std::filesystem::path> shippedFiles() {
    std::vector<std::filesystem::path> files;
    for (const auto& entry : std::filesystem::directory_iterator(support_test::assetsDir() / "game_data")) {
        if (levels::parseLevelFileName(entry.path().filename().string())) files.push_back(entry.path());
    }
    std::sort(files.begin(), files.end());
    return files;
}

std::vector<Solved> solve(const std::vector<std::filesystem::path>& files) {
    std::vector<Solved> out(files.size());
    std::vector<std::string> problems(files.size());
    const unsigned threads = std::min(8u, base::usableCores());
    std::vector<std::thread> workers;
    for (unsigned t = 0; t < threads; ++t) {
        workers.emplace_back([&, t] {
            for (size_t i = t; i < files.size(); i += threads) {
                PlixData::Game game;
                if (auto problem = levels::parseLevelText(support_test::readFile(files[i]), game)) {
                    problems[i] = *problem;
                    continue;
                }
                levels::SearchLimits limits;
                limits.solutions = 1;
                const auto found = levels::levelTilings(game, limits);
                if (found.kept.empty()) {
                    problems[i] = "no tiling";
                    continue;
                }
                Solved& s = out[i];
                s.file = files[i].filename().string();
                s.size = game.column;
                s.piece.assign(static_cast<size_t>(game.row * game.column), -1);
                int id = 0;
                for (const auto& placed : found.kept.front()) {
                    for (int cell : placed.cells) s.piece[static_cast<size_t>(cell)] = id;
                    ++id;
                }
                for (const auto& fixed : game.fixedPieces) {
                    s.piece[static_cast<size_t>(fixed.startIndex)] = id;
                    for (int cell : fixed.indexes) s.piece[static_cast<size_t>(cell)] = id;
                    ++id;
                }
            }
        });
    }
    for (auto& w : workers) w.join();
    for (size_t i = 0; i < files.size(); ++i) EXPECT_EQ(problems[i], "") << files[i];
    return out;
}


bool same(const engine::Color& a, const engine::Color& b) {
    return a.r == b.r && a.g == b.g && a.b == b.b && a.a == b.a;
}

// Whether the level's layout can be read from some size x size window of
// the picture: every two neighbouring squares look alike exactly where the
// two cells under them belong to one piece.
bool layoutAppearsIn(const Solved& level, const std::vector<engine::Color>& squares, int columns) {
    if (columns <= 0) return false;
    const int rows = static_cast<int>(squares.size()) / columns;
    const int n = level.size;
    auto at = [&](int r, int c) { return squares[static_cast<size_t>(r * columns + c)]; };
    auto piece = [&](int r, int c) { return level.piece[static_cast<size_t>(r * n + c)]; };
    for (int top = 0; top + n <= rows; ++top) {
        for (int left = 0; left + n <= columns; ++left) {
            bool matches = true;
            for (int r = 0; r < n && matches; ++r) {
                for (int c = 0; c < n && matches; ++c) {
                    if (c + 1 < n && same(at(top + r, left + c), at(top + r, left + c + 1)) != (piece(r, c) == piece(r, c + 1))) {
                        matches = false;
                    }
                    if (r + 1 < n && same(at(top + r, left + c), at(top + r + 1, left + c)) != (piece(r, c) == piece(r + 1, c))) {
                        matches = false;
                    }
                }
            }
            if (matches) return true;
        }
    }
    return false;
}

// Every creative the package can get: the rewarded card while a level is
// open and while none is, and the interstitial and banner invitations for
// more turns than there are board sizes and patterns.
std::vector<std::pair<std::string, HouseAdCreative>> everyCreative() {
    PlixData::Manager& m = PlixData::Manager::Instance();
    game::ads::HouseAds house;
    std::vector<std::pair<std::string, HouseAdCreative>> out;
    out.emplace_back("rewarded, no level open", house(AdKind::Rewarded));
    m.setCurrentLevelType(m.levelTypes.levelTypes.front());
    EXPECT_TRUE(m.readGame("5x5_1.json"));
    out.emplace_back("rewarded over 5x5_1", house(AdKind::Rewarded));
    const int turns = static_cast<int>(m.levelTypes.levelTypes.size()) + game::ads::HouseAds::patternCount() + 1;
    for (int i = 0; i < turns; ++i) {
        out.emplace_back("interstitial, turn " + std::to_string(i), house(AdKind::Interstitial));
        out.emplace_back("banner, turn " + std::to_string(i), house(AdKind::Banner));
    }
    return out;
}

TEST(HouseAdCreatives, NoShippedLevelsSolvedLayoutAppearsInAnyPicture) {
    support_test::FreshGame fresh;
    const auto solved = solve(shippedFiles());
    ASSERT_EQ(solved.size(), 1650u);
    for (const auto& [what, creative] : everyCreative()) {
        SCOPED_TRACE(what);
        EXPECT_FALSE(creative.miniature.empty()) << "every card carries its picture";
        for (const Solved& level : solved) {
            EXPECT_FALSE(layoutAppearsIn(level, creative.miniature, creative.miniatureColumns)) << level.file;
        }
    }
}

TEST(HouseAdCreatives, TheCheckCatchesASolvedBoardDrawnAsAPicture) {
    // What the cards used to show: the solved board in its pieces' colours.
    // Here every piece takes its own colour, so the picture is the layout.
    const auto dir = support_test::assetsDir() / "game_data";
    const auto solved = solve({dir / "5x5_1.json", dir / "5x5_2.json", dir / "7x7_1.json", dir / "10x10_1.json"});
    for (const char* file : {"5x5_1.json", "5x5_2.json", "7x7_1.json", "10x10_1.json"}) {
        auto it = std::find_if(solved.begin(), solved.end(), [&](const Solved& s) { return s.file == file; });
        ASSERT_NE(it, solved.end()) << file;
        std::vector<engine::Color> board;
        for (int id : it->piece) board.push_back({static_cast<float>(id) / 255.0f, 0.5f, 0.5f, 1});
        EXPECT_TRUE(layoutAppearsIn(*it, board, it->size)) << file;
        // A board picture with one more column of blocks around still gives it away.
        std::vector<engine::Color> wider;
        for (int r = 0; r < it->size; ++r) {
            for (int c = 0; c < it->size; ++c) wider.push_back(board[static_cast<size_t>(r * it->size + c)]);
            wider.push_back({0.9f, 0.1f, 0.1f, 1});
        }
        EXPECT_TRUE(layoutAppearsIn(*it, wider, it->size + 1)) << file;
    }
}

TEST(HouseAdCreatives, AnInvitationsPictureHasTheSizeOfTheBoardItNames) {
    support_test::FreshGame fresh;
    game::ads::HouseAds house;
    for (int i = 0; i < 14; ++i) {
        for (AdKind kind : {AdKind::Interstitial, AdKind::Banner}) {
            const HouseAdCreative c = house(kind);
            SCOPED_TRACE(c.headline);
            const int n = std::stoi(c.headline);
            EXPECT_EQ(c.headline, std::to_string(n) + "x" + std::to_string(n));
            EXPECT_EQ(c.miniatureColumns, n);
            EXPECT_EQ(c.miniature.size(), static_cast<size_t>(n * n));
        }
    }
}

TEST(HouseAdCreatives, EveryPatternLeavesAnEmptySquareInEveryFiveByFiveWindow) {
    // No board is smaller than five by five, and a solved board has no empty cell.
    std::vector<game::ads::BlockPattern> patterns;
    for (int which = 0; which < game::ads::HouseAds::patternCount(); ++which) {
        patterns.push_back(game::ads::HouseAds::pattern(which));
    }
    for (int n = 5; n <= 15; ++n) {
        // The variant is the invitation count of a session: any int, however long the game runs.
        for (int variant : {0, 1, 2, 3, 4, 128, 1 << 24, std::numeric_limits<int>::max(), std::numeric_limits<int>::min()}) {
            patterns.push_back(game::ads::HouseAds::sizePattern(n, n, variant));
        }
    }
    for (size_t which = 0; which < patterns.size(); ++which) {
        SCOPED_TRACE(which);
        const game::ads::BlockPattern& p = patterns[which];
        ASSERT_GT(p.columns, 0);
        const int rows = static_cast<int>(p.squares.size()) / p.columns;
        ASSERT_EQ(static_cast<size_t>(rows * p.columns), p.squares.size());
        int blocks = 0;
        for (const auto& c : p.squares) blocks += c.a > 0 ? 1 : 0;
        EXPECT_GT(blocks, static_cast<int>(p.squares.size()) / 2) << "mostly blocks, not mostly gaps";
        for (int top = 0; top + 5 <= rows; ++top) {
            for (int left = 0; left + 5 <= p.columns; ++left) {
                bool gap = false;
                for (int r = 0; r < 5; ++r) {
                    for (int c = 0; c < 5; ++c) gap = gap || p.squares[static_cast<size_t>((top + r) * p.columns + left + c)].a == 0;
                }
                EXPECT_TRUE(gap) << "window at " << top << "," << left;
            }
        }
    }
}

}  // namespace
