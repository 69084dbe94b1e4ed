// The program itself, run headless as CI and the automation driver run it.

#include <gtest/gtest.h>

#include <sys/mount.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <random>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "engine/store/SqlitePreferenceStore.h"
#include "game/strings/NoteTexts.h"
#include "tests/support/TestSupport.h"

#include <sstream>
#include <unistd.h>

namespace {

// Starts the built plix binary through the shell and judges it from outside: by its exit status,
// its reply lines, its error text and the store it leaves behind. Sessions fixed beforehand go
// through run() with input and output redirected; where the game must stay alive while the test
// acts, popen holds its input open and pclose ends it. Data folders lie in fresh temporary
// directories, so one test's progress cannot leak into another. Stores are opened for checking
// after the game has exited, so the checks read what was really saved.
std::string plixBinary() { return (support_test::buildDir() / "app" / "plix").string(); }

// The shell passes on the status of the game. A game ended by a signal comes back as 128 plus the
// signal number or, if the shell itself ended that way, as -1; neither equals the 0, 1 or 2 the
// tests expect.
int run(const std::string& command) {
    int status = std::system(command.c_str());
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

}  // namespace

TEST(HeadlessRun, WithItsInputClosedTheGameStartsSeedsAndExitsCleanly) {
    support_test::TempDir dir;
    auto data = dir.path() / "data";
    // Input from /dev/null ends at once: the game gets no command, so what the store holds
    // afterwards comes from start and exit alone.
    ASSERT_EQ(run(plixBinary() + " --headless --data-dir " + data.string() + " </dev/null 2>/dev/null"), 0);

    engine::Log log;
    log.setEcho(false);
    auto store = engine::SqlitePreferenceStore::open(engine::preferenceFile(data), log);
    // The fallback 0 differs from the expected 1, so a missing key cannot pass by its default.
    EXPECT_EQ(store->getInt("GameDataCreated", 0), 1);
    EXPECT_EQ(store->getString("UserStatistics"), R"({"hintCount":5})");
    EXPECT_FALSE(store->getString("15x15_levels").empty());
}

TEST(HeadlessRun, AnswersEachCommandLineAndSurvivesMalformedOnes) {
    support_test::TempDir dir;
    auto out = dir.path() / "out.txt";
    // The malformed line stands between two good ones, so the third reply shows that the game read
    // on after the error.
    std::string input = "{\"cmd\":\"pref\",\"key\":\"UserSettings\"}\nnot json\n{\"cmd\":\"frames\",\"n\":3,\"dt\":0.02}\n";
    support_test::writeFile(dir.path() / "in.txt", input);
    ASSERT_EQ(run(plixBinary() + " --headless --data-dir " + (dir.path() / "d").string() + " <" +
                  (dir.path() / "in.txt").string() + " >" + out.string() + " 2>/dev/null"),
              0);
    std::string text = support_test::readFile(out);
    // The stored text is JSON itself, so its quotes come back escaped inside the reply. The match
    // is on exact bytes, key order included.
    EXPECT_NE(text.find(R"({"ok":true,"text":"{\"sound\":1}","int":0})"), std::string::npos) << text;
    EXPECT_NE(text.find(R"({"ok":false,"error":)"), std::string::npos) << text;
    // One reply line per input line, errors included, lets a driver pair the nth reply with the
    // nth command.
    EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 3);
}

TEST(HeadlessRun, ABadCommandLineExitsWithStatusTwo) {
    // These tests expect 2 for a refused command line, 1 for a data folder that cannot be used and
    // 0 for a normal end.
    EXPECT_EQ(run(plixBinary() + " --no-such-option </dev/null >/dev/null 2>&1"), 2);
    // A language the game does not speak is refused, with the forms it takes.
    support_test::TempDir dir;
    const auto err = dir.path() / "err.txt";
    EXPECT_EQ(run(plixBinary() + " --headless --lang xx_XX --data-dir " + (dir.path() / "d").string() +
                  " </dev/null >/dev/null 2>" + err.string()),
              2);
    const std::string message = support_test::readFile(err);
    EXPECT_NE(message.find("plix: --lang xx_XX: "), std::string::npos) << message;
    EXPECT_NE(message.find("German (de)"), std::string::npos) << message;
    EXPECT_FALSE(std::filesystem::exists(dir.path() / "d")) << "refused before anything was stored";
}

TEST(HeadlessRun, ALocaleOnTheCommandLinePicksTheLanguage) {
    support_test::TempDir dir;
    support_test::writeFile(dir.path() / "in.txt", "{\"cmd\":\"frames\",\"n\":3,\"dt\":0.02}\n{\"cmd\":\"state\"}\n");
    const auto out = dir.path() / "out.txt";
    ASSERT_EQ(run(plixBinary() + " --headless --lang de_DE.UTF-8 --data-dir " + (dir.path() / "d").string() + " <" +
                  (dir.path() / "in.txt").string() + " >" + out.string() + " 2>/dev/null"),
              0);
    std::istringstream lines(support_test::readFile(out));
    std::string line;
    // This first read drops the reply to frames; the next one overwrites it with the reply to
    // state.
    std::getline(lines, line);
    ASSERT_TRUE(std::getline(lines, line));
    const nlohmann::json state = nlohmann::json::parse(line);
    // A label is checked rather than the option, so the language must have reached the screen.
    EXPECT_EQ(state["labels"]["PlayText"], "Spielen") << line;
}

TEST(HeadlessRun, ASecondGameOnTheSameDataFolderExitsWithStatusOneAndNamesTheFolder) {
    support_test::TempDir dir;
    const auto data = dir.path() / "data";
    // The first game waits on its input, which stays open until pclose.
    FILE* first = popen((plixBinary() + " --headless --data-dir " + data.string() + " >/dev/null 2>&1").c_str(), "w");
    ASSERT_NE(first, nullptr);
    std::fputs("{\"cmd\":\"state\"}\n", first);
    // The stream to the pipe is buffered: without the flush the command would stay in this process
    // until pclose.
    std::fflush(first);
    // The first game holds the lock once it has answered; wait for its store.
    for (int i = 0; i < 200 && !std::filesystem::exists(engine::preferenceFile(data)); ++i) usleep(20000);
    // The poll gives up after about 200 x 20 ms = 4 s. That the file exists does not say its
    // opening is complete, hence the further 0.2 s.
    usleep(200000);
    // Both ways of starting must respect the lock. With the display variables removed, the
    // windowed start has no desktop to reach, yet must still report the folder.
    for (const char* mode : {" --headless", " --frames 1"}) {
        SCOPED_TRACE(mode);
        const auto err = dir.path() / "err.txt";
        EXPECT_EQ(run("env -u DISPLAY -u WAYLAND_DISPLAY " + plixBinary() + mode + " --data-dir " + data.string() +
                      " </dev/null >/dev/null 2>" + err.string()),
                  1);
        const std::string message = support_test::readFile(err);
        EXPECT_NE(message.find(data.string()), std::string::npos) << message;
        EXPECT_NE(message.find("in use by another game"), std::string::npos) << message;
    }
    // pclose ends the first game's input and waits for its exit, so the run below cannot overlap
    // with it. Status 0 also shows that the refused games did not bring it down.
    EXPECT_EQ(WEXITSTATUS(pclose(first)), 0);
    // Once the first has gone, the folder is free again.
    EXPECT_EQ(run(plixBinary() + " --headless --data-dir " + data.string() + " </dev/null >/dev/null 2>&1"), 0);
}

// A lock file that is not one would let two games share the folder: no game
// starts on it, and the message names the file and what is wrong with it.
TEST(HeadlessRun, ABrokenLockFileStopsTheGameWithStatusOneAndAMessageNamingTheFile) {
    // `what` names the case in the trace and also picks the setup below; `says` is the message's
    // text right after the lock file's path.
    struct Case {
        const char* what;
        const char* says;
    };
    const Case cases[] = {{"folder", "is a folder"}, {"dangling link", "is a symbolic link that leads nowhere"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        support_test::TempDir dir;
        const auto data = dir.path() / "data";
        std::filesystem::create_directories(data);
        const auto lock = data / "plix.lock";
        if (std::string(c.what) == "folder") {
            std::filesystem::create_directory(lock);
        } else {
            // The link's target is not created. std::filesystem::exists follows links and would
            // call this lock absent, and a plain creating open would make the target elsewhere.
            std::filesystem::create_symlink(dir.path() / "nowhere", lock);
        }
        for (const char* mode : {" --headless", " --frames 1"}) {
            SCOPED_TRACE(mode);
            const auto err = dir.path() / "err.txt";
            EXPECT_EQ(run("env -u DISPLAY -u WAYLAND_DISPLAY " + plixBinary() + mode + " --data-dir " + data.string() +
                          " </dev/null >/dev/null 2>" + err.string()),
                      1);
            const std::string message = support_test::readFile(err);
            EXPECT_NE(message.find("plix: the lock file " + lock.string() + " " + c.says), std::string::npos) << message;
        }
        EXPECT_FALSE(std::filesystem::exists(engine::preferenceFile(data))) << "the game did not start";
    }
}

TEST(HeadlessRun, RandomBytesOnTheInputGetValidJsonRepliesAndStatusZero) {
    support_test::TempDir dir;
    // The C++ standard fixes the sequence of mt19937, so seed 11 gives the same bytes on each run
    // and a failure can be repeated.
    std::mt19937 random(11);
    std::string bytes(200000, '\0');
    for (char& c : bytes) c = static_cast<char>(random() % 256);
    // The leading newline ends whatever partial line the random bytes left; without it the command
    // would be glued to that line.
    bytes += "\n{\"cmd\":\"state\"}\n";
    support_test::writeFile(dir.path() / "in.bin", bytes);
    const auto out = dir.path() / "out.txt";
    ASSERT_EQ(run(plixBinary() + " --headless --data-dir " + (dir.path() / "d").string() + " <" +
                  (dir.path() / "in.bin").string() + " >" + out.string() + " 2>/dev/null"),
              0);
    std::istringstream replies(support_test::readFile(out));
    std::string line;
    size_t count = 0;
    nlohmann::json last;
    while (std::getline(replies, line)) {
        // The parser also rejects ill-formed UTF-8, so a reply that echoed raw input bytes would
        // fail here.
        ASSERT_NO_THROW(last = nlohmann::json::parse(line)) << line;
        ++count;
    }
    // One byte in 256 is a newline on average, so 200000 bytes hold about 781 lines. More than 100
    // replies shows that the game did not stop early.
    EXPECT_GT(count, 100u);
    EXPECT_EQ(last["ok"], true) << "the last line, a real command, was answered";
}

TEST(HeadlessRun, AStoreMarkThatIsNoIntegerCountsAsSetUp) {
    support_test::TempDir dir;
    const auto data = dir.path() / "data";
    {
        // The scope destroys the test's store before the game opens the same file.
        engine::Log log;
        log.setEcho(false);
        auto store = engine::SqlitePreferenceStore::open(engine::preferenceFile(data), log);
        store->setString("GameDataCreated", "yes");
        // Nine differs from the 5 of a fresh setup, which tells a kept store from one seeded
        // again.
        store->setString("UserStatistics", R"({"hintCount":9})");
    }
    const auto out = dir.path() / "out.txt";
    support_test::writeFile(dir.path() / "in.txt", "{\"cmd\":\"state\"}\n");
    ASSERT_EQ(run(plixBinary() + " --headless --data-dir " + data.string() + " <" + (dir.path() / "in.txt").string() +
                  " >" + out.string() + " 2>/dev/null"),
              0);
    // One command gives one reply, so the whole output parses as a single JSON value.
    auto st = nlohmann::json::parse(support_test::readFile(out));
    EXPECT_EQ(st["hintCount"], 9) << "not seeded again";
    bool logged = false;
    for (const auto& l : st["log"]) logged = logged || l.get<std::string>().find("GameDataCreated holds no integer") != std::string::npos;
    EXPECT_TRUE(logged) << st["log"].dump();
}

// A real small disk: a tmpfs of 200 kB, mounted where the system lets us (CI
// runs as root); skipped elsewhere.
TEST(HeadlessRun, OnAFullDiskThePlayerIsToldOnceAndTheProgressIsWrittenWhenThereIsRoomAgain) {
    support_test::TempDir dir;
    const auto mountPoint = dir.path() / "small";
    std::filesystem::create_directories(mountPoint);
    if (mount("tmpfs", mountPoint.c_str(), "tmpfs", 0, "size=200k") != 0) GTEST_SKIP() << "cannot mount a tmpfs here";
    // Declared after `dir` and so destroyed before it: the tmpfs is detached before the temporary
    // directory goes, also when an ASSERT returns early. MNT_DETACH works even while a game still
    // has files open there.
    struct Unmount {
        std::filesystem::path at;
        ~Unmount() { umount2(at.c_str(), MNT_DETACH); }
    } unmount{mountPoint};
    const auto filler = mountPoint / "filler";
    const auto data = mountPoint / "data";
    // The replies go outside the small disk, so they still arrive when it is full.
    const auto outFile = dir.path() / "out.txt";
    const std::string game = plixBinary() + " --headless --seed 3 --lang German --data-dir " + data.string();
    FILE* p = popen((game + " >" + outFile.string() + " 2>/dev/null").c_str(), "w");
    ASSERT_NE(p, nullptr);
    auto send = [&](const std::string& line) {
        std::fputs((line + "\n").c_str(), p);
        std::fflush(p);
    };
    // Reads from the start of the file each time, so element i answers the command sent as number
    // i, counted from 0.
    auto replies = [&] {
        std::vector<nlohmann::json> got;
        std::istringstream lines(support_test::readFile(outFile));
        for (std::string line; std::getline(lines, line);) got.push_back(nlohmann::json::parse(line));
        return got;
    };
    // Polls for about 500 x 10 ms = 5 s. A failed ASSERT leaves just the lambda, so callers wrap
    // it in ASSERT_NO_FATAL_FAILURE to stop the test.
    auto waitFor = [&](size_t n) {
        for (int i = 0; i < 500 && replies().size() < n; ++i) usleep(10000);
        ASSERT_EQ(replies().size(), n);
    };
    send(R"({"cmd":"frames","n":5,"dt":0.02})");
    send(R"({"cmd":"state"})");
    // Without this wait the filler could take the room while the first setup is still being
    // written.
    ASSERT_NO_FATAL_FAILURE(waitFor(2));
    {
        // The disk fills up after the first run's setup.
        FILE* f = std::fopen(filler.c_str(), "w");
        ASSERT_NE(f, nullptr);
        std::string block(1024, 'x');
        // The flush pushes each block out of the stdio buffer, so a full disk shows at once as a
        // failed write or flush.
        while (std::fwrite(block.data(), 1, block.size(), f) == block.size() && std::fflush(f) == 0) {
        }
        std::fclose(f);
    }
    send(R"({"cmd":"open_level","file":"5x5_1.json"})");
    send(R"({"cmd":"frames","n":5,"dt":0.02})");
    send(R"({"cmd":"click","name":"useHintButton"})");
    send(R"({"cmd":"frames","n":5,"dt":0.02})");
    send(R"({"cmd":"state"})");
    // One hint per movable piece: the hints before the last one, then the one
    // that ends the level.
    const int pieces = static_cast<int>(
        nlohmann::json::parse(support_test::readFile(support_test::assetsDir() / "game_data" / "5x5_1.json"))["pieces"].size());
    // One piece is for the hint already sent and one for the hint that ends the level. The check
    // also keeps pieces - 2 from going negative before the cast to size_t.
    ASSERT_GE(pieces, 2);
    for (int i = 2; i < pieces; ++i) {
        send(R"({"cmd":"click","name":"useHintButton"})");
        send(R"({"cmd":"frames","n":30,"dt":0.02})");
    }
    // Two commands per turn of the loop: four pieces, for example, give two turns and four more
    // replies.
    const size_t more = 2 * static_cast<size_t>(pieces - 2);
    send(R"({"cmd":"click","name":"useHintButton"})");  // this hint ends the level
    send(R"({"cmd":"frames","n":200,"dt":0.02})");
    send(R"({"cmd":"state"})");
    // Seven replies up to the first hint's state and three around the last hint make ten. The
    // filler must stay until they are in, or the level end might find room to save.
    ASSERT_NO_FATAL_FAILURE(waitFor(10 + more));
    std::filesystem::remove(filler);  // room again: the next save writes everything
    send(R"({"cmd":"open_level","file":"5x5_2.json"})");
    send(R"({"cmd":"frames","n":5,"dt":0.02})");
    send(R"({"cmd":"state"})");
    ASSERT_EQ(WEXITSTATUS(pclose(p)), 0);

    const auto got = replies();
    // The indexes below follow the sending order: 6 is the state after the first hint, 9 + more
    // the state after the level end, 10 + more the reply to opening the next level and 12 + more
    // the last state.
    ASSERT_EQ(got.size(), 13u + more);
    const std::string note(PlixData::noteText(PlixData::Note::ProgressNotSaved, "German"));
    // Searches the texts of all labels, so the check does not depend on which label carries the
    // note.
    auto showsNote = [&](const nlohmann::json& state) {
        for (const auto& [name, text] : state["labels"].items()) {
            if (text == note) return true;
        }
        return false;
    };
    // Counts matching lines instead of just finding one, so that a message repeated at each failed
    // save would show.
    auto logged = [&](const nlohmann::json& state, const std::string& part) {
        int n = 0;
        for (const auto& l : state["log"]) n += l.get<std::string>().find(part) != std::string::npos;
        return n;
    };
    EXPECT_FALSE(showsNote(got[1]));
    const nlohmann::json& during = got[6];
    EXPECT_TRUE(showsNote(during)) << "the note, in the player's language: " << during["labels"].dump();
    EXPECT_EQ(logged(during, "Preference store could not"), 1) << during["log"].dump();
    EXPECT_EQ(during["hintCount"], 4) << "the game goes on with what it could not save";
    EXPECT_FALSE(showsNote(got[9 + more])) << "once per run";
    EXPECT_EQ(got[9 + more]["screenEnded"], true);
    const nlohmann::json& after = got[12 + more];
    EXPECT_EQ(got[10 + more]["ok"], true) << "the level end unlocked the next level";
    // Each piece cost one hint of the initial five: a level of four pieces leaves 1.
    EXPECT_EQ(after["hintCount"], 5 - pieces);
    EXPECT_EQ(logged(after, "saves again"), 1) << after["log"].dump();

    engine::Log log;
    log.setEcho(false);
    auto store = engine::SqlitePreferenceStore::open(engine::preferenceFile(data), log);
    EXPECT_EQ(store->getInt("GameDataCreated", 0), 1);
    EXPECT_EQ(store->getString("UserStatistics"), R"({"hintCount":)" + std::to_string(5 - pieces) + "}");
    auto detail = nlohmann::json::parse(store->getString("5x5_1.json"));
    EXPECT_EQ(detail["usedHints"].size(), 1u) << "the solving hint, in the record the level end began";
    auto levels = nlohmann::json::parse(store->getString("5x5_levels"));
    // Index 1 is the second level, the one opened above as 5x5_2.json.
    EXPECT_EQ(levels["levels"][1]["unlocked"], true) << "the level end made while the disk was full is on disk";
    auto types = nlohmann::json::parse(store->getString("LevelTypes"));
    EXPECT_EQ(types["levelTypes"][0]["solvedCount"], 1);
    // The second level was opened but not played, so its record exists with both lists empty.
    EXPECT_EQ(store->getString("5x5_2.json"), R"({"userMoves":[],"usedHints":[]})");
}
