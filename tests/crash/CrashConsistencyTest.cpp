// The real program is killed with SIGKILL at random moments while it plays a
// recorded session: the first run's setup, drops, hints, a level the hints
// finish and a level the player finishes. After each kill the store must hold
// exactly the state after the last answered command or after the one in
// flight (before the first answer: the empty store or the seeded one), and the
// game must start again on it. PLIX_CRASH_KILLS sets the number of kills,
// PLIX_CRASH_SEED the seed (printed).

#include <gtest/gtest.h>
#include <fcntl.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstring>
#include <functional>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <map>
#include <optional>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include <nlohmann/json.hpp>
#include <sys/mount.h>

#include "engine/core/Log.h"
#include "engine/store/SqlitePreferenceStore.h"
#include "game/strings/NoteTexts.h"
#include "tests/support/DropPoint.h"
#include "tests/support/TestSupport.h"

namespace {

namespace fs = std::filesystem;
using nlohmann::json;
using Records = std::map<std::string, std::string>;  // key -> "t:<text>|i:<int>"
using Clock = std::chrono::steady_clock;

// Every row of the store file, as another program sees it.
Records readRecords(const fs::path& dataDir) {
    Records records;
    const fs::path file = dataDir / "prefs.sqlite3";
    if (!fs::exists(file)) return records;
    sqlite3* db = nullptr;
    if (sqlite3_open(file.c_str(), &db) != SQLITE_OK) {
        sqlite3_close(db);
        records["<unreadable>"] = "";
        return records;
    }
    sqlite3_stmt* s = nullptr;
    if (sqlite3_prepare_v2(db, "SELECT key, quote(text_value), quote(int_value) FROM prefs", -1, &s, nullptr) ==
        SQLITE_OK) {
        while (sqlite3_step(s) == SQLITE_ROW) {
            auto text = [&](int i) { return std::string(reinterpret_cast<const char*>(sqlite3_column_text(s, i))); };
            records[text(0)] = "t:" + text(1) + "|i:" + text(2);
        }
    }
    sqlite3_finalize(s);
    sqlite3_close(db);
    return records;
}

// The game with its standard input and output on pipes.
class Game {
public:
    // `environment`: NAME=VALUE settings for the game's process.
    explicit Game(const fs::path& dataDir, const std::vector<std::string>& environment = {}) {
        int in[2];
        int out[2];
        if (pipe2(in, O_CLOEXEC) != 0 || pipe2(out, O_CLOEXEC) != 0) throw std::runtime_error("pipe");
        const std::string binary = (support_test::buildDir() / "app" / "plix").string();
        const std::string data = dataDir.string();
        const std::string assets = support_test::assetsDir().string();
        pid_ = fork();
        if (pid_ == 0) {
            dup2(in[0], 0);
            dup2(out[1], 1);
            const int devNull = open("/dev/null", O_WRONLY);
            dup2(devNull, 2);
            alarm(120);  // never outlive a test that failed to kill us
            for (const std::string& setting : environment) putenv(const_cast<char*>(setting.c_str()));
            execl(binary.c_str(), binary.c_str(), "--headless", "--seed", "3", "--lang", "English", "--data-dir",
                  data.c_str(), "--assets", assets.c_str(), static_cast<char*>(nullptr));
            _exit(127);
        }
        close(in[0]);
        close(out[1]);
        toGame_ = in[1];
        fromGame_ = out[0];
    }
    ~Game() {
        if (toGame_ >= 0) close(toGame_);
        if (fromGame_ >= 0) close(fromGame_);
        if (pid_ > 0) {
            kill(pid_, SIGKILL);
            waitpid(pid_, nullptr, 0);
        }
    }

    void sendLine(const std::string& line) {
        const std::string data = line + "\n";
        size_t done = 0;
        while (done < data.size()) {
            ssize_t n = write(toGame_, data.data() + done, data.size() - done);
            if (n <= 0) throw std::runtime_error("the game stopped reading");
            done += static_cast<size_t>(n);
        }
    }
    // The next reply line; nullopt when the game has gone.
    std::optional<std::string> readReply() {
        for (;;) {
            auto end = buffer_.find('\n');
            if (end != std::string::npos) {
                std::string line = buffer_.substr(0, end);
                buffer_.erase(0, end + 1);
                return line;
            }
            char chunk[65536];
            ssize_t n = read(fromGame_, chunk, sizeof chunk);
            if (n <= 0) return std::nullopt;
            buffer_.append(chunk, static_cast<size_t>(n));
        }
    }
    json command(const json& c) {
        sendLine(c.dump());
        auto reply = readReply();
        if (!reply) throw std::runtime_error("no reply to " + c.dump());
        return json::parse(*reply);
    }
    void killNow() {
        kill(pid_, SIGKILL);
        waitpid(pid_, nullptr, 0);
        pid_ = -1;
    }
    int finish() {
        close(toGame_);
        toGame_ = -1;
        int status = 0;
        waitpid(pid_, &status, 0);
        pid_ = -1;
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }

private:
    pid_t pid_ = -1;
    int toGame_ = -1;
    int fromGame_ = -1;
    std::string buffer_;
};

// Plays the session live, writing down each command and the store after its reply.
struct Recording {
    std::vector<std::string> lines;
    Records seeded;                 // after the first run's setup
    std::vector<Records> after;     // after each command's reply
    double seconds = 0;
};

Recording record(const fs::path& dataDir) {
    Recording r;
    const auto started = Clock::now();
    Game game(dataDir);
    auto send = [&](const json& c) {
        json reply = game.command(c);
        r.lines.push_back(c.dump());
        r.after.push_back(readRecords(dataDir));
        return reply;
    };
    auto frames = [&](int n) { send({{"cmd", "frames"}, {"n", n}, {"dt", 0.02}}); };
    auto drag = [&](double fx, double fy, double tx, double ty) {
        send({{"cmd", "pointer"}, {"x", fx}, {"y", fy}});
        send({{"cmd", "down"}});
        frames(1);
        for (int i = 1; i <= 4; ++i) {
            send({{"cmd", "pointer"}, {"x", fx + (tx - fx) * i / 4.0}, {"y", fy + (ty - fy) * i / 4.0}});
            frames(1);
        }
        send({{"cmd", "up"}});
        frames(2);
    };
    auto tapButton = [&](const std::string& name) {
        json s = send({{"cmd", "state"}});
        if (!s["buttons"].contains(name)) throw std::runtime_error("no button " + name);
        send({{"cmd", "pointer"}, {"x", s["buttons"][name][0]}, {"y", s["buttons"][name][1]}});
        send({{"cmd", "down"}});
        frames(1);
        send({{"cmd", "up"}});
        frames(1);
    };
    // Drags the tray pieces onto their solved places, the first `count` of them.
    auto placePieces = [&](size_t count) {
        json s = send({{"cmd", "state"}});
        size_t placed = 0;
        for (const json& piece : s["pieces"]) {
            if (placed == count) break;
            if (piece["currentStartIndex"].get<int>() != -1 || piece["placedByHint"].get<bool>()) continue;
            json to = send(support_test::solvedDropPoint(s, piece));
            drag(piece["handle"][0].get<double>(), piece["handle"][1].get<double>(), to["x"].get<double>(),
                 to["y"].get<double>());
            ++placed;
        }
    };

    // The first command's reply comes after the setup.
    r.seeded = [&] {
        game.command({{"cmd", "state"}});
        return readRecords(dataDir);
    }();
    r.lines.push_back(json({{"cmd", "state"}}).dump());
    r.after.push_back(r.seeded);

    send({{"cmd", "open_level"}, {"file", "5x5_1.json"}});
    frames(5);
    placePieces(1);                 // a drop
    tapButton("useHintButton");     // a hint
    frames(30);
    placePieces(100);               // the rest: the level ends
    frames(10);
    // It opens only when the level end unlocked it.
    EXPECT_EQ(send({{"cmd", "open_level"}, {"file", "5x5_2.json"}})["ok"], true);
    frames(5);
    for (int i = 0; i < 12; ++i) {  // hints until the level ends (and past it)
        tapButton("useHintButton");
        frames(25);
    }
    json last = send({{"cmd", "state"}});
    r.seconds = std::chrono::duration<double>(Clock::now() - started).count();
    EXPECT_EQ(game.finish(), 0);
    EXPECT_EQ(last["screenEnded"], true) << "the hints finish the second level";
    return r;
}

std::string describe(const Records& records) {
    std::string text;
    for (const auto& [key, value] : records) {
        if (key.find("_levels") != std::string::npos) {
            text += key + "=<" + std::to_string(value.size()) + " bytes> ";
        } else {
            text += key + "=" + value + " ";
        }
    }
    return text;
}

TEST(CrashConsistency, AfterAnyKillTheStoreHoldsTheStateBeforeOrAfterEachCommand) {
    const char* killsEnv = std::getenv("PLIX_CRASH_KILLS");
    const int kills = killsEnv ? std::atoi(killsEnv) : 100;
    const char* seedEnv = std::getenv("PLIX_CRASH_SEED");
    const uint64_t seed = seedEnv ? std::strtoull(seedEnv, nullptr, 10) : std::random_device{}();
    std::printf("crash consistency: %d kills, PLIX_CRASH_SEED=%llu\n", kills, static_cast<unsigned long long>(seed));
    std::mt19937_64 random(seed);

    support_test::TempDir dir;
    const Recording ref = record(dir.path() / "reference");
    ASSERT_FALSE(HasFailure());
    ASSERT_EQ(ref.lines.size(), ref.after.size());
    // The session really writes: a level end and hints change the store.
    ASSERT_NE(ref.after.back(), ref.seeded);

    int torn = 0;
    int beforeFirstReply = 0;
    for (int trial = 0; trial < kills; ++trial) {
        const fs::path data = dir.path() / ("kill" + std::to_string(trial));
        const double killAt = std::uniform_real_distribution<double>(0, ref.seconds)(random);
        int answered = -1;  // the index of the last command answered
        {
            Game game(data);
            const auto started = Clock::now();
            std::thread killer;
            std::atomic<bool> killed{false};
            killer = std::thread([&] {
                std::this_thread::sleep_until(started + std::chrono::duration<double>(killAt));
                killed = true;
                game.killNow();
            });
            for (size_t i = 0; i < ref.lines.size() && !killed; ++i) {
                try {
                    game.sendLine(ref.lines[i]);
                } catch (const std::exception&) {
                    break;
                }
                if (!game.readReply()) break;
                answered = static_cast<int>(i);
            }
            killer.join();
        }
        if (answered < 0) ++beforeFirstReply;
        const Records got = readRecords(data);
        std::vector<const Records*> allowed;
        static const Records kEmpty;
        if (answered < 0) {
            allowed = {&kEmpty, &ref.seeded, &ref.after[0]};
        } else {
            allowed.push_back(&ref.after[static_cast<size_t>(answered)]);
            if (static_cast<size_t>(answered) + 1 < ref.after.size()) {
                allowed.push_back(&ref.after[static_cast<size_t>(answered) + 1]);
            }
        }
        bool matches = false;
        for (const Records* a : allowed) matches = matches || *a == got;
        if (!matches) {
            ++torn;
            ADD_FAILURE() << "kill " << trial << " at " << killAt << " s, last answered command " << answered << " ("
                          << (answered >= 0 ? ref.lines[static_cast<size_t>(answered)] : "none")
                          << "): the store holds " << describe(got) << "\nexpected "
                          << describe(*allowed.front());
        }

        // The game starts again on what the kill left, and a half-done first
        // run is done over whole.
        Game again(data);
        json reply = again.command({{"cmd", "state"}});
        EXPECT_TRUE(reply["ok"].get<bool>());
        EXPECT_EQ(again.finish(), 0);
        const Records restarted = readRecords(data);
        EXPECT_EQ(restarted, got.empty() ? ref.seeded : got) << "kill " << trial;
        fs::remove_all(data);
    }
    std::printf("crash consistency: %d kills, %d before the first reply, %d torn\n", kills, beforeFirstReply, torn);
}

// --- a store that cannot be written when the game starts ----------------

// A player with progress: three hints left, levels 2 and 3 of 5x5 open.
void makeProgress(const fs::path& dataDir) {
    {
        Game first(dataDir);  // the first run's setup
        first.command({{"cmd", "state"}});
        EXPECT_EQ(first.finish(), 0);
    }
    engine::Log log;
    log.setEcho(false);
    auto store = engine::SqlitePreferenceStore::open(dataDir / "prefs.sqlite3", log);
    store->setString("UserStatistics", R"({"hintCount":3})");
    json levels = json::parse(store->getString("5x5_levels"));
    levels["levels"][1]["unlocked"] = true;
    levels["levels"][2]["unlocked"] = true;
    store->setString("5x5_levels", levels.dump());
}

// A short session on that progress: the progress shows, then a hint, then
// (after `between`, where a test frees the disk) another hint. Returns the
// replies of the three `state` commands.
std::vector<json> playOnProgress(Game& game, const std::function<void()>& between = {}) {
    std::vector<json> states;
    states.push_back(game.command({{"cmd", "state"}}));
    EXPECT_EQ(game.command({{"cmd", "open_level"}, {"file", "5x5_3.json"}})["ok"], true) << "level 3 is open";
    game.command({{"cmd", "frames"}, {"n", 5}, {"dt", 0.02}});
    game.command({{"cmd", "click"}, {"name", "useHintButton"}});
    game.command({{"cmd", "frames"}, {"n", 30}, {"dt", 0.02}});
    states.push_back(game.command({{"cmd", "state"}}));
    if (between) between();
    game.command({{"cmd", "click"}, {"name", "useHintButton"}});
    game.command({{"cmd", "frames"}, {"n", 30}, {"dt", 0.02}});
    states.push_back(game.command({{"cmd", "state"}}));
    return states;
}

bool showsNote(const json& state) {
    const std::string note(PlixData::noteText(PlixData::Note::ProgressNotSaved, "English"));
    for (const auto& [name, text] : state["labels"].items()) {
        if (text == note) return true;
    }
    return false;
}

class UnwritableAtStart : public ::testing::Test {
protected:
    void SetUp() override {
        makeProgress(progress);
        ASSERT_FALSE(HasFailure());
        // What the session leaves on a disk that takes every write.
        fs::copy(progress, dir.path() / "control", fs::copy_options::recursive);
        Game game(dir.path() / "control");
        playOnProgress(game);
        EXPECT_EQ(game.finish(), 0);
        expected = readRecords(dir.path() / "control");
        ASSERT_NE(expected, readRecords(progress)) << "the session writes";
    }
    // The session on `data` must show the progress and leave `expected`.
    void expectShownAndKept(const std::vector<json>& states, const fs::path& data, const std::string& what) {
        ASSERT_EQ(states.size(), 3u);
        EXPECT_EQ(states[0]["hintCount"], 3) << what << ": the progress shows at the start";
        EXPECT_EQ(states[1]["hintCount"], 2) << what;
        EXPECT_EQ(states[2]["hintCount"], 1) << what;
        EXPECT_EQ(readRecords(data), expected) << what << ": the store holds " << describe(readRecords(data));
    }

    support_test::TempDir dir;
    fs::path progress = dir.path() / "progress";
    Records expected;
};

// One write of the opening refused, for each of its writes in turn (a full
// disk's ENOSPC and a failing disk's EIO by turns).
TEST_F(UnwritableAtStart, AWriteRefusedAtEachWriteOfTheOpeningLosesNothing) {
#ifndef PLIX_WRITE_FAULTS
    GTEST_SKIP() << "built without the write-fault library";
#else
    const fs::path countFile = dir.path() / "count";
    auto faults = [&](const fs::path& data, long at, int error) {
        return std::vector<std::string>{
            std::string("LD_PRELOAD=") + PLIX_WRITE_FAULTS, "PLIX_FAULT_DIR=" + fs::absolute(data).string(),
            "PLIX_FAULT_AT=" + std::to_string(at), "PLIX_FAULT_ERRNO=" + std::to_string(error),
            "PLIX_FAULT_COUNT=" + countFile.string(), "ASAN_OPTIONS=verify_asan_link_order=0:detect_leaks=0"};
    };
    long opening = 0;
    {
        const fs::path data = dir.path() / "counted";
        fs::copy(progress, data, fs::copy_options::recursive);
        Game game(data, faults(data, 0, 0));
        game.command({{"cmd", "state"}});
        opening = std::stol(support_test::readFile(countFile));
        EXPECT_EQ(game.finish(), 0);
    }
    ASSERT_GT(opening, 0) << "the opening writes";
    std::printf("unwritable at the start: %ld writes in the opening\n", opening);
    for (long at = 1; at <= opening; ++at) {
        const int error = at % 2 ? ENOSPC : EIO;
        const std::string what = "write " + std::to_string(at) + " refused with " + std::strerror(error);
        const fs::path data = dir.path() / ("fault" + std::to_string(at));
        fs::copy(progress, data, fs::copy_options::recursive);
        Game game(data, faults(data, at, error));
        const std::vector<json> states = playOnProgress(game);
        EXPECT_EQ(game.finish(), 0) << what;
        expectShownAndKept(states, data, what);
        fs::remove_all(data);
    }
#endif
}

// A real small disk, full or read-only when the game starts, with room
// again later: a tmpfs (CI runs as root); skipped where it cannot be mounted.
TEST_F(UnwritableAtStart, AFullOrReadOnlyDiskShowsTheProgressAndTakesTheRunWhenItHasRoom) {
    const fs::path mountPoint = dir.path() / "small";
    fs::create_directories(mountPoint);
    if (mount("tmpfs", mountPoint.c_str(), "tmpfs", 0, "size=1m") != 0) GTEST_SKIP() << "cannot mount a tmpfs here";
    struct Unmount {
        fs::path at;
        ~Unmount() { umount2(at.c_str(), MNT_DETACH); }
    } unmount{mountPoint};
    auto remount = [&](bool readOnly) {
        ASSERT_EQ(mount("tmpfs", mountPoint.c_str(), "tmpfs", MS_REMOUNT | (readOnly ? MS_RDONLY : 0), "size=1m"), 0);
    };
    const fs::path filler = mountPoint / "filler";
    auto fill = [&] {
        FILE* f = std::fopen(filler.c_str(), "w");
        ASSERT_NE(f, nullptr);
        const std::string block(1024, 'x');
        while (std::fwrite(block.data(), 1, block.size(), f) == block.size() && std::fflush(f) == 0) {
        }
        std::fclose(f);
    };
    struct Case {
        const char* what;
        bool readOnly;
        bool withLockFile;  // a folder of earlier runs has one; a copied one may not
    };
    const Case cases[] = {{"a full disk", false, true},
                          {"a read-only folder", true, true},
                          {"a read-only folder without a lock file", true, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const fs::path data = mountPoint / "data";
        fs::remove_all(data);
        fs::copy(progress, data, fs::copy_options::recursive);
        if (!c.withLockFile) fs::remove(data / "plix.lock");
        if (c.readOnly) {
            ASSERT_NO_FATAL_FAILURE(remount(true));
        } else {
            ASSERT_NO_FATAL_FAILURE(fill());
        }
        std::vector<json> states;
        {
            Game game(data);
            states = playOnProgress(game, [&] {
                if (c.readOnly) {
                    remount(false);
                } else {
                    fs::remove(filler);
                }
            });
            EXPECT_EQ(game.finish(), 0);
        }
        EXPECT_TRUE(showsNote(states[0]) || showsNote(states[1])) << "the player is told: " << states[1]["labels"].dump();
        expectShownAndKept(states, data, c.what);
        // And the next run starts on it.
        Game again(data);
        EXPECT_EQ(again.command({{"cmd", "state"}})["hintCount"], 1);
        EXPECT_EQ(again.finish(), 0);
    }
}

}  // namespace

