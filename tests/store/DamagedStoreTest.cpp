/*
 * Plants unusable files where the preference store expects its database, opens them through
 * SqlitePreferenceStore, and checks that the old bytes survive under a new name while a working
 * store takes their place. The make functions each write one kind of damage, and the parameterized
 * test runs the same steps over them: plant, remember the bytes, open, compare the moved file,
 * write, reopen. The fixture gives each test its own folder, path and log. Log lines add up across
 * the opens within a test, so the expected line count doubles as a count of the damage reported so
 * far.
 */
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <functional>
#include <random>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/store/SqlitePreferenceStore.h"
#include "tests/store/StoreTestSupport.h"

namespace {

namespace fs = std::filesystem;
using engine::SqlitePreferenceStore;

// The generator's sequence is fixed by the C++ standard, so one size and seed give the same bytes
// on every run and a failure can be repeated. Each draw is cut to its low eight bits.
std::string randomBytes(size_t size, uint32_t seed) {
    std::mt19937 random(seed);
    std::string bytes(size, '\0');
    for (char& c : bytes) c = static_cast<char>(random() & 0xff);
    return bytes;
}

// A real store with enough rows to span many pages, closed cleanly so that
// everything sits in the main file.
void writeRealStore(const fs::path& file) {
    // A log of its own keeps these lines out of the fixture's log, whose size the tests count. It
    // is declared before the store, so it is destroyed after it.
    engine::Log log;
    log.setEcho(false);
    auto store = SqlitePreferenceStore::open(file, log);
    // 400 texts of 300 bytes make about 120,000 bytes, or some 29 pages of 4096, well above the 8
    // pages makeCorruptPages insists on.
    for (int i = 0; i < 400; ++i) store->setString("key." + std::to_string(i), std::string(300, 'a' + i % 26));
}

void makeRandomBytes(const fs::path& file) { store_test::writeBytes(file, randomBytes(16 * 1024, 7)); }

void makeTextFile(const fs::path& file) { store_test::writeBytes(file, "{\"this\": \"is not a database\"}\n"); }

void makeHeaderOnly(const fs::path& file) {
    // The length must be given: built from the bare literal, the string would end before the NUL
    // and be 15 bytes long, and the SQLite header string is 16 bytes including that NUL.
    store_test::writeBytes(file, std::string("SQLite format 3\0", 16) + randomBytes(4096, 3));
}

void makeCorruptPages(const fs::path& file) {
    writeRealStore(file);
    std::string bytes = store_test::readBytes(file);
    const size_t page = 4096;
    // More than 8 pages means the half mark lies beyond page 4, so the loop below ruins at least
    // pages 2 to 4. A failed ASSERT returns from this helper only; the calling test runs on.
    ASSERT_GT(bytes.size(), 8 * page);
    // Page 1 (the header and schema) stays; pages after it become noise.
    const std::string noise = randomBytes(bytes.size(), 11);
    // Starting at byte 4096 leaves the first page readable, so the damage shows only once SQLite
    // goes past the header and schema. The length of the file does not change.
    for (size_t i = page; i < bytes.size() / 2; ++i) bytes[i] = noise[i];
    store_test::writeBytes(file, bytes);
}

// The file is a valid SQLite database; what is wrong is the shape of its prefs table, so a check
// of the file format alone would not notice it.
void makeForeignTable(const fs::path& file) {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(db, "CREATE TABLE prefs (something_else BLOB); INSERT INTO prefs VALUES (x'00')",
                           nullptr, nullptr, nullptr),
              SQLITE_OK);
    sqlite3_close(db);
}

struct DamageCase {
    const char* name;
    std::function<void(const fs::path&)> make;
};

// GoogleTest finds this through the argument's namespace and prints the case name instead of a
// byte dump of the struct.
void PrintTo(const DamageCase& c, std::ostream* os) { *os << c.name; }

class DamagedStore : public ::testing::Test {
protected:
    DamagedStore() { log.setEcho(false); }

    // The files moved aside, without their companions.
    std::vector<fs::path> damagedFiles() const {
        std::vector<fs::path> found;
        for (const auto& entry : fs::directory_iterator(dir.path())) {
            const std::string name = entry.path().filename().string();
            const bool companion = name.ends_with("-wal") || name.ends_with("-shm") || name.ends_with("-journal");
            // Companions carry the same prefix as the file they belong to, for example a name
            // ending in "-wal", so the prefix alone would count one damaged store several times.
            if (name.starts_with("prefs.sqlite3.damaged-") && !companion) found.push_back(entry.path());
        }
        return found;
    }

    // The order matters: file is initialized from dir, so dir has to be declared first.
    store_test::TempDir dir;
    fs::path file = dir / "prefs.sqlite3";
    engine::Log log;
};

class DamagedStoreKinds : public DamagedStore, public ::testing::WithParamInterface<DamageCase> {};

TEST_P(DamagedStoreKinds, IsMovedAsideIntactAndAFreshStoreWorks) {
    GetParam().make(file);
    // The bytes must be read before the open, which moves this file away and puts a new one under
    // the same name.
    const std::string original = store_test::readBytes(file);

    auto store = SqlitePreferenceStore::open(file, log);
    ASSERT_NE(store, nullptr);
    EXPECT_TRUE(store->persistent());
    ASSERT_EQ(log.all().size(), 1u);
    EXPECT_NE(log.all().front().find(file.string()), std::string::npos) << log.all().front();

    const auto damaged = damagedFiles();
    ASSERT_EQ(damaged.size(), 1u);
    EXPECT_EQ(store->movedAside(), damaged.front());
    EXPECT_NE(log.all().front().find(damaged.front().string()), std::string::npos) << "the line says where it went";
    // Comparing inside EXPECT_TRUE keeps a failure from printing kilobytes of binary data, as
    // EXPECT_EQ would.
    EXPECT_TRUE(store_test::readBytes(damaged.front()) == original) << "the old bytes are kept as they were";

    // In the CorruptPages case the old file did hold "key.1", a run of 300 letters 'b'. Reading
    // the default shows that nothing was carried over from it.
    EXPECT_EQ(store->getString("key.1", "default"), "default");
    store->setString("key.1", "fresh");
    store->setInt("count", 3);
    // The first store is closed before the second opens, so the values read below come from the
    // file and not from the first store's memory.
    store.reset();

    auto reopened = SqlitePreferenceStore::open(file, log);
    EXPECT_EQ(reopened->getString("key.1"), "fresh");
    EXPECT_EQ(reopened->getInt("count"), 3);
    EXPECT_EQ(log.all().size(), 1u) << "the fresh store is not damaged";
    EXPECT_EQ(damagedFiles().size(), 1u);
}

INSTANTIATE_TEST_SUITE_P(Kinds, DamagedStoreKinds,
                         ::testing::Values(DamageCase{"RandomBytes", makeRandomBytes},
                                           DamageCase{"TextFile", makeTextFile},
                                           DamageCase{"HeaderOnly", makeHeaderOnly},
                                           DamageCase{"CorruptPages", makeCorruptPages},
                                           DamageCase{"ForeignTable", makeForeignTable}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(DamagedStore, CompanionFilesMoveWithIt) {
    makeRandomBytes(file);
    const std::string wal = randomBytes(5000, 21);
    const std::string shm = randomBytes(300, 22);
    store_test::writeBytes(dir / "prefs.sqlite3-wal", wal);
    store_test::writeBytes(dir / "prefs.sqlite3-shm", shm);

    auto store = SqlitePreferenceStore::open(file, log);
    const fs::path aside = store->movedAside();
    ASSERT_FALSE(aside.empty());
    EXPECT_TRUE(store_test::readBytes(aside.string() + "-wal") == wal);
    // The -shm file is only an index that SQLite rebuilds from the log, so
    // it may have been rewritten; it moves along all the same.
    EXPECT_TRUE(fs::exists(aside.string() + "-shm"));
    store->setString("k", "v");
    // A missing log file also passes, since readBytes gives an empty string for a file it cannot
    // open.
    EXPECT_TRUE(store_test::readBytes(dir / "prefs.sqlite3-wal") != wal) << "the fresh store must not reuse the old log";
    EXPECT_EQ(log.all().size(), 1u);
}

TEST_F(DamagedStore, SecondDamageDoesNotOverwriteTheFirst) {
    makeRandomBytes(file);
    const std::string first = store_test::readBytes(file);
    // Resetting the returned pointer closes the store at once. A fresh database now lies at the
    // path, and the next line overwrites it with the second kind of damage.
    SqlitePreferenceStore::open(file, log).reset();
    makeTextFile(file);
    const std::string second = store_test::readBytes(file);
    SqlitePreferenceStore::open(file, log).reset();

    auto damaged = damagedFiles();
    ASSERT_EQ(damaged.size(), 2u);
    std::vector<std::string> contents{store_test::readBytes(damaged[0]), store_test::readBytes(damaged[1])};
    // Directory iteration has no defined order, so either file may come first.
    EXPECT_TRUE((contents == std::vector{first, second}) || (contents == std::vector{second, first}));
    EXPECT_EQ(log.all().size(), 2u);
}

TEST_F(DamagedStore, EmptyFileIsAFreshStore) {
    // SQLite takes a file of zero bytes for a new, empty database, so this one is neither moved
    // nor reported.
    store_test::writeBytes(file, "");
    auto store = SqlitePreferenceStore::open(file, log);
    store->setString("k", "v");
    EXPECT_EQ(store->getString("k"), "v");
    EXPECT_TRUE(log.all().empty());
    EXPECT_TRUE(damagedFiles().empty());
}

}  // namespace
