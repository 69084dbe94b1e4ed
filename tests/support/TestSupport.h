#pragma once
// Shared test helpers.

#include <filesystem>
#include <memory>
#include <string>

#include "engine/core/Log.h"
#include "engine/store/SavingStore.h"

namespace support_test {

// A fresh folder under the system's temporary folder, removed at the end.
class TempDir {
public:
    TempDir();
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;
    const std::filesystem::path& path() const { return path_; }

private:
    std::filesystem::path path_;
};

// tests/fixtures, or $PLIX_FIXTURES.
std::filesystem::path fixturesDir();
// The shipped assets folder, or $PLIX_ASSETS.
std::filesystem::path assetsDir();
// The build tree (where app/plix and tools/ live), or $PLIX_BUILD.
std::filesystem::path buildDir();
std::string readFile(const std::filesystem::path& path);
void writeFile(const std::filesystem::path& path, const std::string& text);

// A store in its own temporary folder, and a manager made over it as at the
// start of a first run of the game. reopen() starts a "second run" on the same store.
class FreshGame {
public:
    // assetRoot: where game_data/ is looked for (the shipped assets by default).
    explicit FreshGame(std::filesystem::path assetRoot = assetsDir(), std::string language = "English");
    ~FreshGame();

    engine::Log& log() { return log_; }
    engine::SavingStore& store() { return *store_; }
    const std::filesystem::path& dataDir() const { return dir_.path(); }
    // Closes the store, opens it again and installs a new manager over it.
    void reopen();

private:
    void install();
    TempDir dir_;
    engine::Log log_;
    std::filesystem::path assetRoot_;
    std::string language_;
    std::unique_ptr<engine::SavingStore> store_;
};

}  // namespace support_test
