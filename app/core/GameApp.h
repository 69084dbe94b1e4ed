#pragma once
// Start-up of the game: the engine, the preference store, the asset folder,
// the device, the manager and the scenes, as the program and the end-to-end
// tests both use them.

#include <filesystem>
#include <iosfwd>
#include <memory>
#include <optional>

#include "app/core/Options.h"
#include "engine/Engine.h"
#include "engine/ads/LocalAdPackage.h"
#include "engine/assets/AssetFolder.h"
#include "engine/store/DataFolder.h"
#include "engine/store/DataFolderLock.h"
#include "engine/store/SavingStore.h"
#include "game/ads/HouseAds.h"
#include "game/data/GameConfig.h"
#include "platform/headless/HeadlessServices.h"

namespace app {

// The local advertising package's memory (play time, the last card), in the data folder.
inline constexpr const char* kAdMemoryFile = "ads-frequency.json";

class GameSession {
public:
    // Everything is made here; the manager is made (and the store seeded on
    // a first run) before the first scene loads. Throws std::runtime_error
    // when no asset folder is found, when another game holds the data folder
    // (the message names the folder) and when the folder's lock file is
    // broken (the message names the file and what is wrong with it).
    GameSession(const Options& options, const char* argv0);
    ~GameSession();

    engine::Engine& engine() { return *engine_; }
    engine::SavingStore& store() { return *store_; }
    const engine::AssetFolder& assets() const { return *assets_; }
    const Options& options() const { return options_; }
    const game::GameConfig& config() const { return config_; }
    // The share sheet and review flow until a windowed platform provides its own.
    platform::headless::HeadlessServices& headlessServices() { return headlessServices_; }
    // The local advertising package with the game's house advertisements,
    // scripted by --ads.
    engine::ads::LocalAdPackage& ads() { return *ads_; }

    // Loads the first scene ("MainMenu") when the game has it.
    void loadFirstScene();

    // Commits what the game has set since the last frame's end (the end of
    // every frame does this too); the driver calls it after each command.
    void commitSaves();

    // Whether the player has been told, in this run, that progress cannot be saved.
    bool progressNoteShown() const { return progressNoteShown_; }

    // Ends the game and finishes everything it writes: the last frame's
    // saves, the scenes' unload steps, the advertising package's memory file,
    // the store's close, the data folder's lock. Nothing of the session may
    // be used afterwards; the destructor does this when it was not called.
    void close();
    bool closed() const { return closed_; }

private:
    // Whether this game holds its data folder's lock, taking it now when it
    // could not be taken at the start (the folder took no new file then).
    bool holdsDataFolder();
    // Tells the player once per run that progress cannot be saved right now.
    void noteProgressNotSaved();
    void showProgressNoteWhenPossible();

    Options options_;
    std::unique_ptr<engine::Engine> engine_;
    std::filesystem::path dataDir_;
    std::optional<engine::DataFolderLock> dataLock_;
    bool lockLostLogged_ = false;
    std::unique_ptr<engine::SavingStore> store_;
    std::optional<engine::PreferenceStore::Batch> frameBatch_;
    bool progressNoteDue_ = false;
    bool progressNoteShown_ = false;
    bool closed_ = false;
    std::optional<engine::AssetFolder> assets_;
    game::GameConfig config_;
    platform::headless::HeadlessServices headlessServices_;
    std::unique_ptr<game::ads::HouseAds> houseAds_;
    std::unique_ptr<engine::ads::LocalAdPackage> ads_;
};

// How the windowed game ends once it is closed.
enum class WindowEnd {
    // Everything is taken down (the window, the renderer, SDL) and runGame
    // returns: for tests in the same process.
    TearDown,
    // The desktop program: once every write is finished, the process ends at
    // once with the exit status, and the system takes down the window and the
    // GL context (SDL's own teardown is most of a close).
    LeaveProcess,
};

// The whole program: headless (the automation driver on `in`/`out`) or with
// the window. Returns the exit status. The headless game always tears down.
int runGame(const Options& options, const char* argv0, std::istream& in, std::ostream& out,
            WindowEnd end = WindowEnd::TearDown);

}  // namespace app
