/*
 * Runs the game inside the test process. start() builds the session, then the headless platform
 * over its engine, then the optional driver over both; stop() drops them in reverse. The
 * constructor fills the asset and data folders before the first start, because start() only hands
 * their paths on. Touch helpers look a control up in the current scene, turn canvas units into
 * screen points and run frames between press and release, so that the game sees both states.
 * References taken from the harness to the session, engine, platform or driver end with restart().
 */
#include "tests/support/GameHarness.h"

#include <algorithm>
#include <cctype>
#include <stdexcept>

#include "game/data/Manager.h"
#include "game/navigation/SceneNames.h"

namespace support_test {

namespace {

// "5x5_12.json": the size 5 and the level 12; none for other names.
std::optional<std::pair<int, int>> sizeAndLevel(const std::string& fileName) {
    // In "5x5_12.json" the x stands at 1 and the underscore at 3. The text between them is not
    // read, so the number before the x alone gives the size.
    const size_t x = fileName.find('x');
    const size_t underscore = fileName.find('_');
    const std::string suffix = ".json";
    // The length is compared first, so that the subtraction inside compare() cannot wrap below
    // zero. compare() gives non-zero when the ending differs.
    if (x == std::string::npos || underscore == std::string::npos || underscore < x ||
        fileName.size() <= suffix.size() || fileName.compare(fileName.size() - suffix.size(), suffix.size(), suffix)) {
        return std::nullopt;
    }
    auto number = [](const std::string& digits) -> std::optional<int> {
        // Six digits at most keep the value at 999999 or less, so std::stoi cannot overflow an
        // int.
        if (digits.empty() || digits.size() > 6) return std::nullopt;
        for (char c : digits) {
            // The cast matters because std::isdigit is undefined for a negative char.
            if (!std::isdigit(static_cast<unsigned char>(c))) return std::nullopt;
        }
        return std::stoi(digits);
    };
    auto size = number(fileName.substr(0, x));
    // For "5x5_12.json" the length is 11 - 5 - 3 - 1 = 2, taken from index 4: "12". The suffix
    // holds no underscore, so the one found lies before it and the length is never negative; with
    // nothing in between, number() refuses the empty text.
    auto level = number(fileName.substr(underscore + 1, fileName.size() - suffix.size() - underscore - 1));
    if (!size || !level) return std::nullopt;
    return std::pair{*size, *level};
}

}  // namespace

FixtureAssets fixtureAssetsWithAdUnits(const std::string& members) {
    FixtureAssets a;
    // The comma is added only along with further members, as JSON allows none before the closing
    // brace.
    a.config = R"({"androidStoreLink":"https://android.example/plix","iosStoreLink":"https://ios.example/plix",)"
               R"("rewardedAdUnitId":"test/rewarded","bannerAdUnitId":"test/banner",)"
               R"("interstitialAdUnitId":"test/interstitial")" +
               (members.empty() ? std::string() : "," + members) + "}";
    return a;
}

GameHarness::GameHarness(HarnessOptions options) : options_(std::move(options)) {
    dataDir_ = options_.dataDir.empty() ? dir_.path() / "data" : options_.dataDir;
    assets_ = options_.assets;
    if (options_.fixtureAssets) {
        assets_ = dir_.path() / "assets";
        std::filesystem::create_directories(assets_ / "game_data");
        for (const std::string& level : options_.fixtureAssets->levels) {
            // copy_file does not overwrite by default, so a level listed twice throws here, as
            // does one missing from the fixtures.
            std::filesystem::copy_file(fixturesDir() / "data" / level, assets_ / "game_data" / level);
        }
        writeFile(assets_ / "config.json", options_.fixtureAssets->config);
    }
    for (const auto& [name, text] : options_.dataFiles) writeFile(dataDir_ / name, text);
    start();
    if (!options_.records.empty()) {
        // Records can only be written through a running game's store. The restart then lets the
        // game load them as the leavings of an earlier run.
        for (const auto& [key, text] : options_.records) store().setString(key, text);
        restart();
    }
}

GameHarness::~GameHarness() { stop(); }

void GameHarness::start() {
    app::Options o;
    o.headless = true;
    o.assets = assets_;
    o.dataDir = dataDir_;
    o.lang = options_.language;
    o.platform = options_.platform;
    o.width = options_.width;
    o.height = options_.height;
    o.seed = options_.seed;
    o.ads = options_.ads;
    o.today = options_.today;
    session_ = std::make_unique<app::GameSession>(o, "plix");
    session_->engine().log().setEcho(false);
    // Runs before the first scene is loaded, so that a scene registered in place of the main menu
    // is already the one that opens.
    if (options_.scenes) options_.scenes(session_->engine());
    if (options_.openMenu) session_->loadFirstScene();
    platform_ = std::make_unique<platform::headless::HeadlessPlatform>(session_->engine());
    if (options_.driver) driver_ = std::make_unique<app::Driver>(*session_, *platform_, driverOut_);
}

void GameHarness::stop() {
    // The driver was made over the session and the platform, and the platform over the session's
    // engine, so each goes before what it refers to.
    driver_.reset();
    platform_.reset();
    session_.reset();
}

void GameHarness::restart() {
    stop();
    start();
}

std::string GameHarness::sceneName() { return engine().scene() ? engine().scene()->name() : ""; }

engine::SceneObject& GameHarness::object(const std::string& name) {
    engine::SceneObject* o = engine().scene() ? engine().scene()->find(name) : nullptr;
    if (!o) throw std::runtime_error("no active object " + name + " in scene " + sceneName());
    return *o;
}

bool GameHarness::has(const std::string& name) { return engine().scene() && engine().scene()->find(name); }

std::string GameHarness::text(const std::string& labelObject) {
    auto* label = object(labelObject).get<engine::Label>();
    if (!label) throw std::runtime_error(labelObject + " has no label");
    return label->text();
}

engine::Vec2 GameHarness::middle(engine::SceneObject& control) {
    auto* rect = control.get<engine::UiRect>();
    if (!rect) throw std::runtime_error(control.name() + " has no rectangle");
    engine::Rect r = rect->canvasRect();
    // A rectangle at x 100 with width 40 gives 120.
    return {r.x + r.width / 2, r.y + r.height / 2};
}

void GameHarness::tap(engine::SceneObject& control) { tapAt(middle(control)); }

void GameHarness::tapAt(engine::Vec2 canvas) {
    platform_->pointerMove(engine().screen().canvasToScreen(canvas));
    platform_->pointerDown();
    // Without a frame here the press and the release would both fall before the next update.
    frames(1);
    platform_->pointerUp();
    frames(1);
}

void GameHarness::drag(const std::string& name, float dy, int steps) {
    const engine::Vec2 start = engine().screen().canvasToScreen(middle(object(name)));
    // dy is in canvas pixels but the pointer moves in screen pixels, hence the factor.
    const float scale = engine().screen().canvasScale();
    platform_->pointerMove(start);
    platform_->pointerDown();
    frames(1);
    for (int i = 1; i <= steps; ++i) {
        // Each point is reckoned from the start and not from the last point, so rounding does not
        // add up. With dy -300, scale 0.5 and 3 steps the offsets are -50, -100 and -150. With 0
        // steps the loop is skipped, which leaves a press and release in place.
        platform_->pointerMove({start.x, start.y + dy * scale * static_cast<float>(i) / static_cast<float>(steps)});
        frames(1);
    }
    platform_->pointerUp();
    frames(1);
}

bool GameHarness::openLevel(const std::string& fileName) {
    auto parsed = sizeAndLevel(fileName);
    if (!parsed) return false;
    PlixData::Manager& m = PlixData::Manager::Instance();
    for (auto& type : m.levelTypes.levelTypes) {
        // The switch of level type is not undone when a later check returns false, so a failed
        // call can still change the manager's current type.
        if (type.rowCount == parsed->first) m.setCurrentLevelType(type);
    }
    auto level = m.levelAt(parsed->second);
    // readGame() is tried only for a level that was found, and currentLevel changes only once both
    // have succeeded.
    if (!level || !m.readGame(fileName)) return false;
    m.currentLevel = level;
    engine().loadSceneNow(game::navigation::kPuzzleScene);
    return true;
}

std::vector<std::string> GameHarness::log() { return engine().log().all(); }

int GameHarness::logCount(const std::string& line) {
    // log() returns a new vector at each call, so it is kept in a variable: begin() and end() must
    // come from the same one. Only whole lines count as equal.
    auto lines = log();
    return static_cast<int>(std::count(lines.begin(), lines.end(), line));
}

std::vector<engine::ads::PlacementReport> GameHarness::placements(engine::ads::AdKind kind) {
    std::vector<engine::ads::PlacementReport> out;
    for (auto& p : ads().placements()) {
        if (p.kind == kind) out.push_back(p);
    }
    return out;
}

app::Driver& GameHarness::driver() {
    if (!driver_) throw std::runtime_error("the harness was made without the driver");
    return *driver_;
}

std::string GameHarness::sendLine(const std::string& line) { return driver().handleLine(line); }

DriverRun GameHarness::runDriver(const std::string& input, const app::Driver::HostCommands& host) {
    std::istringstream in(input);
    std::ostringstream out;
    app::HeadlessDriverPlatform platform(*platform_);
    // A second driver over the same session and platform, with an output of its own. It works
    // without the harness's driver option, and what it does to the game stays after the run.
    app::Driver driver(*session_, platform, out);
    DriverRun run;
    run.status = driver.run(in, host);
    std::istringstream replies(out.str());
    std::string line;
    while (std::getline(replies, line)) run.replies.push_back(nlohmann::json::parse(line));
    return run;
}

}  // namespace support_test
