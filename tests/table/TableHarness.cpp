/*
 * Builds an engine, a headless platform and the two scenes by hand, then plays the puzzle table
 * through them. open chooses the level in the shared manager before it loads the scene, so a later
 * reload comes back to that same choice. Pointer helpers work in screen points and run a frame per
 * step, while the lookups go to whatever scene is loaded at that moment.
 */
#include "tests/table/TableHarness.h"

#include <cstdlib>
#include <stdexcept>

#include <gtest/gtest.h>

#include "engine/ui/Ui.h"
#include "game/scenes/Scenes.h"
#include "levels/model/LevelCheck.h"

namespace table_test {

std::filesystem::path fixtureAssets() { return plix_test::fixturesDir() / "table"; }

game::PuzzleLayout fixtureLayout() {
    game::PuzzleLayout l;
    l.tray = {240, 1020, 600, 600};
    return l;
}

Table::Table(std::optional<game::PuzzleLayout> layout, std::filesystem::path assets) {
    fresh_ = std::make_unique<plix_test::FreshGame>(assets);
    PlixData::Manager::Instance();
    engine_ = std::make_unique<engine::Engine>();
    engine_->log().setEcho(false);
    // A fixed seed makes the random picks repeat from run to run; seedFor replaces it when a test
    // needs a certain pick.
    engine_->device().seed(7);
    if (layout) {
        // The layout is copied into the builder, which runs at each scene load, long after the
        // constructor's parameter has gone.
        engine_->registerScene(game::kPuzzleScene, [l = *layout](engine::Scene& s) { game::buildSampleScene(s, l); });
    } else {
        engine_->registerScene(game::kPuzzleScene, [](engine::Scene& s) { game::buildSampleScene(s); });
    }
    // The screens the puzzle leads to, empty here.
    engine_->registerScene(game::kLevelSelectScene, [](engine::Scene&) {});
    platform_ = std::make_unique<engine::HeadlessPlatform>(*engine_);
}

// The resets set the order of destruction whatever the order of the members: the engine first,
// then the platform. fresh_ goes only after this body has finished, so it outlasts both.
Table::~Table() {
    engine_.reset();
    platform_.reset();
}

// Returns false for a name that does not parse, a level that is not found or a game that cannot be
// read. In these cases no scene is loaded and currentLevel keeps its value, though the level type
// may already have changed.
bool Table::open(const std::string& fileName) {
    auto parsed = PlixLevelKit::parseLevelFileName(fileName);
    if (!parsed) return false;
    PlixData::Manager& m = manager();
    // Matches the size in the file name against the row count, so "5x5_1.json" selects the type
    // with 5 rows. If several types match, the last one stays set; if none does, the earlier
    // choice remains.
    for (auto& type : m.levelTypes.levelTypes) {
        if (type.rowCount == parsed->size) m.setCurrentLevelType(type);
    }
    auto level = m.levelAt(parsed->level);
    // The null test comes first, so no game is read for a level that was not found.
    if (!level || !m.readGame(fileName)) return false;
    m.currentLevel = level;
    engine_->loadSceneNow(game::kPuzzleScene);
    return true;
}

void Table::reload() { engine_->loadSceneNow(game::kPuzzleScene); }

PlixTable::PieceCreator& Table::creator() {
    auto* c = engine_->scene() ? engine_->scene()->findBehaviour<PlixTable::PieceCreator>() : nullptr;
    if (!c) throw std::runtime_error("no puzzle table in the scene");
    return *c;
}

PlixTable::Board& Table::board() {
    auto* b = engine_->scene() ? engine_->scene()->findBehaviour<PlixTable::Board>() : nullptr;
    if (!b) throw std::runtime_error("no board in the scene");
    return *b;
}

PlixScreens::GameScene& Table::screen() {
    auto* g = engine_->scene() ? engine_->scene()->findBehaviour<PlixScreens::GameScene>() : nullptr;
    if (!g) throw std::runtime_error("no game screen in the scene");
    return *g;
}

engine::Camera& Table::camera() {
    auto* c = engine_->mainCamera();
    if (!c) throw std::runtime_error("no camera in the scene");
    return *c;
}

const PieceGameObject& Table::piece(const std::string& name) {
    for (const PieceGameObject* p : creator().piecesInLevelOrder()) {
        if (p->piece.name == name) return *p;
    }
    throw std::runtime_error("no piece " + name);
}

Vec2 Table::toScreen(Vec3 world) {
    Vec3 s = camera().worldToScreen(world, engine_->screen());
    return {s.x, s.y};
}

void Table::pointerTo(Vec2 screen) {
    platform_->pointerMove(screen);
    frames();
}

void Table::press(Vec2 screen) {
    platform_->pointerMove(screen);
    platform_->pointerDown();
    frames();
}

void Table::release() {
    platform_->pointerUp();
    frames();
}

Vec2 Table::pointerFor(const std::string& name, Vec3 at) {
    const PieceGameObject& p = piece(name);
    const Vec2 cell = cellSize();
    const Vec3 hang{-0.5f * cell.x * static_cast<float>(p.horizontalUnitCount),
                    cell.y * static_cast<float>(std::abs(p.verticalUnitCount) + 1), 0};
    // Subtracting hang turns the wanted place of the start unit into the place of the pointer. For
    // a piece 3 units wide on cells 60 wide, hang.x is -90, so the pointer stands 90 to the right
    // of the target.
    return toScreen(at - hang);
}

Vec2 Table::grabPoint(const std::string& name) {
    const PieceGameObject& p = piece(name);
    // A start index of -1 means the piece is still in the tray, where it is taken by its handle.
    // Once it lies on the board, the press goes to the piece's own position.
    if (p.currentStartIndex == -1 && p.touchHandleGameObject) return toScreen(p.touchHandleGameObject->position());
    return toScreen(p.gameObject->position());
}

void Table::drop(const std::string& name, Vec3 startUnitAt) {
    press(grabPoint(name));
    pointerTo(pointerFor(name, startUnitAt));
    release();
}

void Table::dropOnCell(const std::string& name, int cellIndex, Vec2 offsetInCells) {
    const Vec2 c = cellSize();
    // The offset counts in cells, not world units: 0.5 on cells 60 wide shifts the drop by 30.
    drop(name, cellCentre(cellIndex) + Vec3{offsetInCells.x * c.x, offsetInCells.y * c.y, 0});
}

void Table::click(const std::string& buttonName) {
    engine::Button* b = engine::findButton(*engine_, buttonName);
    if (!b) throw std::runtime_error("no button " + buttonName);
    b->click();
}

PlixData::PlixUserGameDetail Table::storedDetail(const std::string& fileName) {
    std::string text = stored(fileName);
    // A level with nothing stored gives an empty record, because parsing empty text would throw.
    // Text that is not valid JSON still throws.
    if (text.empty()) return {};
    return nlohmann::ordered_json::parse(text).get<PlixData::PlixUserGameDetail>();
}

void seedFor(Table& t, int count, int pick) {
    for (uint64_t s = 0; s < 1000; ++s) {
        engine::Device probe;
        probe.seed(s);
        if (probe.randomRange(0, count) == pick) {
            t.engine().device().seed(s);
            return;
        }
    }
    ADD_FAILURE() << "no seed picks " << pick << " of " << count;
}

// Order and duplicates are kept as given, so a test can store the same hint twice or moves out of
// level order.
std::string detailText(const std::vector<std::pair<std::string, int>>& moves,
                       const std::vector<std::pair<std::string, int>>& hints) {
    PlixData::PlixUserGameDetail d;
    for (auto& [n, i] : moves) d.userMoves.push_back({n, i});
    for (auto& [n, i] : hints) d.usedHints.push_back({n, i});
    return PlixData::toJsonText(d);
}

}  // namespace table_test
