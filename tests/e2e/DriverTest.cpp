// The automation driver's commands through the real game.

#include <gtest/gtest.h>

#include "tests/e2e/Driven.h"

namespace e2e_test {
namespace {

using support_test::GameHarness;

using nlohmann::json;

// One harness takes the whole list, so each line also shows that the driver survived the ones
// before it.
TEST(Driver, MalformedLinesGetAnErrorAndTheDriverGoesOn) {
    GameHarness s(driven());
    for (const char* line : {"not json", "[1, 2]", R"({"cmd": 5})", R"({"nocmd": 1})", R"({"cmd":"nope"})",
                             R"({"cmd":"pointer","x":"left","y":3})", R"({"cmd":"frames","n":-1})",
                             R"({"cmd":"frames","n":2,"dt":0})", R"({"cmd":"frames","n":1000000,"dt":10})",
                             R"({"cmd":"frames","n":60001,"dt":0.01})", R"({"cmd":"click"})", R"({"cmd":"key","name":1})",
                             R"({"cmd":"open_level","file":"../secrets.json"})", R"({"cmd":"pref"})"}) {
        json reply = s.send(std::string(line));
        EXPECT_FALSE(reply["ok"].get<bool>()) << line;
        EXPECT_TRUE(reply["error"].is_string() && !reply["error"].get<std::string>().empty()) << line;
    }
    // The same command with values in range succeeds, which shows that the refusals above came
    // from their arguments.
    EXPECT_TRUE(s.send(R"({"cmd":"frames","n":2,"dt":0.02})")["ok"].get<bool>());
    // 60 frames of 10 seconds make exactly 600 seconds and pass, while the 60001 frames of 0.01
    // seconds above come to 600.01 and are refused.
    EXPECT_TRUE(s.send(R"({"cmd":"frames","n":60,"dt":10})")["ok"].get<bool>()) << "ten minutes of game time";
}

TEST(Driver, RunAnswersEveryLineAndEndsWithStatusZero) {
    GameHarness s(driven());
    // The input holds an empty line, a line of spaces and a last line without a newline. The blank
    // ones get no reply and the last is still answered, which leaves three replies.
    support_test::DriverRun run = s.runDriver("{\"cmd\":\"frames\",\"n\":1}\n\n   \nbroken\n{\"cmd\":\"state\"}");
    // A line that fails gives an error reply but does not change the status of the run.
    EXPECT_EQ(run.status, 0);
    const std::vector<json>& got = run.replies;
    ASSERT_EQ(got.size(), 3u);
    EXPECT_TRUE(got[0]["ok"].get<bool>());
    EXPECT_FALSE(got[1]["ok"].get<bool>());
    EXPECT_TRUE(got[2]["ok"].get<bool>());
}

TEST(Driver, ARunsHostAnswersItsOwnCommandsAndLeavesTheRestToTheDriver) {
    GameHarness s(driven());
    // One byte over the bound, the shortest line that must be refused.
    const std::string tooLong(app::Driver::kMaxLineBytes + 1, 'x');
    const std::string input = R"({"cmd":"host_echo","say":"hi"})"
                              "\n\n"
                              R"({"cmd":"state"})"
                              "\n" +
                              tooLong + "\n" + R"({"cmd":"host_echo"})" + "\nbroken\n" + R"({"cmd":7})" + "\n";
    std::vector<json> asked;
    // Returning nullopt passes the command on to the driver, and a value becomes the reply itself.
    // The commands are recorded through a reference, so the vector must live as long as the run.
    const auto host = [&asked](const json& command) -> std::optional<nlohmann::ordered_json> {
        asked.push_back(command);
        if (command["cmd"] != "host_echo") return std::nullopt;
        // value() falls back to an empty text when "say" is absent, which is why the second echo
        // is answered with "said" as "".
        return nlohmann::ordered_json{{"ok", true}, {"said", command.value("say", "")}};
    };
    support_test::DriverRun run = s.runDriver(input, host);
    EXPECT_EQ(run.status, 0);

    const std::vector<json>& got = run.replies;
    // Seven lines went in and the empty one gets no reply. The replies keep the order of the
    // input, so the checks below can go by position.
    ASSERT_EQ(got.size(), 6u) << json(got).dump();
    EXPECT_EQ(got[0], (json{{"ok", true}, {"said", "hi"}}));
    EXPECT_TRUE(got[1]["ok"].get<bool>());  // the driver's own state
    EXPECT_TRUE(got[1].contains("scene"));
    EXPECT_FALSE(got[2]["ok"].get<bool>());  // the line that was too long
    EXPECT_NE(got[2]["error"].get<std::string>().find("at most"), std::string::npos);
    EXPECT_EQ(got[3], (json{{"ok", true}, {"said", ""}}));
    EXPECT_FALSE(got[4]["ok"].get<bool>());  // not JSON: the driver's error
    EXPECT_FALSE(got[5]["ok"].get<bool>());  // no "cmd" text: the driver's error
    // The host sees only whole commands with a "cmd" text, never the long line or the broken ones.
    ASSERT_EQ(asked.size(), 3u);
    EXPECT_EQ(asked[0]["cmd"], "host_echo");
    EXPECT_EQ(asked[1]["cmd"], "state");
    EXPECT_EQ(asked[2]["cmd"], "host_echo");
}

TEST(Driver, OpenLevelAndTheStateOfThePuzzle) {
    GameHarness s(driven());
    json opened = s.send({{"cmd", "open_level"}, {"file", "5x5_1.json"}});
    ASSERT_TRUE(opened["ok"].get<bool>()) << opened.dump();
    json st = s.send(R"({"cmd":"state"})");
    EXPECT_EQ(st["scene"], "SampleScene");
    EXPECT_EQ(st["fileName"], "5x5_1.json");
    EXPECT_EQ(st["levelNumber"], 1);
    EXPECT_EQ(st["hintCount"], 5);
    ASSERT_EQ(st["cells"].size(), 25u);
    // The cells are listed by index, so position k in the array is cell k, and the two comparisons
    // below rely on that.
    for (size_t k = 0; k < 25; ++k) EXPECT_EQ(st["cells"][k]["index"], k);
    EXPECT_GT(st["cells"][1]["x"].get<double>(), st["cells"][0]["x"].get<double>());
    // Cell 5 begins the second row and has the smaller y: rows run downwards while the world's y
    // grows upwards.
    EXPECT_LT(st["cells"][5]["y"].get<double>(), st["cells"][0]["y"].get<double>());
    ASSERT_FALSE(st["pieces"].empty());
    for (const char* key : {"name", "currentStartIndex", "scaled", "shown", "hintShown", "position", "targetPosition",
                            "firstPosition", "handle"}) {
        EXPECT_TRUE(st["pieces"][0].contains(key)) << key;
    }
    // -1 stands for a piece that is not on the table.
    EXPECT_EQ(st["pieces"][0]["currentStartIndex"], -1);
    EXPECT_EQ(st["tableEnded"], false);
    EXPECT_EQ(st["screenEnded"], false);
    EXPECT_EQ(st["labels"]["titleText"], "Level 1");
    // The label repeats the counter as text, so it is checked apart from the number in hintCount.
    EXPECT_EQ(st["labels"]["hintCounText"], "5");
    EXPECT_TRUE(st["sounds"].is_array());
    EXPECT_TRUE(st["log"].is_array());
    // Locked levels and levels that do not exist do not open.
    EXPECT_FALSE(s.send({{"cmd", "open_level"}, {"file", "5x5_2.json"}})["ok"].get<bool>());
    EXPECT_FALSE(s.send({{"cmd", "open_level"}, {"file", "5x5_151.json"}})["ok"].get<bool>());
    EXPECT_FALSE(s.send({{"cmd", "open_level"}, {"file", "4x4_1.json"}})["ok"].get<bool>());
}

TEST(Driver, PointerPressesReachPiecesAndSoundsAreReportedOnce) {
    GameHarness s(driven());
    ASSERT_TRUE(s.send({{"cmd", "open_level"}, {"file", "5x5_1.json"}})["ok"].get<bool>());
    json st = s.send(R"({"cmd":"state"})");
    // The handle is a point in screen coordinates, so it can go to the pointer command without
    // conversion.
    json handle = st["pieces"][0]["handle"];
    s.send({{"cmd", "pointer"}, {"x", handle[0]}, {"y", handle[1]}});
    s.send(R"({"cmd":"down"})");
    // Reading the state also empties the list of sounds, so the read after the frame reports what
    // that frame played and nothing earlier.
    EXPECT_TRUE(s.send(R"({"cmd":"state"})")["sounds"].empty()) << "a press takes effect in the next frame";
    s.send(R"({"cmd":"frames","n":1})");
    st = s.send(R"({"cmd":"state"})");
    EXPECT_EQ(st["sounds"], json::array({"pieceSound"}));
    EXPECT_EQ(st["pieces"][0]["scaled"], true);
    // No frame ran since the last read, and that read already took the sound.
    EXPECT_TRUE(s.send(R"({"cmd":"state"})")["sounds"].empty());
}

TEST(Driver, WorldAndScreenPointsConvertBothWays) {
    GameHarness s(driven(support_test::assetsDir(), 720, 1600));  // letterboxed
    ASSERT_TRUE(s.send({{"cmd", "open_level"}, {"file", "5x5_1.json"}})["ok"].get<bool>());
    json st = s.send(R"({"cmd":"state"})");
    // Cell 12 is the middle of the 5 by 5 table, 2 * 5 + 2, well away from the edges of the
    // screen.
    json cell = st["cells"][12];
    json screen = s.send({{"cmd", "world_to_screen"}, {"x", cell["x"]}, {"y", cell["y"]}, {"z", 0}});
    ASSERT_TRUE(screen["ok"].get<bool>());
    EXPECT_GT(screen["x"].get<double>(), 0);
    EXPECT_LT(screen["x"].get<double>(), 720);
    json back = s.send({{"cmd", "screen_to_world"}, {"x", screen["x"]}, {"y", screen["y"]}});
    // The point went through two conversions, so it is compared within a hundredth and not
    // exactly.
    EXPECT_NEAR(back["x"].get<double>(), cell["x"].get<double>(), 1e-2);
    EXPECT_NEAR(back["y"].get<double>(), cell["y"].get<double>(), 1e-2);
    EXPECT_TRUE(back.contains("z"));
}

TEST(Driver, ClickRunsTheButtonsHandlerAndPrefReadsTheStore) {
    GameHarness s(driven());
    ASSERT_TRUE(s.send({{"cmd", "open_level"}, {"file", "5x5_1.json"}})["ok"].get<bool>());
    // No frame follows the click: the counter, the sound and the stored records must be in place
    // by the time the command returns.
    EXPECT_TRUE(s.send(R"({"cmd":"click","name":"useHintButton"})")["ok"].get<bool>());
    json st = s.send(R"({"cmd":"state"})");
    EXPECT_EQ(st["hintCount"], 4);
    EXPECT_EQ(st["sounds"], json::array({"hintSound"}));
    EXPECT_EQ(s.pref("UserStatistics")["text"], R"({"hintCount":4})");
    // This value is kept as an integer, so it comes back under "int" and not under "text".
    EXPECT_EQ(s.pref("GameDataCreated")["int"], 1);
    EXPECT_EQ(s.prefRecord("5x5_1.json")["usedHints"].size(), 1u);
    EXPECT_FALSE(s.send(R"({"cmd":"click","name":"nextLevelButton"})")["ok"].get<bool>()) << "hidden";
}

TEST(Driver, TheBackKeyOnAndroidLeavesThePuzzle) {
    GameHarness s(driven());
    ASSERT_TRUE(s.send({{"cmd", "open_level"}, {"file", "5x5_1.json"}})["ok"].get<bool>());
    // The key goes down and is not released in this test, so it is still held when the platform
    // changes below.
    s.send(R"({"cmd":"key","name":"Escape","down":true})");
    s.send(R"({"cmd":"frames","n":2,"dt":0.02})");
    EXPECT_EQ(s.send(R"({"cmd":"state"})")["scene"], "SampleScene") << "not on this platform";
    // With the key still down, one frame on Android is enough to leave the puzzle; no second press
    // is sent.
    EXPECT_EQ(s.send(R"({"cmd":"platform","name":"Android"})")["ok"], true);
    s.send(R"({"cmd":"frames","n":1,"dt":0.02})");
    EXPECT_EQ(s.send(R"({"cmd":"state"})")["scene"], "GLevelSelect");
}

TEST(Driver, KeyPressesTheDailyPuzzleAndTheKeyboardsFocusInTheState) {
    GameHarness s(driven());
    // The test sets the date itself, so the daily texts below do not depend on the day it runs.
    json today = s.send(R"({"cmd":"today","date":"2027-01-05"})");
    EXPECT_EQ(today, (json{{"ok", true}, {"today", "2027-01-05"}}));
    EXPECT_FALSE(s.send(R"({"cmd":"today","date":"Tuesday"})")["ok"].get<bool>());
    // Without a date the command just reads. The refused "Tuesday" must have left the earlier date
    // in place.
    EXPECT_EQ(s.send(R"({"cmd":"today"})")["today"], "2027-01-05");
    // A press is one press in the next frame: Tab brings the focus to the first button.
    EXPECT_TRUE(s.send(R"({"cmd":"state"})")["focus"].is_null());
    s.send(R"({"cmd":"key","name":"Tab","press":true})");
    s.send(R"({"cmd":"frames","n":1})");
    EXPECT_EQ(s.send(R"({"cmd":"state"})")["focus"], "HintCard/HintButton");
    // "press" has to be a JSON boolean; the number 1 is refused and not taken as true.
    EXPECT_FALSE(s.send(R"({"cmd":"key","name":"Tab","press":1})")["ok"].get<bool>());

    json st = s.send(R"({"cmd":"state"})");
    // nullptr becomes JSON null here: no daily puzzle is being played until open_daily below.
    EXPECT_EQ(st["daily"], (json{{"today", "2027-01-05"}, {"state", "new"}, {"streak", 0}, {"longestStreak", 0},
                                 {"playing", nullptr}}));
    json opened = s.send(R"({"cmd":"open_daily"})");
    ASSERT_TRUE(opened["ok"].get<bool>()) << opened.dump();
    st = s.send(R"({"cmd":"state"})");
    // A daily puzzle has no level file, so its name is the word "daily" and the date.
    EXPECT_EQ(st["fileName"], "daily 2027-01-05");
    EXPECT_EQ(st["daily"]["playing"], "2027-01-05");
    EXPECT_EQ(st["labels"]["titleText"], "Daily 2027-01-05");
    EXPECT_EQ(st["keySelection"], nullptr);
    // -1 while the keys hold no piece; once one is picked up below, the value must be 0 or more.
    EXPECT_EQ(st["heldByKeysAt"], -1);
    EXPECT_EQ(st["pieces"][0]["rect"].size(), 4u);
    // Both presses are queued before a single frame, and their order matters: the arrow selects a
    // piece and Enter then picks it up.
    s.send(R"({"cmd":"key","name":"ArrowRight","press":true})");
    s.send(R"({"cmd":"key","name":"Enter","press":true})");
    s.send(R"({"cmd":"frames","n":1})");
    st = s.send(R"({"cmd":"state"})");
    EXPECT_FALSE(st["keySelection"].is_null()) << "two presses between two frames both count";
    EXPECT_TRUE(st["heldByKeys"].get<bool>());
    EXPECT_GE(st["heldByKeysAt"].get<int>(), 0);
}

TEST(Driver, TheStateTellsWhatWasHandedToTheShareSheet) {
    GameHarness s(driven());
    // Reading the state drains the shared texts, so this also makes sure that the next read
    // reports the click alone.
    EXPECT_TRUE(s.send(R"({"cmd":"state"})")["shared"].empty());
    ASSERT_TRUE(s.send(R"({"cmd":"click","name":"ShareButton"})")["ok"].get<bool>());
    json shared = s.send(R"({"cmd":"state"})")["shared"];
    ASSERT_EQ(shared.size(), 1u);
    EXPECT_NE(shared[0].get<std::string>().find("Plix"), std::string::npos);
    EXPECT_TRUE(s.send(R"({"cmd":"state"})")["shared"].empty()) << "told once";
    // And the platform's sheet still got it.
    EXPECT_EQ(s.session().headlessServices().shareSheet.requests.size(), 1u);
}

}  // namespace
}  // namespace e2e_test
