// The interstitial's frequency cap in the real window: a new player solves
// four levels through the next-level button and meets no card; a seasoned
// player (five minutes of play behind them) meets one card, a second after
// the first level's end, over the solved board, and none in the next three.

#include <gtest/gtest.h>

#include <cmath>

#include "tests/support/DropPoint.h"
#include "tests/support/TestSupport.h"
#include "tests/support/WindowSession.h"

using nlohmann::json;
using support_test::WindowSession;

namespace {

class InterstitialCapWindow : public ::testing::Test {
protected:
    void SetUp() override {
        if (support_test::findXvfb().empty()) GTEST_SKIP() << "Xvfb is not installed";
        if (!std::filesystem::exists(support_test::plixProgram())) GTEST_SKIP() << "the game is not built";
    }

    // Drags every piece in the tray onto its solved place, as a player would.
    void solve(WindowSession& game) {
        json s = state(game);
        for (const json& piece : s["pieces"]) {
            if (piece["currentStartIndex"].get<int>() != -1) continue;
            json to = game.send(support_test::solvedDropPoint(s, piece));
            game.drag(piece["handle"][0].get<double>(), piece["handle"][1].get<double>(), to["x"].get<double>(),
                      to["y"].get<double>());
            game.frames(8);  // with the drag's own frames, past the 200 ms double tap
        }
    }
    json state(WindowSession& game) {
        json s = game.state();
        for (const json& line : s["log"]) log_.push_back(line.get<std::string>());
        return s;
    }
    // A tap on a named button, keeping the log lines that the state carries.
    void tapButton(WindowSession& game, const std::string& name) {
        json s = state(game);
        ASSERT_TRUE(s["buttons"].contains(name)) << name;
        game.tap(s["buttons"][name][0].get<double>(), s["buttons"][name][1].get<double>());
    }
    int logged(const std::string& start) {
        int n = 0;
        for (const auto& line : log_) n += line.rfind(start, 0) == 0 ? 1 : 0;
        return n;
    }
    // Levels from 5x5_1 on through the next-level button: whether a card was
    // up right after each end and a second later.
    std::vector<std::pair<bool, bool>> play(WindowSession& game, int levels, const std::filesystem::path& shot = {}) {
        std::vector<std::pair<bool, bool>> cards;
        game.send({{"cmd", "open_level"}, {"file", "5x5_1.json"}});
        game.frames(30);
        for (int level = 1; level <= levels; ++level) {
            solve(game);
            EXPECT_TRUE(state(game)["endPanelShown"].get<bool>()) << "level " << level;
            const bool atOnce = !game.send({{"cmd", "ads"}})["showing"].is_null();
            game.frames(66);  // the one-second beat, and a little
            const json ads = game.send({{"cmd", "ads"}});
            const bool later = ads["showing"] == "interstitial";
            cards.emplace_back(atOnce, later);
            if (later) {
                if (!shot.empty()) game.screenshot(shot);
                tapButton(game, "adInterstitialClose");
                game.frames(5);
            }
            tapButton(game, "nextLevelButton");
            game.frames(30);  // the 0.2 s wait, the new screen, its 0.2 s load
            EXPECT_EQ(state(game)["levelNumber"], level + 1);
        }
        return cards;
    }
    support_test::TempDir dir_;
    std::vector<std::string> log_;
};

using Cards = std::vector<std::pair<bool, bool>>;

TEST_F(InterstitialCapWindow, ANewPlayerMeetsNoCardInFourSolvedLevels) {
    WindowSession game(dir_.path() / "data", "English", {"--ads", "load_delay=0.2"});
    EXPECT_EQ(play(game, 4), (Cards{{false, false}, {false, false}, {false, false}, {false, false}}));
    // Every level screen asks for one: the four solved and the fifth, opened last.
    EXPECT_EQ(logged("HandleFailedToReceiveAd event received with message: Frequency cap: no interstitial in a new "
                     "player's first 300 s of play"),
              5);
    EXPECT_EQ(logged("HandleAdOpened event received"), 0);
}

TEST_F(InterstitialCapWindow, ASeasonedPlayerMeetsOneCardASecondAfterTheFirstLevelAndNoneInTheNextThree) {
    std::filesystem::create_directories(dir_.path() / "data");
    support_test::writeFile(dir_.path() / "data" / "ads-frequency.json", R"({"playSeconds":1000})");
    WindowSession game(dir_.path() / "data", "English", {"--ads", "load_delay=0.2"});
    const auto shot = support_test::buildDir() / "screenshots" / "interstitial-after-beat.png";
    EXPECT_EQ(play(game, 4, shot), (Cards{{false, true}, {false, false}, {false, false}, {false, false}}));
    EXPECT_EQ(logged("HandleAdOpened event received"), 1);
    EXPECT_EQ(logged("HandleFailedToReceiveAd event received with message: Frequency cap: one interstitial per 3 "
                     "solved levels"),
              2);
    EXPECT_EQ(logged("HandleFailedToReceiveAd event received with message: Frequency cap: 90 s of play between "
                     "interstitials"),
              2)
        << "the fourth level's and the fifth's: three levels since the card, but under 90 s";
}

TEST_F(InterstitialCapWindow, TheOptionSwitchesTheCapOffForTests) {
    WindowSession game(dir_.path() / "data", "English", {"--ads", "load_delay=0.2,cap=0"});
    // Two levels in a row are enough to show it (the headless tests count four).
    EXPECT_EQ(play(game, 2), (Cards{{false, true}, {false, true}}));
}

}  // namespace
