#include "app/core/GameApp.h"

#include <iostream>
#include <stdexcept>

#include "app/core/Driver.h"
#include "app/core/GameStore.h"
#include "app/core/WindowedGame.h"
#include "engine/device/SystemLanguage.h"
#include "engine/ui/Toast.h"
#include "game/data/Manager.h"
#include "game/navigation/SceneNames.h"
#include "game/scenes/Scenes.h"
#include "game/strings/NoteTexts.h"
#include "game/strings/TextDirection.h"
#include "platform/headless/HeadlessPlatform.h"

namespace app {

GameSession::GameSession(const Options& options, const char* argv0) : options_(options) {
    engine_ = std::make_unique<engine::Engine>();
    engine::Engine& e = *engine_;
    e.screen().width = options.width;
    e.screen().height = options.height;

    engine::AssetSearch search;
    search.assetsOverride = options.assets;
    search.executableDir = engine::executableDirectory(argv0);
    assets_ = engine::AssetFolder::find(search, e.log());
    if (!assets_) throw std::runtime_error("no asset folder with game_data/ was found; pass --assets DIR");
    config_ = game::GameConfig::load(*assets_, e.log());
    e.provide(&config_);
    headlessServices_.provideTo(e);

    std::string adsError;
    auto adScript = options.ads ? engine::ads::LocalAdScript::parse(*options.ads, &adsError)
                                : std::optional<engine::ads::LocalAdScript>(engine::ads::LocalAdScript{});
    if (!adScript) throw std::runtime_error("--ads: " + adsError);
    houseAds_ = std::make_unique<game::ads::HouseAds>();
    ads_ = std::make_unique<engine::ads::LocalAdPackage>(e, *adScript);
    ads_->setCreativeSource([house = houseAds_.get()](engine::ads::AdKind kind) { return (*house)(kind); });
    e.provide<engine::ads::AdvertisingPackage>(ads_.get());

    // One game per data folder: a second one would overwrite the first one's
    // progress with its own. A folder that takes no new file cannot be
    // written by any game: the game plays on what it can read and takes the
    // lock before it first writes.
    dataDir_ = engine::findDataDir(options.dataDir, engine::processEnvironment());
    std::string lockProblem;
    switch (engine::DataFolderLock::take(dataDir_, dataLock_, lockProblem)) {
        case engine::DataFolderLock::Result::Taken:
            break;
        case engine::DataFolderLock::Result::HeldElsewhere:
        case engine::DataFolderLock::Result::Broken:
            throw std::runtime_error(lockProblem);
        case engine::DataFolderLock::Result::FolderRefuses:
            e.log().line("Data folder not locked yet (" + lockProblem + "); nothing is written until it is");
            break;
    }
    store_ = openGameStore(dataDir_, e.log(), [this] { return holdsDataFolder(); });
    // The package's own memory of the player's play time, beside the store.
    ads_->setInterstitialCap(config_.interstitialCap, dataDir_ / kAdMemoryFile);
    store_->setSaveFailureObserver([this] { noteProgressNotSaved(); });
    if (!store_->persistent()) noteProgressNotSaved();
    // Whatever a frame sets off (a drop, a hint and its price, a level end, a
    // reward) reaches the store as one transaction at the frame's end. The
    // batch runs from one frame's end to the next: the engine handles presses
    // on buttons before any hook of ours could open one.
    e.addEndOfFrameHook([this] { commitSaves(); });

    e.device().systemLanguage =
        options.lang ? *options.lang : engine::languageFromLocale(engine::localeFromEnvironment());
    if (options.platform) e.device().platform = *options.platform;
    if (options.seed) e.device().seed(*options.seed);
    if (options.today) e.device().pinToday(*options.today);

    PlixData::ManagerEnvironment env;
    env.store = store_.get();
    env.log = &e.log();
    env.assetRoot = assets_->root().string();
    env.systemLanguage = e.device().systemLanguage;
    PlixData::Manager::install(env, true);
    PlixData::Manager::Instance();  // first-run seeding happens now

    // Screens that read from the right are walked that way by Tab too.
    e.keyboardFocus().rightToLeft = PlixData::isRightToLeft(PlixData::Manager::Instance().plixStrings.langCode);
    game::scenes::registerScenes(e);
    frameBatch_.emplace(*store_);
}

bool GameSession::holdsDataFolder() {
    if (dataLock_) return true;
    std::string problem;
    const auto result = engine::DataFolderLock::take(dataDir_, dataLock_, problem);
    if (result == engine::DataFolderLock::Result::Taken) {
        if (engine_) engine_->log().line("Data folder " + dataDir_.string() + " locked");
        return true;
    }
    if (result != engine::DataFolderLock::Result::FolderRefuses && !lockLostLogged_ && engine_) {
        lockLostLogged_ = true;
        engine_->log().line("Data folder not locked (" + problem + "); this run's progress stays in memory");
    }
    return false;
}

void GameSession::commitSaves() {
    frameBatch_.reset();
    frameBatch_.emplace(*store_);
}

void GameSession::noteProgressNotSaved() {
    if (progressNoteDue_ || progressNoteShown_ || !engine_) return;  // no engine: the game is closing
    progressNoteDue_ = true;
    showProgressNoteWhenPossible();
}

void GameSession::showProgressNoteWhenPossible() {
    // Posted: a save can fail before the first scene exists, or in the middle
    // of building one.
    engine_->post([this] {
        if (!engine_->scene()) {
            showProgressNoteWhenPossible();
            return;
        }
        engine::showToast(*engine_, std::string(PlixData::noteText(PlixData::Note::ProgressNotSaved,
                                                                   engine_->device().systemLanguage)));
        progressNoteShown_ = true;
    });
}

void GameSession::close() {
    if (closed_) return;
    closed_ = true;
    frameBatch_.reset();
    engine_.reset();  // scenes unload while the manager and the store still exist
    PlixData::Manager::install(PlixData::ManagerEnvironment{}, true);
    ads_.reset();  // writes its memory file
    houseAds_.reset();
    store_.reset();
    dataLock_.reset();
}

GameSession::~GameSession() { close(); }

void GameSession::loadFirstScene() {
    if (engine_->hasScene(game::navigation::kMainMenuScene)) engine_->loadSceneNow(game::navigation::kMainMenuScene);
}

int runGame(const Options& options, const char* argv0, std::istream& in, std::ostream& out, WindowEnd end) {
    bool headless = options.headless;
#ifndef PLIX_HAVE_SDL
    if (!headless) {
        std::cerr << "plix: this build has no window; running headless (driver commands on stdin)\n";
        headless = true;
    }
#endif
    std::unique_ptr<GameSession> session;
    try {
        session = std::make_unique<GameSession>(options, argv0);
    } catch (const std::exception& e) {
        std::cerr << "plix: " << e.what() << "\n";
#ifdef PLIX_HAVE_SDL
        // The game a player started from a menu; a scripted run does not wait for a click.
        if (!headless && !options.script && !options.frames && !options.screenshot) showStartFailure(e.what());
#endif
        return 1;
    }
#ifdef PLIX_HAVE_SDL
    if (!headless) return runWindowed(*session, options, in, out, end);
#else
    (void)end;
#endif
    session->loadFirstScene();
    platform::headless::HeadlessPlatform platform(session->engine());
    Driver driver(*session, platform, out);
    return driver.run(in);
}

}  // namespace app
