/*
 * Builds small folder trees in a temporary directory and checks how AssetFolder is found and what
 * it lets a caller read. A search tries the places around the program, then the built-in ones in
 * order, and takes the first with a game_data folder; an override replaces them all. The reading
 * tests use one fixed tree with a file just outside the asset folder, to show that names cannot
 * reach it. Failed searches are judged by the log as well as by the result.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/assets/AssetFolder.h"
#include "engine/core/Log.h"
#include "tests/store/StoreTestSupport.h"

namespace {

namespace fs = std::filesystem;
using engine::AssetFolder;
using engine::AssetSearch;

// A tree with every place an asset folder may be:
//   bin/ (the program)  bin/assets  share/plix/assets  override  install  source
class AssetSearchTest : public ::testing::Test {
protected:
    AssetSearchTest() { log.setEcho(false); }

    fs::path place(const std::string& name) const { return dir / name; }
    // The game_data folder is what marks a place as an asset folder, so an empty one is enough for
    // the search.
    void makeAssets(const std::string& name) const { fs::create_directories(place(name) / "game_data"); }

    AssetSearch search() const {
        AssetSearch s;
        s.executableDir = place("bin");
        // The order counts: the install place is tried before the source tree.
        s.builtIn = {place("install"), place("source")};
        return s;
    }

    std::optional<fs::path> found(const AssetSearch& s) {
        auto folder = AssetFolder::find(s, log);
        if (!folder) return std::nullopt;
        return folder->root();
    }

    store_test::TempDir dir;
    engine::Log log;
};

TEST_F(AssetSearchTest, TakesTheFirstPlaceThatHoldsGameData) {
    struct Case {
        const char* name;
        std::vector<std::string> withAssets;
        std::string expected;
    };
    const Case cases[] = {
        {"beside the program first", {"bin/assets", "share/plix/assets", "install", "source"}, "bin/assets"},
        {"then the install prefix", {"share/plix/assets", "install", "source"}, "share/plix/assets"},
        {"then the compiled-in install place", {"install", "source"}, "install"},
        {"then the source tree", {"source"}, "source"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts from an empty tree, since folders left by the case before would win the
        // search. The program's folder is made again even when it holds no assets, because
        // share/plix/assets is found relative to it.
        fs::remove_all(dir.path() / "bin");
        fs::remove_all(dir.path() / "share");
        fs::remove_all(dir.path() / "install");
        fs::remove_all(dir.path() / "source");
        fs::create_directories(place("bin"));
        for (const auto& name : c.withAssets) makeAssets(name);
        // Both sides are compared in canonical form, as the temporary directory may itself be
        // reached through a symbolic link.
        EXPECT_EQ(found(search()), fs::weakly_canonical(place(c.expected)));
    }
    EXPECT_TRUE(log.all().empty());
}

TEST_F(AssetSearchTest, FolderWithoutGameDataIsPassedOver) {
    // The folder exists and holds something, but without game_data the search must go on to the
    // source tree.
    fs::create_directories(place("bin/assets/sounds"));
    makeAssets("source");
    EXPECT_EQ(found(search()), fs::weakly_canonical(place("source")));
}

TEST_F(AssetSearchTest, OverrideIsTheOnlyPlaceLookedAt) {
    // A valid folder beside the program is there on purpose: it would be found if the search fell
    // back from the override.
    makeAssets("bin/assets");
    makeAssets("override");
    AssetSearch s = search();
    s.assetsOverride = place("override");
    EXPECT_EQ(found(s), fs::weakly_canonical(place("override")));

    s.assetsOverride = place("no-such-folder");
    EXPECT_EQ(found(s), std::nullopt) << "a wrong --assets must not silently use another folder";
    // The successful search above logged nothing, so the one line belongs to the failed one, and
    // it names the folder that was asked for.
    ASSERT_EQ(log.all().size(), 1u);
    EXPECT_NE(log.all().front().find("no-such-folder"), std::string::npos);
}

TEST_F(AssetSearchTest, NothingFoundIsOneLine) {
    EXPECT_EQ(found(search()), std::nullopt);
    EXPECT_EQ(log.all().size(), 1u);
}

TEST(AssetSearchDefaults, CompiledInPlacesEndWithTheSourceTree) {
    // This file sits in <source>/tests/store/.
    const fs::path sourceAssets = fs::path(__FILE__).parent_path().parent_path().parent_path() / "assets";
    const auto places = AssetSearch::compiledInLocations();
    ASSERT_EQ(places.size(), 2u);
    EXPECT_EQ(fs::weakly_canonical(places.back()), fs::weakly_canonical(sourceAssets));
    EXPECT_TRUE(places.front().is_absolute()) << places.front();
}

TEST(AssetSearchDefaults, ExecutableDirectoryHoldsTheRunningProgram) {
    // On Linux this link leads to the running program's file, which gives the expected name
    // without relying on how the test was started.
    const fs::path self = fs::read_symlink("/proc/self/exe");
    EXPECT_TRUE(fs::exists(engine::executableDirectory(nullptr) / self.filename()));
    EXPECT_TRUE(fs::exists(engine::executableDirectory("ignored-when-proc-is-there") / self.filename()));
}

class AssetReadTest : public ::testing::Test {
protected:
    AssetReadTest() {
        fs::create_directories(dir / "assets/game_data");
        store_test::writeBytes(dir / "assets/game_data/level.json", level);
        store_test::writeBytes(dir / "assets/config.txt", "a=1\n");
        store_test::writeBytes(dir / "secret.txt", "outside the asset folder");
    }

    store_test::TempDir dir;
    // Members are set up in the order they are declared, so dir must stand above this one. The
    // folder itself is only created afterwards in the constructor body, so AssetFolder has to
    // accept a root that does not exist yet.
    AssetFolder assets{dir / "assets"};
    // The length is given because a plain literal would end at the zero byte in the middle.
    // Comparing all 22 bytes shows that reading does not stop there.
    const std::string level = std::string("{\"cells\":[1,2]}\n\0tail", 22);
};

TEST_F(AssetReadTest, ReadsWholeFilesByRelativeName) {
    EXPECT_EQ(assets.readText("game_data/level.json"), level);
    EXPECT_EQ(assets.readText("./game_data/level.json"), level);
    EXPECT_EQ(assets.readText("config.txt"), "a=1\n");
    EXPECT_TRUE(assets.exists("game_data/level.json"));
    // A folder counts as existing, although readText gives nothing for it.
    EXPECT_TRUE(assets.exists("game_data"));
}

TEST_F(AssetReadTest, MissingOrNonFileReadsAsNothing) {
    EXPECT_EQ(assets.readText("game_data/missing.json"), std::nullopt);
    EXPECT_FALSE(assets.exists("game_data/missing.json"));
    EXPECT_EQ(assets.readText("game_data"), std::nullopt) << "a folder is not a text";
}

TEST_F(AssetReadTest, NamesThatLeaveTheFolderAreRefused) {
    // Absolute paths are refused even when they point into the asset folder. In the last name, 10
    // characters, a zero byte and 13 more make 24; a C function would see only config.txt, so the
    // zero byte itself must be cause for refusal.
    const std::string refused[] = {
        "../secret.txt",
        "game_data/../../secret.txt",
        "game_data/../config.txt",  // stays inside, but ".." is never allowed
        (dir / "secret.txt").string(),
        (dir / "assets/config.txt").string(),
        "",
        std::string("config.txt\0../secret.txt", 24),
    };
    for (const auto& name : refused) {
        SCOPED_TRACE(name);
        // All three calls must refuse alike, so that exists does not reveal a file that readText
        // will not open.
        EXPECT_EQ(assets.readText(name), std::nullopt);
        EXPECT_FALSE(assets.exists(name));
        EXPECT_EQ(assets.resolve(name), std::nullopt);
    }
}

}  // namespace
