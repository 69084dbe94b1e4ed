/*
 * Gives tests temporary folders, paths that environment variables can redirect, whole-file reads
 * and writes, and a game manager over a real store. The manager is reached through a static
 * Instance() and is given plain pointers to FreshGame's store and log. FreshGame therefore
 * installs an empty environment before either of them goes away.
 */
#include "tests/support/TestSupport.h"

#include <atomic>
#include <cstdlib>
#include <fstream>
#include <random>
#include <sstream>
#include <unistd.h>

#include "app/core/GameStore.h"
#include "game/data/Manager.h"

namespace support_test {

TempDir::TempDir() {
    static std::atomic<int> counter{0};
    std::random_device rd;
    auto base = std::filesystem::temp_directory_path();
    for (;;) {
        auto candidate = base / ("plix-test-" + std::to_string(getpid()) + "-" + std::to_string(counter++) + "-" +
                                 std::to_string(rd() % 100000));
        std::error_code ec;
        // True only when this call made the folder. A name already taken, even by another process,
        // leads to another round with a higher counter.
        if (std::filesystem::create_directory(candidate, ec)) {
            path_ = candidate;
            return;
        }
    }
}

TempDir::~TempDir() {
    std::error_code ec;
    // The overload with an error code does not throw on a failed removal, which in a destructor
    // would end the program.
    std::filesystem::remove_all(path_, ec);
}

std::filesystem::path fixturesDir() {
    if (const char* env = std::getenv("PLIX_FIXTURES")) return env;
    return PLIX_DEFAULT_FIXTURES;
}

std::filesystem::path assetsDir() {
    if (const char* env = std::getenv("PLIX_ASSETS")) return env;
    return PLIX_DEFAULT_ASSETS;
}

std::filesystem::path buildDir() {
    if (const char* env = std::getenv("PLIX_BUILD")) return env;
    return PLIX_DEFAULT_BUILD;
}

std::string readFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

void writeFile(const std::filesystem::path& path, const std::string& text) {
    // Lets a name carry subfolders that do not exist yet.
    std::filesystem::create_directories(path.parent_path());
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << text;
}

FreshGame::FreshGame(std::filesystem::path assetRoot, std::string language)
    : assetRoot_(std::move(assetRoot)), language_(std::move(language)) {
    log_.setEcho(false);
    store_ = app::openGameStore(dir_.path(), log_);
    install();
}

FreshGame::~FreshGame() {
    // The members are destroyed after this body, so the store and log are still alive while the
    // manager is replaced.
    PlixData::Manager::install(PlixData::ManagerEnvironment{}, true);
}

void FreshGame::install() {
    PlixData::ManagerEnvironment env;
    env.store = store_.get();
    env.log = &log_;
    env.assetRoot = assetRoot_.string();
    env.systemLanguage = language_;
    PlixData::Manager::install(env, true);
    PlixData::Manager::Instance();  // made (and the store seeded) as at the game's start
}

void FreshGame::reopen() {
    PlixData::Manager::install(PlixData::ManagerEnvironment{}, true);
    // Reset first, because a plain assignment would open the new store while the old one still
    // held the same folder.
    store_.reset();
    store_ = app::openGameStore(dir_.path(), log_);
    install();
}

}  // namespace support_test
