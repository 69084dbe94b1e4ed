// Finds the level whose puzzle screen draws the most: the game headless on a
// 1080 x 1920 screen (its real scenes, advertisements included) opens every
// shipped level as the level selection screen does, lets its banner load,
// and counts its draw list (filled rectangles, texture copies, text lines,
// as DrawCounts counts them).
// bench/window.sh drags a piece on that level.
//
//   plix_heaviest_level [--first-levels] [--unlock-in DIR]
//
// --first-levels  only level 1 of each size (the smoke run)
// --unlock-in DIR makes the level open in the game whose data folder is DIR
//                 (seeded by a first run of the game), when it is locked
//
// Prints {"file","rects","textures","texts","piece","units","handle":[x,y]}:
// the piece is the tray's first, which the benchmark drags by its handle.

#include <cstdio>
#include <cstring>
#include <string>

#include <nlohmann/json.hpp>

#include "app/core/GameApp.h"
#include "app/core/Options.h"
#include "engine/render/Camera.h"
#include "engine/store/SqlitePreferenceStore.h"
#include "game/data/Manager.h"
#include "game/navigation/SceneNames.h"
#include "game/table/PieceCreator.h"
#include "levels/model/LevelCheck.h"
#include "platform/headless/HeadlessPlatform.h"
#include "tests/support/TestSupport.h"
#include "levels/model/TrayLimits.h"
#include "platform/sdl/draw/DrawList.h"

namespace {

struct Heaviest {
    std::string file;
    platform::sdl::DrawCounts counts;
    std::string piece;
    size_t units = 0;
    engine::Vec3 handle;
    int total() const { return counts.rects + counts.textures + counts.texts; }
};

bool unlock(const std::string& dir, const std::string& file, std::string& error) {
    auto name = levels::parseLevelFileName(file);
    engine::Log log;
    log.setEcho(false);
    auto store = engine::SqlitePreferenceStore::open(engine::preferenceFile(dir), log);
    if (!store) {
        error = "no store in " + dir;
        return false;
    }
    const std::string key = std::to_string(name->size) + "x" + std::to_string(name->size) + "_levels";
    nlohmann::ordered_json levels = nlohmann::ordered_json::parse(store->getString(key, ""), nullptr, false);
    if (!levels.is_object() || !levels.contains("levels") || levels["levels"].size() < static_cast<size_t>(name->level)) {
        error = "no level list " + key + " in " + dir + " (run the game there once first)";
        return false;
    }
    levels["levels"][static_cast<size_t>(name->level - 1)]["unlocked"] = true;
    store->setString(key, levels.dump());
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    bool firstLevels = false;
    std::string unlockIn;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--first-levels") == 0) firstLevels = true;
        else if (std::strcmp(argv[i], "--unlock-in") == 0 && i + 1 < argc) unlockIn = argv[++i];
        else {
            std::fprintf(stderr, "usage: plix_heaviest_level [--first-levels] [--unlock-in DIR]\n");
            return 1;
        }
    }
    support_test::TempDir dir;
    app::Options o;
    o.headless = true;
    o.dataDir = dir.path();
    o.assets = PLIX_ASSETS;
    o.lang = "English";
    app::GameSession session(o, "plix");
    engine::Engine& e = session.engine();
    e.log().setEcho(false);
    session.loadFirstScene();
    platform::headless::HeadlessPlatform platform(e);
    platform.runFrames(30, 1.0f / 30);  // the advertising package starts
    PlixData::Manager& m = PlixData::Manager::Instance();
    Heaviest best;
    for (auto& type : m.levelTypes.levelTypes) {
        m.setCurrentLevelType(type);
        for (int k = 1; k <= (firstLevels ? 1 : levels::kLevelsPerSize); ++k) {
            auto level = m.levelAt(k);
            if (!level || !m.readGame(level->fileName)) {
                std::fprintf(stderr, "plix_heaviest_level: level %d of %s does not open\n", k, type.title.c_str());
                return 1;
            }
            m.currentLevel = level;
            e.loadSceneNow(game::navigation::kPuzzleScene);
            platform.runFrames(12, 0.1f);  // the banner loads and shows
            auto* creator = e.scene()->findBehaviour<game::table::PieceCreator>();
            if (!creator || creator->piecesInLevelOrder().empty()) continue;
            Heaviest h;
            h.file = level->fileName;
            h.counts = platform::sdl::countDraws(platform::sdl::buildDrawList(e));
            if (h.total() <= best.total()) continue;
            const game::table::PieceGameObject* first = creator->piecesInLevelOrder().front();
            h.piece = first->piece.name;
            h.units = first->pieceUnits.size();
            h.handle = e.mainCamera()->worldToScreen(first->touchHandleGameObject->position(), e.screen());
            best = h;
        }
    }
    if (best.file.empty()) return 1;
    std::string error;
    if (!unlockIn.empty() && !unlock(unlockIn, best.file, error)) {
        std::fprintf(stderr, "plix_heaviest_level: %s\n", error.c_str());
        return 1;
    }
    std::printf("{\"file\":\"%s\",\"rects\":%d,\"textures\":%d,\"texts\":%d,\"piece\":\"%s\",\"units\":%zu,"
                "\"handle\":[%.2f,%.2f]}\n",
                best.file.c_str(), best.counts.rects, best.counts.textures, best.counts.texts, best.piece.c_str(),
                best.units, best.handle.x, best.handle.y);
    return 0;
}
