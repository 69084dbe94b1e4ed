#pragma once
// The puzzle table of the real game (started through the tests' harness over
// the table fixtures, the level selection left empty), opened on a level the
// way the level selection screen opens one, plus the pointer moves a player
// makes and the table's parts and records to look at.

#include <optional>
#include <string>
#include <vector>

#include "engine/Engine.h"
#include "engine/render/Camera.h"
#include "engine/render/Renderer.h"
#include "game/data/Manager.h"
#include "game/scenes/SampleScene.h"
#include "game/screens/GameScene.h"
#include "game/table/Board.h"
#include "game/table/PieceCreator.h"
#include "tests/table/TableInvariant.h"
#include "platform/headless/HeadlessPlatform.h"
#include "tests/support/GameHarness.h"

namespace table_test {

using engine::Vec2;
using engine::Vec3;
using game::table::BoardUnit;
using game::table::PieceGameObject;

std::filesystem::path fixtureAssets();

// The puzzle scene with a narrower tray, on which the table tests' places
// are worked out.
game::scenes::PuzzleLayout fixtureLayout();

class Table {
public:
    static constexpr float kDt = 1.0f / 60.0f;

    // A fresh game over the fixture levels; nothing opened yet. With a
    // layout the puzzle scene is built on it instead of the screen's own.
    explicit Table(std::optional<game::scenes::PuzzleLayout> layout = fixtureLayout(),
                   std::filesystem::path assets = fixtureAssets());

    // Opens the level as the selection screen does and loads the puzzle scene.
    // Returns false when the level does not open.
    bool open(const std::string& fileName);
    // Loads the puzzle scene again on the current level (leaving and coming back).
    void reload();
    // Ends the run and starts a second one over the same store; nothing opened.
    void restart() { game_.restart(); }

    engine::Engine& engine() { return game_.engine(); }
    platform::headless::HeadlessPlatform& platform() { return game_.platform(); }
    engine::PreferenceStore& store() { return game_.store(); }
    PlixData::Manager& manager() { return PlixData::Manager::Instance(); }
    game::table::PieceCreator& creator();
    game::table::Board& board();
    game::screens::GameScene& screen();
    engine::Camera& camera();

    // A movable piece's record by its level name (hint-placed ones included).
    const PieceGameObject& piece(const std::string& name);
    BoardUnit& cell(int index) { return board().boardUnits.at(static_cast<size_t>(index)); }
    Vec3 cellCentre(int index) { return {cell(index).rect.x, cell(index).rect.y, 0}; }
    Vec2 cellSize() { return {creator().unitSize().x, creator().unitSize().y}; }

    Vec2 toScreen(Vec3 world);
    void frames(int n = 1, float dt = kDt) { platform().runFrames(n, dt); }
    void waitMs(double ms) { platform().runFor(ms / 1000.0, 0.001f); }

    // Pointer steps; each runs one frame.
    void pointerTo(Vec2 screen);
    void press(Vec2 screen);
    void release();
    // Press on the piece (its handle when at home, its start unit otherwise),
    // drag until the start unit stands at `startUnitAt`, release.
    void drop(const std::string& name, Vec3 startUnitAt);
    void dropOnCell(const std::string& name, int cellIndex, Vec2 offsetInCells = {0, 0});
    // Where the pointer must be for a held piece's start unit to stand at `at`.
    Vec2 pointerFor(const std::string& name, Vec3 at);
    Vec2 grabPoint(const std::string& name);

    void click(const std::string& buttonName);
    std::vector<std::string> sounds() { return engine().takePlayedSounds(); }
    const std::vector<game::table::PieceCreator::Step>& steps() { return creator().steps(); }
    std::string stored(const std::string& key) { return store().getString(key, ""); }
    PlixData::PlixUserGameDetail storedDetail(const std::string& fileName);

    // Why the covered flags disagree with the pieces, or none.
    std::optional<std::string> invariant() { return table_test::coverageProblem(creator()); }

private:
    support_test::GameHarness game_;
};

// Seeds the game's random generator so that its next pick in [0, count) is
// `pick`: which piece the next hint takes among `count` candidates.
void seedFor(Table& t, int count, int pick);

// Convenience: a detail record as JSON text for the store.
std::string detailText(const std::vector<std::pair<std::string, int>>& moves,
                       const std::vector<std::pair<std::string, int>>& hints = {});

}  // namespace table_test
