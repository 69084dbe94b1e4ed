// The desktop program's start and close. The first frame waits for nothing
// it does not show: the sound library is loaded with the first sound.
// Closing the window ends the game at once, and loses nothing: a piece
// dropped in the last frames before the close request is in the store the
// next run starts from, the store was closed (its write-ahead log folded in
// and removed), and the advertising package's memory holds this run's play
// time, which only the close writes in so short a run.

#include <gtest/gtest.h>

#include <signal.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <fstream>
#include <sstream>
#include <thread>

#include "tests/support/DropPoint.h"
#include "tests/support/TestSupport.h"
#include "tests/support/WindowSession.h"

using nlohmann::json;
using support_test::WindowSession;

namespace {

namespace fs = std::filesystem;

class WindowStartAndClose : public ::testing::Test {
protected:
    void SetUp() override {
        if (support_test::findXvfb().empty()) GTEST_SKIP() << "Xvfb is not installed";
        if (!fs::exists(support_test::plixProgram())) GTEST_SKIP() << "the game is not built";
    }
    support_test::TempDir dir_;
};

// Starts dragging the first tray piece onto its solved place and lets go;
// the drop itself happens in the next frame. The piece's name.
std::string dragFirstPieceAndLetGo(WindowSession& game) {
    json s = game.state();
    for (const json& piece : s["pieces"]) {
        if (piece["currentStartIndex"].get<int>() != -1) continue;
        json to = game.send(support_test::solvedDropPoint(s, piece));
        const double fromX = piece["handle"][0].get<double>();
        const double fromY = piece["handle"][1].get<double>();
        game.send({{"cmd", "pointer"}, {"x", fromX}, {"y", fromY}});
        game.send({{"cmd", "down"}});
        game.frames(1);
        for (int i = 1; i <= 4; ++i) {
            game.send({{"cmd", "pointer"},
                       {"x", fromX + (to["x"].get<double>() - fromX) * i / 4.0},
                       {"y", fromY + (to["y"].get<double>() - fromY) * i / 4.0}});
            game.frames(1);
        }
        game.send({{"cmd", "up"}});
        return piece["name"].get<std::string>();
    }
    return {};
}

// Whether the process has the sound library mapped.
bool soundLibraryLoaded(pid_t process) {
    std::ifstream maps("/proc/" + std::to_string(process) + "/maps");
    std::string line;
    while (std::getline(maps, line)) {
        if (line.find("libSDL2_mixer") != std::string::npos) return true;
    }
    return false;
}

json pieceNamed(const json& state, const std::string& name) {
    for (const json& piece : state["pieces"]) {
        if (piece["name"] == name) return piece;
    }
    return {};
}

TEST_F(WindowStartAndClose, ADropJustBeforeTheCloseRequestIsKeptAndEverythingIsWrittenOut) {
    const fs::path data = dir_.path() / "data";
    std::string dropped;
    {
        WindowSession game(data, "English");
        game.send({{"cmd", "open_level"}, {"file", "5x5_1.json"}});
        game.frames(60);  // a second of play
        dropped = dragFirstPieceAndLetGo(game);
        ASSERT_FALSE(dropped.empty());
        // The real loop takes the release, then the window is asked to close
        // as the desktop asks it (SDL turns SIGTERM into the same quit event).
        game.post({{"cmd", "live"}, {"seconds", 60}});
        std::this_thread::sleep_for(std::chrono::milliseconds(700));
        const pid_t plix = game.gameProcess();
        ASSERT_GT(plix, 0);
        ASSERT_EQ(kill(plix, SIGTERM), 0);
        const json live = game.reply();
        EXPECT_LT(live["seconds"].get<double>(), 30) << "the close request ended the live stretch";
        EXPECT_EQ(game.finish(), 0);
    }
    EXPECT_FALSE(fs::exists(data / "prefs.sqlite3-wal")) << "the store was left open";
    std::ifstream memoryFile(data / "ads-frequency.json");
    ASSERT_TRUE(memoryFile) << "the advertising memory was not written at the close";
    std::stringstream memoryText;
    memoryText << memoryFile.rdbuf();
    const json memory = json::parse(memoryText.str(), nullptr, false);
    ASSERT_TRUE(memory.is_object()) << memoryText.str();
    EXPECT_GE(memory["playSeconds"].get<double>(), 0.9) << memoryText.str();

    // The next run finds the piece where it was dropped.
    WindowSession again(data, "English");
    again.send({{"cmd", "open_level"}, {"file", "5x5_1.json"}});
    again.frames(5);
    const json piece = pieceNamed(again.state(), dropped);
    ASSERT_FALSE(piece.is_null()) << dropped;
    EXPECT_EQ(piece["currentStartIndex"], piece["solvedIndex"]);
    EXPECT_EQ(again.finish(), 0);
}

TEST_F(WindowStartAndClose, TheSoundLibraryIsLoadedWithTheFirstSoundNotBeforeTheFirstFrame) {
    WindowSession game(dir_.path() / "data", "English");
    ASSERT_EQ(game.state()["scene"], "MainMenu");
    const pid_t plix = game.gameProcess();
    ASSERT_GT(plix, 0);
    EXPECT_FALSE(soundLibraryLoaded(plix));
    game.send({{"cmd", "open_level"}, {"file", "5x5_1.json"}});
    game.frames(30);
    EXPECT_FALSE(soundLibraryLoaded(plix)) << "a screen without a sound";
    game.state();  // forgets the sounds so far
    game.send({{"cmd", "click"}, {"name", "resetButton"}});
    game.frames(2);
    const json sounds = game.state()["sounds"];
    ASSERT_NE(std::find(sounds.begin(), sounds.end(), "piecesResetSound"), sounds.end()) << sounds.dump();
    EXPECT_TRUE(soundLibraryLoaded(plix));
    EXPECT_EQ(game.finish(), 0);
}

}  // namespace
