// A writer process is killed with SIGKILL at random moments; after each kill
// every key must hold the value of its last set that returned, or of the set
// that was under way, and never anything torn, empty or older.

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <chrono>
#include <cstdint>
#include <optional>
#include <random>
#include <string>
#include <thread>

#include "engine/core/Log.h"
#include "engine/store/SqlitePreferenceStore.h"
#include "tests/store/StoreTestSupport.h"

namespace {

namespace fs = std::filesystem;
using engine::SqlitePreferenceStore;

constexpr int kTextKeys = 4;
constexpr int kKeys = kTextKeys + 1;  // the last key holds an integer
constexpr int kRounds = 40;

std::string keyName(int key) { return "crash.key" + std::to_string(key); }
int keyOf(uint64_t seq) { return static_cast<int>(seq % kKeys); }

uint32_t fnv1a(std::string_view bytes) {
    uint32_t hash = 2166136261u;
    for (char c : bytes) hash = (hash ^ static_cast<uint8_t>(c)) * 16777619u;
    return hash;
}

// "seq=<n>;<payload>;sum=<8 hex digits>", payload of 0 to ~40 KB made from
// the sequence number, the sum over everything before ";sum=".
std::string makeText(uint64_t seq) {
    std::mt19937_64 random(seq);
    const size_t length = random() % 40000;
    std::string text = "seq=" + std::to_string(seq) + ";";
    for (size_t i = 0; i < length; ++i) text += static_cast<char>('!' + random() % 90);
    char sum[16];
    std::snprintf(sum, sizeof sum, "%08x", fnv1a(text));
    return text + ";sum=" + sum;
}

std::optional<uint64_t> parseText(const std::string& text) {
    if (!text.starts_with("seq=")) return std::nullopt;
    const uint64_t seq = std::stoull(text.substr(4));
    if (text != makeText(seq)) return std::nullopt;
    return seq;
}

int64_t makeInt(uint64_t seq) { return static_cast<int64_t>((seq << 16) | (fnv1a(std::to_string(seq)) & 0xffff)); }

std::optional<uint64_t> parseInt(int64_t value) {
    const uint64_t seq = static_cast<uint64_t>(value) >> 16;
    if (value < 0 || makeInt(seq) != value) return std::nullopt;
    return seq;
}

// The child: writes from `firstSeq` on and reports each set that returned.
[[noreturn]] void runWriter(const fs::path& file, uint64_t firstSeq, int reportFd) {
    alarm(30);  // never outlive a parent that failed to kill us
    engine::Log log;
    log.setEcho(false);
    auto store = SqlitePreferenceStore::open(file, log);
    if (!log.all().empty() || !store->persistent()) _exit(3);
    for (uint64_t seq = firstSeq;; ++seq) {
        const int key = keyOf(seq);
        if (key < kTextKeys) {
            store->setString(keyName(key), makeText(seq));
        } else {
            store->setInt(keyName(key), makeInt(seq));
        }
        if (write(reportFd, &seq, sizeof seq) != sizeof seq) _exit(4);
    }
}

TEST(StoreCrash, KilledWriterLeavesLastOrPendingValue) {
    store_test::TempDir dir;
    const fs::path file = dir / "prefs.sqlite3";
    std::mt19937 random(std::random_device{}());
    const uint32_t seed = random();
    random.seed(seed);
    SCOPED_TRACE("seed " + std::to_string(seed));

    std::array<std::optional<uint64_t>, kKeys> held{};  // what each key held after the last kill
    uint64_t nextSeq = 1;
    int killedMidSet = 0;
    for (int round = 0; round < kRounds; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        int fds[2];
        ASSERT_EQ(pipe(fds), 0);
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            close(fds[0]);
            runWriter(file, nextSeq, fds[1]);
        }
        close(fds[1]);

        // Kill after a random number of reported sets plus a random delay, so
        // that kills land in opening, in sets and in checkpoints.
        const int waitFor = static_cast<int>(random() % 25);
        std::optional<uint64_t> lastReturned;
        uint64_t seq = 0;
        for (int got = 0; got < waitFor && read(fds[0], &seq, sizeof seq) == sizeof seq; ++got) lastReturned = seq;
        std::this_thread::sleep_for(std::chrono::microseconds(random() % 4000));
        kill(child, SIGKILL);
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        while (read(fds[0], &seq, sizeof seq) == sizeof seq) lastReturned = seq;
        close(fds[0]);
        ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL)
            << "the writer ended by itself with status " << (WIFEXITED(status) ? WEXITSTATUS(status) : -1);

        // Sets from nextSeq to lastReturned returned; the one after may have
        // been under way.
        const uint64_t pending = lastReturned ? *lastReturned + 1 : nextSeq;
        std::array<std::optional<uint64_t>, kKeys> expected = held;
        for (uint64_t s = nextSeq; lastReturned && s <= *lastReturned; ++s) expected[keyOf(s)] = s;

        engine::Log log;
        log.setEcho(false);
        auto store = SqlitePreferenceStore::open(file, log);
        ASSERT_TRUE(log.all().empty()) << "a kill made the store look damaged: " << log.all().front();
        for (int key = 0; key < kKeys; ++key) {
            SCOPED_TRACE(keyName(key));
            std::optional<uint64_t> found;
            bool present;
            if (key < kTextKeys) {
                const std::string text = store->getString(keyName(key), "<absent>");
                present = text != "<absent>";
                if (present) {
                    found = parseText(text);
                    ASSERT_TRUE(found) << "torn or foreign text of " << text.size() << " bytes";
                }
            } else {
                const int64_t value = store->getInt(keyName(key), -1);
                present = value != -1;
                if (present) {
                    found = parseInt(value);
                    ASSERT_TRUE(found) << "torn integer " << value;
                }
            }
            const bool isPending = keyOf(pending) == key && found == pending;
            if (isPending) ++killedMidSet;
            EXPECT_TRUE(found == expected[key] || isPending)
                << "holds " << (found ? std::to_string(*found) : "nothing") << ", expected "
                << (expected[key] ? std::to_string(*expected[key]) : "nothing") << " or " << pending;
            held[key] = found;
        }
        if (HasFailure()) return;
        nextSeq = pending + 1;
    }
    RecordProperty("sets under way at a kill that landed", killedMidSet);
}

}  // namespace
