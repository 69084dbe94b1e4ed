// The game played with the keyboard alone, through the driver's key presses
// as a player's keys reach it: from the main menu to 5x5 level 1, solved and
// left, back to the menu, then the daily puzzle solved, its result shared and
// the menu showing it solved with its streak.

#include <gtest/gtest.h>

#include "game/screens/DailyShare.h"
#include "tests/e2e/Driven.h"

namespace e2e_test {
namespace {

using nlohmann::json;
using support_test::GameHarness;

class KeyboardPlay : public ::testing::Test {
protected:
    GameHarness s{driven()};

    void press(const char* key, int frames = 1) {
        s.send({{"cmd", "key"}, {"name", key}, {"press", true}});
        s.send({{"cmd", "frames"}, {"n", frames}});
    }
    json state() { return s.send(R"({"cmd":"state"})"); }
    std::string focus() {
        const json f = state()["focus"];
        return f.is_null() ? "" : f.get<std::string>();
    }
    // Tab until the focus is on that button (named by the end of its path).
    void tabTo(const std::string& name) {
        for (int i = 0; i < 40; ++i) {
            const std::string f = focus();
            if (f.size() >= name.size() && f.compare(f.size() - name.size(), name.size(), name) == 0) return;
            press("Tab");
        }
        FAIL() << "Tab never reached " << name << "; the focus is on " << focus();
    }
    void enterAndWait(const std::string& scene) {
        press("Enter", 20);
        ASSERT_EQ(state()["scene"], scene);
    }
    // Every piece carried to its solved cell by the arrows and Enter.
    void solveByKeys() {
        for (int guard = 0; guard < 80; ++guard) {
            json st = state();
            if (st["tableEnded"].get<bool>()) return;
            const int n = static_cast<int>(std::lround(std::sqrt(st["cells"].size())));
            json target;
            for (const json& p : st["pieces"]) {
                if (!p["placedByHint"].get<bool>() && p["currentStartIndex"] != p["solvedIndex"]) {
                    target = p;
                    break;
                }
            }
            ASSERT_FALSE(target.is_null());
            for (size_t i = 0; i <= st["pieces"].size() && state()["keySelection"] != target["name"]; ++i) press("ArrowRight");
            ASSERT_EQ(state()["keySelection"], target["name"]);
            press("Enter");
            const int at = state()["heldByKeysAt"].get<int>();
            ASSERT_GE(at, 0);
            const int goal = target["solvedIndex"].get<int>();
            const int rows = goal / n - at / n, columns = goal % n - at % n;
            for (int r = 0; r < std::abs(rows); ++r) press(rows > 0 ? "ArrowDown" : "ArrowUp");
            for (int c = 0; c < std::abs(columns); ++c) press(columns > 0 ? "ArrowRight" : "ArrowLeft");
            ASSERT_EQ(state()["heldByKeysAt"], goal);
            press("Enter");
        }
        FAIL() << "the puzzle was not solved";
    }
};

TEST_F(KeyboardPlay, FiveByFiveLevelOneAndTheDailyPuzzleByKeysAlone) {
    s.send(R"({"cmd":"today","date":"2027-01-04"})");
    s.send(R"({"cmd":"frames","n":70})");
    ASSERT_EQ(state()["scene"], "MainMenu");

    // Menu, sizes, the 5x5 levels, level 1.
    tabTo("PlayButton");
    enterAndWait("GLevelSelect");
    tabTo("LevelTypeRow");
    press("Enter", 2);
    tabTo("Cell_0/Button");
    enterAndWait("SampleScene");
    ASSERT_EQ(state()["fileName"], "5x5_1.json");
    solveByKeys();
    s.send(R"({"cmd":"frames","n":90})");
    ASSERT_TRUE(state()["endPanelShown"].get<bool>());
    EXPECT_EQ(s.prefRecord("SolvedLevels")["5x5"], json::array({json::array({1, 1})}));

    // Out again: the panel's close, then back twice.
    tabTo("closeButton");
    enterAndWait("GLevelSelect");
    tabTo("BackButton");
    press("Enter", 2);
    tabTo("BackButton");
    enterAndWait("MainMenu");

    // The daily puzzle, its result shared.
    EXPECT_EQ(state()["daily"]["state"], "new");
    tabTo("DailyButton");
    enterAndWait("SampleScene");
    EXPECT_EQ(state()["daily"]["playing"], "2027-01-04");
    solveByKeys();
    s.send(R"({"cmd":"frames","n":90})");
    tabTo("shareButton");
    press("Enter");
    const auto& requests = s.session().headlessServices().shareSheet.requests;
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].text.rfind("Plix · Daily 2027-01-04\n", 0), 0u) << requests[0].text;
    EXPECT_NE(requests[0].text.find("Hints used 0 · Streak 1\n"), std::string::npos) << requests[0].text;
    tabTo("closeButton");
    enterAndWait("MainMenu");
    const json daily = state()["daily"];
    EXPECT_EQ(daily["state"], "solved");
    EXPECT_EQ(daily["streak"], 1);
    EXPECT_EQ(state()["labels"]["DailyStateText"], "Solved");
    EXPECT_EQ(state()["labels"]["DailyStreakText"], "Streak 1");
}

}  // namespace
}  // namespace e2e_test
