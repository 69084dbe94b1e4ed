// Bytes that are not UTF-8, overlong lines and floods of output: every reply
// is valid JSON, the driver reads on, and bad files and records are a log line.

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <limits>
#include <random>
#include <sstream>

#include "app/core/Driver.h"
#include "app/core/GameStore.h"
#include "tests/e2e/Driven.h"
#include "tests/support/TestSupport.h"

namespace e2e_test {
namespace {

using support_test::GameHarness;

namespace fs = std::filesystem;
using nlohmann::json;

// The game over a data folder and an asset folder the test prepares.
support_test::HarnessOptions prepared(const fs::path& dataDir, const fs::path& assets,
                                  std::optional<std::string> ads = std::nullopt) {
    // Starts from the common options, so the seed and the driver are those of the other end-to-end
    // tests.
    support_test::HarnessOptions o = driven(assets);
    o.dataDir = dataDir;
    o.ads = std::move(ads);
    return o;
}

// The shipped assets with some level files replaced.
fs::path assetsWith(const fs::path& dir, const std::map<std::string, std::string>& levels) {
    // Builds a folder of links to the shipped assets. game_data is a real folder, so a test can
    // remove or replace single files in it and leave the shipped ones alone.
    const fs::path root = dir / "assets";
    fs::create_directories(root / "game_data");
    for (const auto& entry : fs::directory_iterator(support_test::assetsDir())) {
        // game_data was created above, and create_symlink throws when the name already exists.
        if (entry.path().filename() != "game_data") fs::create_symlink(entry.path(), root / entry.path().filename());
    }
    for (const auto& entry : fs::directory_iterator(support_test::assetsDir() / "game_data")) {
        // Replaced files get no link: writing through one would overwrite the shipped file it
        // points to.
        if (!levels.count(entry.path().filename().string())) {
            fs::create_symlink(entry.path(), root / "game_data" / entry.path().filename());
        }
    }
    for (const auto& [name, text] : levels) support_test::writeFile(root / "game_data" / name, text);
    return root;
}

int countLines(const json& log, const std::string& part) {
    int n = 0;
    // The comparison adds 0 or 1 per line, so the result is the number of lines that hold the text
    // and not the number of times it occurs.
    for (const auto& line : log) n += line.get<std::string>().find(part) != std::string::npos;
    return n;
}

TEST(HostileInput, LinesThatAreNotUtf8GetValidJsonRepliesAndTheDriverReadsOn) {
    GameHarness s(driven());
    // The seed is fixed and the standard defines the sequence of mt19937, so a failing line comes
    // back on the next run.
    std::mt19937 random(7);
    std::vector<std::string> lines = {
        "\xcd",
        "\xff\xfe",
        "{\"cmd\":\"\xff\"}",
        "{\"cmd\":\"click\",\"name\":\"\xfe\xff\"}",
        "{\"cmd\":\"open_level\",\"file\":\"5x5_\xff.json\"}",
        "{\"cmd\":\"pref\",\"key\":\"\xc0\xaf\"}",
        "{\"cmd\":\"platform\",\"name\":\"\xed\xa0\x80\"}",
    };
    for (int i = 0; i < 50; ++i) {
        // Lengths run from 1 to 200, so a line is never empty.
        std::string bytes(1 + random() % 200, '\0');
        for (char& c : bytes) c = static_cast<char>(random() % 256);
        lines.push_back(bytes);
    }
    for (const std::string& line : lines) {
        SCOPED_TRACE(testing::PrintToString(line));
        json reply;
        ASSERT_NO_THROW(reply = s.send(line));
        // The value of "ok" is left open; what counts is that a well-formed reply arrives for
        // whatever bytes went in.
        ASSERT_TRUE(reply.contains("ok"));
    }
    json st = s.send(R"({"cmd":"state"})");
    EXPECT_TRUE(st["ok"].get<bool>());
    EXPECT_TRUE(s.send(R"({"cmd":"platform","name":"Linux"})")["ok"].get<bool>());
}

TEST(HostileInput, AnOverlongLineIsRefusedAndTheNextOneIsAnswered) {
    GameHarness s(driven());
    // Three lines: one of three times the bound, one of exactly the bound, and a normal command.
    // The first must give a single error and not one for each stretch of the bound's length.
    std::string input = std::string(3 * app::Driver::kMaxLineBytes, 'x') + "\n" +
                        std::string(app::Driver::kMaxLineBytes, ' ') + "\n" + R"({"cmd":"state"})" + "\n";
    support_test::DriverRun run = s.runDriver(input);
    EXPECT_EQ(run.status, 0);
    const std::vector<json>& got = run.replies;
    ASSERT_EQ(got.size(), 2u) << "a line of exactly the bound is read (blank here), a longer one refused";
    EXPECT_FALSE(got[0]["ok"].get<bool>());
    EXPECT_NE(got[0]["error"].get<std::string>().find("1048576"), std::string::npos);
    EXPECT_TRUE(got[1]["ok"].get<bool>());
}

TEST(HostileInput, TheBuffersBetweenTwoStatesKeepTheLastThousandAndCountTheRest) {
    support_test::TempDir dir;
    // A level the catalogue knows but whose file is not there: one log line per try.
    const fs::path assets = assetsWith(dir.path(), {});
    // This removes the link in the test's folder; the shipped level stays.
    fs::remove(assets / "game_data" / "5x5_1.json");
    GameHarness game(prepared(dir.path() / "data", assets));
    for (int i = 0; i < 1500; ++i) game.send(json{{"cmd", "open_level"}, {"file", "5x5_1.json"}});
    json st = game.send(R"({"cmd":"state"})");
    // Of 1500 lines the buffer keeps 1000, and the other 500 show up only as the count below.
    ASSERT_EQ(st["log"].size(), app::Driver::kMaxBufferedEntries);
    EXPECT_EQ(st["logDropped"], 500);
    EXPECT_EQ(st["soundsDropped"], 0);
    // Reading the state empties the buffer and sets the dropped count back, so nothing is left to
    // report.
    json next = game.send(R"({"cmd":"state"})");
    EXPECT_EQ(next["log"].size(), 0u);
    EXPECT_EQ(next["logDropped"], 0);
}

TEST(HostileInput, ALevelFileThatIsNotUtf8IsABadFile) {
    support_test::TempDir dir;
    std::string level = support_test::readFile(support_test::assetsDir() / "game_data" / "5x5_1.json");
    const auto at = level.find("\"name\":\"");
    ASSERT_NE(at, std::string::npos);
    // The searched text is 8 characters long, so the bytes land just inside the quotes of the
    // first name. The JSON around them stays intact, and the encoding is what makes the file bad.
    level.insert(at + 8, "\xff\xfe");
    GameHarness game(prepared(dir.path() / "data", assetsWith(dir.path(), {{"5x5_1.json", level}})));
    json opened = game.send(json{{"cmd", "open_level"}, {"file", "5x5_1.json"}});
    EXPECT_FALSE(opened["ok"].get<bool>());
    json st = game.send(R"({"cmd":"state"})");
    EXPECT_EQ(countLines(st["log"], "5x5_1.json does not open: the file is not valid UTF-8"), 1) << st["log"].dump();
}

TEST(HostileInput, LevelFilesThatAreNoSmallRegularFilesDoNotOpen) {
    support_test::TempDir dir;
    // Two mebibytes, 2097152 bytes, are twice the bound named in the expected message.
    const fs::path assets = assetsWith(dir.path(), {{"7x7_1.json", std::string(2 * 1024 * 1024, ' ')}});
    fs::remove(assets / "game_data" / "5x5_1.json");
    // This device has no end, so reading it to the end would not return. The old link has to go
    // first because create_symlink does not replace a name.
    fs::create_symlink("/dev/zero", assets / "game_data" / "5x5_1.json");
    fs::remove(assets / "game_data" / "6x6_1.json");
    // A plain open of a FIFO for reading waits for a writer, and none comes here: a game that did
    // not check the kind of file would hang.
    ASSERT_EQ(mkfifo((assets / "game_data" / "6x6_1.json").c_str(), 0600), 0);
    GameHarness game(prepared(dir.path() / "data", assets));
    // Takes the log lines of the start, so each case below finds exactly one line of its own.
    game.send(R"({"cmd":"state"})");
    const std::pair<const char*, const char*> cases[] = {
        {"5x5_1.json", "not a regular file"},
        {"6x6_1.json", "not a regular file"},
        {"7x7_1.json", "larger than 1048576 bytes"},
    };
    for (const auto& [file, reason] : cases) {
        SCOPED_TRACE(file);
        EXPECT_FALSE(game.send(json{{"cmd", "open_level"}, {"file", file}})["ok"].get<bool>());
        json st = game.send(R"({"cmd":"state"})");
        ASSERT_EQ(st["log"].size(), 1u) << st["log"].dump();
        EXPECT_EQ(countLines(st["log"], std::string(file) + " does not open: " + reason), 1) << st["log"].dump();
    }
}

#ifdef PLIX_HAVE_SQLITE
// Only SQLite keeps bytes that are not UTF-8 (the browser's storage holds texts).
TEST(HostileInput, StoredRecordsThatAreNotUtf8AreBadRecords) {
    support_test::TempDir dir;
    const fs::path data = dir.path() / "data";
    {
        // The block ends this game and so lets go of the store before it is opened again below.
        GameHarness first(prepared(data, support_test::assetsDir()));  // the first run seeds the store
    }
    {
        // The log is declared before the store and therefore outlives it.
        engine::Log log;
        log.setEcho(false);
        auto store = app::openGameStore(data, log);
        store->setString("UserStatistics", "{\"hintCount\":\xff}");
        store->setString("5x5_levels", "{\"levels\":[{\"fileName\":\"5x5_1.json\xfe\"}]}");
        store->setString("5x5_1.json", "{\"userMoves\":[{\"pieceName\":\"\xff\",\"startIndex\":3}]}");
    }
    GameHarness game(prepared(data, support_test::assetsDir()));
    json st = game.send(R"({"cmd":"state"})");
    ASSERT_TRUE(st["ok"].get<bool>());
    // An unreadable counter is read as 0, not as the 5 that a new player starts with.
    EXPECT_EQ(st["hintCount"], 0);
    EXPECT_EQ(countLines(st["log"], "UserStatistics is unreadable"), 1) << st["log"].dump();
    json opened = game.send(json{{"cmd", "open_level"}, {"file", "5x5_1.json"}});
    EXPECT_TRUE(opened["ok"].get<bool>()) << "the size starts from its initial list";
    // The other two bad records are met when the level opens, so their lines appear in this read
    // and not in the first.
    st = game.send(R"({"cmd":"state"})");
    EXPECT_EQ(countLines(st["log"], "5x5_levels is unreadable"), 1) << st["log"].dump();
    EXPECT_EQ(countLines(st["log"], "5x5_1.json is unreadable"), 1) << st["log"].dump();
}
#endif

// Level 1 of 5x5, then a rewarded advertisement asked for on the puzzle
// screen, watched to its end and closed.
void watchARewardedAdOnAPuzzle(GameHarness& game) {
    // A fatal assertion leaves just this function. Callers wrap the call in
    // ASSERT_NO_FATAL_FAILURE so that the test stops as well.
    ASSERT_TRUE(game.send(json{{"cmd", "open_level"}, {"file", "5x5_1.json"}})["ok"].get<bool>());
    game.send(R"({"cmd":"frames","n":30,"dt":0.02})");
    ASSERT_TRUE(game.send(R"({"cmd":"click","name":"gainButton"})")["ok"].get<bool>());
    // 60 frames of 0.02 make 1.2 seconds, longer than the countdown of 0.1 that both callers set,
    // so the close control takes the click.
    game.send(R"({"cmd":"frames","n":60,"dt":0.02})");
    ASSERT_TRUE(game.send(R"({"cmd":"click","name":"adRewardedClose"})")["ok"].get<bool>());
    game.send(R"({"cmd":"frames","n":5,"dt":0.02})");
}

TEST(HostileInput, ARewardTypeThatIsNotUtf8IsLoggedAndReportedAsValidJson) {
    support_test::TempDir dir;
    GameHarness game(prepared(dir.path() / "data", support_test::assetsDir(), "load_delay=0,countdown=0.1,reward_type=\xff\xfe"));
    ASSERT_NO_FATAL_FAILURE(watchARewardedAdOnAPuzzle(game));
    json st = game.send(R"({"cmd":"state"})");
    ASSERT_TRUE(st["ok"].get<bool>());
    // The 5 hints of a new player and the one from the reward: a type that is not UTF-8 does not
    // cost the player the hint.
    EXPECT_EQ(st["hintCount"], 6);
    // The searched bytes are U+FFFD, the Unicode replacement character. Lines are counted, so two
    // replaced bytes in one line still give 1.
    EXPECT_EQ(countLines(st["log"], "\xEF\xBF\xBD"), 1) << st["log"].dump();
}

TEST(HostileInput, TheHintCounterStopsAtItsLargestValue) {
    support_test::TempDir dir;
    const fs::path data = dir.path() / "data";
    {
        GameHarness first(prepared(data, support_test::assetsDir()));
    }
    {
        engine::Log log;
        log.setEcho(false);
        // The store is a temporary that closes at the end of this statement, before the game opens
        // the same folder.
        app::openGameStore(data, log)->setString("UserStatistics", "{\"hintCount\":2147483647}");
    }
    GameHarness game(prepared(data, support_test::assetsDir(), "load_delay=0,countdown=0.1"));
    ASSERT_NO_FATAL_FAILURE(watchARewardedAdOnAPuzzle(game));
    // The reward would bring the counter to 2147483648, one more than 32 bits can hold. It has to
    // stay where it is, and the stored text below must agree.
    EXPECT_EQ(game.send(R"({"cmd":"state"})")["hintCount"], std::numeric_limits<int32_t>::max());
    EXPECT_EQ(game.send(R"({"cmd":"pref","key":"UserStatistics"})")["text"], R"({"hintCount":2147483647})");
}

}  // namespace
}  // namespace e2e_test
