// A long session of random presses, drags, releases, undos, resets, hints
// and visits: after every frame the covered cells are exactly the cells of
// the pieces on the board.

#include <random>

#include <gtest/gtest.h>

#include "game/navigation/SceneNames.h"
#include "tests/table/Table.h"

namespace table_test {
namespace {

void randomSession(const std::string& file, const std::filesystem::path& assets, uint32_t seed, int steps) {
    Table t(std::nullopt, assets);
    ASSERT_TRUE(t.open(file)) << file;
    t.manager().userStatistics.hintCount = 1000000;
    t.engine().device().seed(seed);
    std::mt19937 rng(seed);
    auto chance = [&](double p) { return std::uniform_real_distribution<double>(0, 1)(rng) < p; };
    auto anyOf = [&](int n) { return std::uniform_int_distribution<int>(0, n - 1)(rng); };
    int frames = 0;
    auto frame = [&] {
        t.frames(1, std::uniform_real_distribution<float>(0.004f, 0.12f)(rng));
        ++frames;
        if (t.engine().scene()->name() != game::navigation::kPuzzleScene) return;  // a tap on back
        if (auto problem = t.invariant()) FAIL() << file << " frame " << frames << ": " << *problem;
    };

    for (int i = 0; i < steps && !::testing::Test::HasFatalFailure(); ++i) {
        if (t.engine().scene()->name() != game::navigation::kPuzzleScene || t.creator().gameEnded()) {
            // Start the level again from its (emptied) record.
            t.reload();
            continue;
        }
        // Fresh each step: a visit builds a new scene.
        const auto& cells = t.board().boardUnits;
        const auto pieces = t.creator().piecesInLevelOrder();
        const int what = anyOf(10);
        if (what <= 4) {  // drag a piece near a random cell
            const auto* p = pieces[static_cast<size_t>(anyOf(static_cast<int>(pieces.size())))];
            t.platform().pointerMove(t.grabPoint(p->piece.name));
            t.platform().pointerDown();
            frame();
            const Vec3 target = t.cellCentre(cells[static_cast<size_t>(anyOf(static_cast<int>(cells.size())))].index) +
                                Vec3{std::uniform_real_distribution<float>(-0.9f, 0.9f)(rng) * t.cellSize().x,
                                     std::uniform_real_distribution<float>(-0.9f, 0.9f)(rng) * t.cellSize().y, 0};
            for (int k = anyOf(4); k > 0; --k) {
                t.platform().pointerMove(t.pointerFor(p->piece.name, target));
                frame();
            }
            if (chance(0.1)) t.click(chance(0.5) ? "resetButton" : "stepBackButton");  // a second finger
            t.platform().pointerUp();
            frame();
        } else if (what == 5) {  // a tap, sometimes a double tap
            t.platform().pointerMove({std::uniform_real_distribution<float>(0, 1080)(rng),
                                      std::uniform_real_distribution<float>(150, 1920)(rng)});  // below the back button
            for (int k = chance(0.5) ? 2 : 1; k > 0; --k) {
                t.platform().pointerDown();
                frame();
                t.platform().pointerUp();
                frame();
            }
        } else if (what == 6) {
            t.click("stepBackButton");
            frame();
        } else if (what == 7) {
            t.click(chance(0.3) ? "resetButton" : "stepBackButton");
            frame();
        } else if (what == 8) {
            t.click("useHintButton");
            frame();
        } else if (chance(0.2)) {
            t.reload();  // leave and come back: the saved progress replays
            frame();
        } else {
            frame();
        }
    }
    EXPECT_GT(frames, steps);
}

TEST(RandomSession, CoverageStaysExactOnFixtureLevels) {
    uint32_t seed = 1;
    for (const char* file : {"5x5_1.json", "8x8_1.json", "15x15_1.json"}) randomSession(file, fixtureAssets(), seed++, 1500);
}

TEST(RandomSession, CoverageStaysExactOnShippedLevels) {
    uint32_t seed = 11;
    for (const char* file : {"6x6_40.json", "9x9_77.json", "12x12_3.json", "15x15_150.json"}) {
        randomSession(file, support_test::assetsDir(), seed++, 500);
    }
}

}  // namespace
}  // namespace table_test
