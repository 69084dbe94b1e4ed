#include "app/core/WindowedGame.h"

// Built only with the SDL platform (PLIX_HAVE_SDL).
#ifdef PLIX_HAVE_SDL

#include <fstream>
#include <iostream>
#include <string>

#include <nlohmann/json.hpp>

#include "app/core/Driver.h"
#include "app/core/GameApp.h"
#include "app/core/Options.h"
#include "platform/sdl/SdlPlatform.h"
#include "platform/sdl/SdlShareSheet.h"

namespace plix {

namespace {

// The driver's view of the window: its commands run real, drawn frames.
class WindowDriverPlatform : public DriverPlatform {
public:
    explicit WindowDriverPlatform(plix_sdl::SdlPlatform& window) : window_(window) {}
    void runFrames(int count, float dt) override { window_.runFrames(count, dt); }
    void pointerMove(engine::Vec2 screen) override { window_.pointerMove(screen); }
    void pointerDown() override { window_.pointerDown(); }
    void pointerUp() override { window_.pointerUp(); }
    void key(const char* name, bool down) override { window_.key(name, down); }
    std::chrono::system_clock::time_point now() const override { return window_.scriptClock(); }

private:
    plix_sdl::SdlPlatform& window_;
};

// Driver commands, one JSON object per line, plus {"cmd":"screenshot","file":PATH}.
int runScript(plix_sdl::SdlPlatform& window, GameSession& session, std::istream& in, std::ostream& out) {
    WindowDriverPlatform platform(window);
    Driver driver(session, platform, out);
    std::string line;
    while (!session.engine().quitRequested() && std::getline(in, line)) {
        if (line.find_first_not_of(" \t\r") == std::string::npos) continue;
        nlohmann::json command = nlohmann::json::parse(line, nullptr, false);
        if (command.is_object() && command.value("cmd", "") == "screenshot") {
            nlohmann::ordered_json reply;
            if (!command.contains("file") || !command["file"].is_string() || command["file"].get<std::string>().empty()) {
                reply = {{"ok", false}, {"error", "screenshot needs a \"file\""}};
            } else {
                std::string error;
                std::string file = command["file"].get<std::string>();
                if (window.screenshot(file, error)) {
                    reply = {{"ok", true}, {"file", file}, {"width", session.engine().screen().width},
                             {"height", session.engine().screen().height}};
                } else {
                    reply = {{"ok", false}, {"error", error}};
                }
            }
            out << reply.dump() << "\n";
        } else {
            out << driver.handleLine(line) << "\n";
        }
        out.flush();
    }
    return 0;
}

}  // namespace

int runWindowed(GameSession& session, const Options& options, std::istream& in, std::ostream& out) {
    engine::Engine& engine = session.engine();
    plix_sdl::WindowOptions wo;
    wo.width = options.width;
    wo.height = options.height;
    std::string error;
    auto window = plix_sdl::SdlPlatform::open(engine, wo, error);
    if (!window) {
        std::cerr << "plix: " << error << "\n"
                  << "plix: without a display, run with --headless (driver commands on stdin), or under a virtual\n"
                  << "      display: xvfb-run -a plix ...\n";
        return 1;
    }
    plix_sdl::SdlShareSheet shareSheet(engine);
    engine.provide<engine::ShareSheet>(&shareSheet);
    session.loadFirstScene();

    int status = 0;
    if (options.script) {
        if (*options.script == "-") {
            status = runScript(*window, session, in, out);
        } else {
            std::ifstream file(*options.script);
            if (!file) {
                std::cerr << "plix: cannot read the script " << *options.script << "\n";
                status = 1;
            } else {
                status = runScript(*window, session, file, out);
            }
        }
    } else if (options.frames || options.screenshot) {
        window->runFrames(options.frames.value_or(30), 1.0f / 60.0f);
        if (options.screenshot && !window->screenshot(*options.screenshot, error)) {
            std::cerr << "plix: " << error << "\n";
            status = 1;
        }
    } else {
        window->run();
    }
    engine.provide<engine::ShareSheet>(nullptr);
    return status;
}

}  // namespace plix

#endif  // PLIX_HAVE_SDL
