/*
 * Runs the game without a window in a temporary folder and plays it by object name. The
 * constructor fills the asset folder, then start() builds the session, loads its first scene and
 * attaches the headless platform that steps the frames. Taps travel as pointer events through that
 * platform, while lookups read the engine's current scene. restart() rebuilds session and platform
 * but keeps the folder, so stored data carries over.
 */
#include "tests/ads/AdSession.h"

#include <algorithm>
#include <stdexcept>

#include <gtest/gtest.h>

#include "engine/ui/Ui.h"
#include "game/data/Manager.h"
#include "game/scenes/Scenes.h"

namespace ads_test {

AdSession::AdSession(AdSetup setup) : setup_(std::move(setup)) {
    assets_ = dir_.path() / "assets";
    std::filesystem::create_directories(assets_ / "game_data");
    for (const char* level : {"5x5_1.json", "5x5_2.json", "6x6_1.json"}) {
        std::filesystem::copy_file(plix_test::fixturesDir() / "data" / level, assets_ / "game_data" / level);
    }
    // configMembers is spliced in after a comma and before the closing brace, so it must be bare
    // members with no braces or leading comma of its own.
    plix_test::writeFile(assets_ / "config.json",
                         R"({"androidStoreLink":"https://android.example/plix","iosStoreLink":"https://ios.example/plix",)"
                         R"("rewardedAdUnitId":"test/rewarded","bannerAdUnitId":"test/banner",)"
                         R"("interstitialAdUnitId":"test/interstitial")" +
                             (setup_.configMembers.empty() ? std::string() : "," + setup_.configMembers) + "}");
    if (!setup_.adMemory.empty()) {
        std::filesystem::create_directories(dataDir());
        plix_test::writeFile(dataDir() / plix::kAdMemoryFile, setup_.adMemory);
    }
    start();
    // The count is written through a running session's store, so the game has to start once before
    // and once more to begin with it. A count of 0 is stored too; a negative one skips both steps.
    if (setup_.hintCount >= 0) {
        session_->store().setString("UserStatistics", "{\"hintCount\":" + std::to_string(setup_.hintCount) + "}");
        restart();
    }
}

AdSession::~AdSession() {
    // The platform was built on the session's engine, so it has to go first.
    platform_.reset();
    session_.reset();
}

void AdSession::start() {
    plix::Options options;
    options.assets = assets_;
    options.dataDir = dir_.path() / "data";
    options.lang = "English";
    options.platform = "Linux";
    options.width = setup_.width;
    options.height = setup_.height;
    if (!setup_.ads.empty()) options.ads = setup_.ads;
    session_ = std::make_unique<plix::GameSession>(options, "plix");
    session_->engine().log().setEcho(false);
    session_->loadFirstScene();
    platform_ = std::make_unique<engine::HeadlessPlatform>(session_->engine());
}

void AdSession::restart() {
    platform_.reset();
    session_.reset();
    start();
}

std::string AdSession::sceneName() { return engine().scene() ? engine().scene()->name() : ""; }

bool AdSession::has(const std::string& name) { return engine().scene() && engine().scene()->find(name); }

engine::SceneObject& AdSession::object(const std::string& name) {
    engine::SceneObject* o = engine().scene() ? engine().scene()->find(name) : nullptr;
    if (!o) {
        ADD_FAILURE() << "no active object " << name << " in scene " << sceneName();
        // ADD_FAILURE only records the failure; the throw is needed because there is no object to
        // return a reference to.
        throw std::runtime_error("missing object " + name);
    }
    return *o;
}

std::string AdSession::text(const std::string& labelObject) {
    auto* label = object(labelObject).get<engine::Label>();
    if (!label) {
        ADD_FAILURE() << labelObject << " has no label";
        return "";
    }
    return label->text();
}

void AdSession::tap(const std::string& name) {
    engine::Rect r = object(name).get<engine::UiRect>()->canvasRect();
    tapAt({r.x + r.width / 2, r.y + r.height / 2});
}

void AdSession::tapAt(engine::Vec2 canvas) {
    platform_->pointerMove(engine().screen().canvasToScreen(canvas));
    platform_->pointerDown();
    // Press and release each get a frame of their own, so one tap moves the game on by two frames.
    platform_->runFrames(1, kFrame);
    platform_->pointerUp();
    platform_->runFrames(1, kFrame);
}

void AdSession::openLevel(const std::string& fileName) {
    PlixData::Manager& m = PlixData::Manager::Instance();
    // "6x6_1.json" gives size 6 here and level number 1 below, where stoi stops at the dot. The
    // type is picked by its row count alone.
    const int size = std::stoi(fileName.substr(0, fileName.find('x')));
    for (auto& type : m.levelTypes.levelTypes) {
        if (type.rowCount == size) m.setCurrentLevelType(type);
    }
    const int k = std::stoi(fileName.substr(fileName.find('_') + 1));
    auto level = m.levelAt(k);
    // A failed ASSERT leaves only this function: the calling test goes on, with the scene
    // unchanged.
    ASSERT_TRUE(level) << fileName;
    ASSERT_TRUE(m.readGame(level->fileName)) << fileName;
    m.currentLevel = level;
    engine().loadSceneNow(game::kPuzzleScene);
}

std::vector<std::string> AdSession::log() { return engine().log().all(); }

int AdSession::logCount(const std::string& line) {
    auto lines = log();
    // Counts lines equal to the whole text; a line that merely contains it does not count.
    return static_cast<int>(std::count(lines.begin(), lines.end(), line));
}

std::vector<engine::ads::PlacementReport> AdSession::placements(engine::ads::AdKind kind) {
    std::vector<engine::ads::PlacementReport> out;
    for (auto& p : ads().placements()) {
        if (p.kind == kind) out.push_back(p);
    }
    return out;
}

}  // namespace ads_test
