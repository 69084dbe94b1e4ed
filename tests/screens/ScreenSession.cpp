/*
 * Runs a game session over a temporary folder and plays the user through a headless platform. The
 * constructor lays out the assets once, and each start then builds a session and a platform on top
 * of its engine. Taps and drags find a control by its rectangle, convert to screen pixels and feed
 * the pointer frame by frame.
 */
#include "tests/screens/ScreenSession.h"

#include <algorithm>

#include <gtest/gtest.h>

#include "game/scenes/PagedLevelGridScene.h"

namespace screens_test {

ScreenSession::ScreenSession(SessionSetup setup) : setup_(std::move(setup)) {
    assets_ = dir_.path() / "assets";
    std::filesystem::create_directories(assets_ / "game_data");
    for (const char* level : {"5x5_1.json", "5x5_2.json", "6x6_1.json"}) {
        std::filesystem::copy_file(plix_test::fixturesDir() / "data" / level, assets_ / "game_data" / level);
    }
    plix_test::writeFile(assets_ / "config.json",
                         R"({"androidStoreLink":"https://android.example/plix","iosStoreLink":"https://ios.example/plix"})");
    // Comes last because the session is given the folder filled above.
    start();
}

ScreenSession::~ScreenSession() {
    // The platform was built on the session's engine, so it goes first; the other order would
    // leave it referring to a destroyed engine.
    platform_.reset();
    session_.reset();
}

void ScreenSession::start() {
    plix::Options options;
    options.assets = assets_;
    // The same folder at each start, so what one session saved is there for the next after a
    // restart.
    options.dataDir = dir_.path() / "data";
    options.lang = setup_.language;
    options.platform = setup_.platform;
    options.width = setup_.width;
    options.height = setup_.height;
    session_ = std::make_unique<plix::GameSession>(options, "plix");
    session_->engine().log().setEcho(false);
    // Added before the first scene loads and again on each start, since every session has a new
    // engine.
    game::registerPagedLevelGridScene(session_->engine());
    session_->loadFirstScene();
    platform_ = std::make_unique<engine::HeadlessPlatform>(session_->engine());
}

void ScreenSession::restart() {
    platform_.reset();
    session_.reset();
    start();
}

std::string ScreenSession::sceneName() { return engine().scene() ? engine().scene()->name() : ""; }

engine::SceneObject& ScreenSession::object(const std::string& name) {
    engine::SceneObject* o = engine().scene() ? engine().scene()->find(name) : nullptr;
    if (!o) {
        // Records the failure with the scene's name, then throws, because a reference cannot stand
        // for a missing object.
        ADD_FAILURE() << "no active object " << name << " in scene " << sceneName();
        throw std::runtime_error("missing object " + name);
    }
    return *o;
}

bool ScreenSession::has(const std::string& name) { return engine().scene() && engine().scene()->find(name); }

std::string ScreenSession::text(const std::string& labelObject) {
    auto* label = object(labelObject).get<engine::Label>();
    if (!label) {
        // A missing label is only recorded and gives an empty text, so the caller goes on; a
        // missing object throws in the lookup above.
        ADD_FAILURE() << labelObject << " has no label";
        return "";
    }
    return label->text();
}

engine::Vec2 ScreenSession::middle(engine::SceneObject& control) {
    auto* rect = control.get<engine::UiRect>();
    if (!rect) throw std::runtime_error(control.name() + " has no rectangle");
    engine::Rect r = rect->canvasRect();
    // The rectangle is in canvas units but the pointer works in screen pixels, hence the
    // conversion.
    return engine().screen().canvasToScreen({r.x + r.width / 2, r.y + r.height / 2});
}

void ScreenSession::tap(engine::SceneObject& control) {
    platform_->pointerMove(middle(control));
    platform_->pointerDown();
    // Press and release each get a frame of their own, so the game sees the button down before it
    // goes up.
    platform_->runFrames(1, kFrame);
    platform_->pointerUp();
    platform_->runFrames(1, kFrame);
}

void ScreenSession::drag(const std::string& name, float dy, int steps) {
    engine::Vec2 start = middle(object(name));
    float scale = engine().screen().canvasScale();
    platform_->pointerMove(start);
    platform_->pointerDown();
    platform_->runFrames(1, kFrame);
    for (int i = 1; i <= steps; ++i) {
        // The distance is given in canvas units and scaled to the screen. With dy -300, scale 0.5
        // and 3 steps the offsets are -50, -100 and -150; steps below 1 would make no move at all.
        platform_->pointerMove({start.x, start.y + dy * scale * static_cast<float>(i) / static_cast<float>(steps)});
        platform_->runFrames(1, kFrame);
    }
    platform_->pointerUp();
    platform_->runFrames(1, kFrame);
}

bool ScreenSession::logHas(const std::string& line) {
    auto lines = engine().log().all();
    // Matches a whole line exactly; a part of a line is not found.
    return std::find(lines.begin(), lines.end(), line) != lines.end();
}

}  // namespace screens_test
