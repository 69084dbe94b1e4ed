/*
 * Plays the puzzle table of a running game by pointer and reads its state back. Once open has
 * loaded a level, the lookups search the current scene on each call and throw when the part is
 * absent. A drop turns world positions into screen points, then presses, moves and releases with a
 * frame after each step, so the game meets them one at a time. seedFor and detailText prepare the
 * random draw and the stored progress that a test starts from.
 */
#include "tests/table/Table.h"

#include <cstdlib>
#include <stdexcept>

#include <gtest/gtest.h>

#include "engine/ui/Ui.h"
#include "game/navigation/SceneNames.h"
#include "game/scenes/Scenes.h"

namespace table_test {

std::filesystem::path fixtureAssets() { return support_test::fixturesDir() / "table"; }

game::scenes::PuzzleLayout fixtureLayout() {
    game::scenes::PuzzleLayout l;
    l.tray = {240, 1020, 600, 600};
    return l;
}

namespace {

support_test::HarnessOptions tableGame(std::optional<game::scenes::PuzzleLayout> layout, std::filesystem::path assets) {
    support_test::HarnessOptions o;
    o.assets = std::move(assets);
    o.seed = 7;
    o.openMenu = false;
    o.scenes = [layout](engine::Engine& e) {
        // The scene callback holds its own copy of the layout, because it can run after this
        // function's parameters are gone. With no layout it leaves the puzzle scene alone.
        if (layout) {
            e.registerScene(game::navigation::kPuzzleScene, [l = *layout](engine::Scene& s) { game::scenes::buildSampleScene(s, l); });
        }
        // The screen the puzzle leads back to, empty here.
        e.registerScene(game::navigation::kLevelSelectScene, [](engine::Scene&) {});
    };
    return o;
}

}  // namespace

Table::Table(std::optional<game::scenes::PuzzleLayout> layout, std::filesystem::path assets)
    : game_(tableGame(layout, std::move(assets))) {
    // What the start-up logged (the fixtures have no config.json) is not the table's.
    engine().log().takeNew();
}

bool Table::open(const std::string& fileName) { return game_.openLevel(fileName); }

void Table::reload() { engine().loadSceneNow(game::navigation::kPuzzleScene); }

// Before a scene is loaded this throws instead of returning null. Fetch the table again after
// reload, since a reference taken earlier belongs to the previous scene.
game::table::PieceCreator& Table::creator() {
    auto* c = engine().scene() ? engine().scene()->findBehaviour<game::table::PieceCreator>() : nullptr;
    if (!c) throw std::runtime_error("no puzzle table in the scene");
    return *c;
}

game::table::Board& Table::board() {
    auto* b = engine().scene() ? engine().scene()->findBehaviour<game::table::Board>() : nullptr;
    if (!b) throw std::runtime_error("no board in the scene");
    return *b;
}

game::screens::GameScene& Table::screen() {
    auto* g = engine().scene() ? engine().scene()->findBehaviour<game::screens::GameScene>() : nullptr;
    if (!g) throw std::runtime_error("no game screen in the scene");
    return *g;
}

engine::Camera& Table::camera() {
    auto* c = engine().mainCamera();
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
    Vec3 s = camera().worldToScreen(world, engine().screen());
    return {s.x, s.y};
}

void Table::pointerTo(Vec2 screen) {
    platform().pointerMove(screen);
    frames();
}

void Table::press(Vec2 screen) {
    platform().pointerMove(screen);
    platform().pointerDown();
    frames();
}

void Table::release() {
    platform().pointerUp();
    frames();
}

Vec2 Table::pointerFor(const std::string& name, Vec3 at) {
    const PieceGameObject& p = piece(name);
    const Vec2 cell = cellSize();
    // The start unit's offset from the pointer while the piece is held, so the pointer belongs at
    // the target minus this. With 1 by 1 cells, a horizontal count of 2 and a vertical count of
    // -1, hang is (-1, 2), and the pointer goes 1 to the right of the target and 2 lower in y.
    const Vec3 hang{-0.5f * cell.x * static_cast<float>(p.horizontalUnitCount),
                    cell.y * static_cast<float>(std::abs(p.verticalUnitCount) + 1), 0};
    return toScreen(at - hang);
}

Vec2 Table::grabPoint(const std::string& name) {
    const PieceGameObject& p = piece(name);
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
    drop(name, cellCentre(cellIndex) + Vec3{offsetInCells.x * c.x, offsetInCells.y * c.y, 0});
}

// Calls the button directly, without moving the pointer or running a frame.
void Table::click(const std::string& buttonName) {
    engine::Button* b = engine::findButton(engine(), buttonName);
    if (!b) throw std::runtime_error("no button " + buttonName);
    b->click();
}

PlixData::PlixUserGameDetail Table::storedDetail(const std::string& fileName) {
    std::string text = stored(fileName);
    if (text.empty()) return {};
    return nlohmann::ordered_json::parse(text).get<PlixData::PlixUserGameDetail>();
}

// Tries seeds 0 to 999 on a separate device, so that the search uses up none of the game's own
// draws. The pick holds only for the very next draw over the same count. If no seed fits, the test
// fails and the game's generator stays as it was.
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

std::string detailText(const std::vector<std::pair<std::string, int>>& moves,
                       const std::vector<std::pair<std::string, int>>& hints) {
    PlixData::PlixUserGameDetail d;
    for (auto& [n, i] : moves) d.userMoves.push_back({n, i});
    for (auto& [n, i] : hints) d.usedHints.push_back({n, i});
    return PlixData::toJsonText(d);
}

}  // namespace table_test
