/*
 * Runs the game in an SDL window and returns, or ends the process with, its exit status. After
 * opening the window and loading the first scene, runWindowed takes one of three paths: a script
 * of driver commands, a fixed number of frames with an optional screenshot, or the interactive
 * loop. Scripts go through the shared Driver, with windowCommand answering the requests that need
 * a real window. The three paths meet again at the end, where the share sheet is withdrawn before
 * the session can close.
 */
#include "app/core/WindowedGame.h"

// Built only with the SDL platform (PLIX_HAVE_SDL).
#ifdef PLIX_HAVE_SDL

#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <optional>
#include <vector>
#include <iostream>
#include <string>

#include <nlohmann/json.hpp>

#include "app/core/Driver.h"
#include "app/core/GameApp.h"
#include "app/core/Options.h"
#include "app/core/WindowDriverPlatform.h"
#include "platform/sdl/BenchStamp.h"
#include "platform/sdl/SdlPlatform.h"
#include "platform/sdl/SdlShareSheet.h"

namespace app {

namespace {

// User plus system time of the whole process, all threads included. It counts from the process's
// start, so callers subtract two readings.
double cpuSeconds() {
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    auto secs = [](timeval t) { return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_usec) / 1e6; };
    return secs(u.ru_utime) + secs(u.ru_stime);
}

// Nearest-rank percentile, with q above 0 and up to 1. For four samples, q 0.5 gives ceil(2) - 1 =
// 1, the second smallest, and q 0.99 gives ceil(3.96) - 1 = 3, the largest. The vector is a copy,
// so sorting leaves the caller's order alone.
double percentile(std::vector<double> v, double q) {
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    size_t i = static_cast<size_t>(std::ceil(q * static_cast<double>(v.size()))) - 1;
    return v[std::min(i, v.size() - 1)];
}

// The commands only the window has: a screenshot, a stretch of the real
// (paced, sleeping) loop, and the times of the frames run so far.
std::optional<nlohmann::ordered_json> windowCommand(platform::sdl::SdlPlatform& window, const nlohmann::json& command) {
    using nlohmann::ordered_json;
    const std::string cmd = command.value("cmd", "");
    engine::Engine& e = window.engine();
    if (cmd == "screenshot") {
        // The checks run in this order because operator[] on a const object needs the key to
        // exist, and get<std::string> throws on another type.
        if (!command.contains("file") || !command["file"].is_string() || command["file"].get<std::string>().empty()) {
            return ordered_json{{"ok", false}, {"error", "screenshot needs a \"file\""}};
        }
        std::string error;
        std::string file = command["file"].get<std::string>();
        if (!window.screenshot(file, error)) return ordered_json{{"ok", false}, {"error", error}};
        return ordered_json{{"ok", true}, {"file", file}, {"width", e.screen().width}, {"height", e.screen().height}};
    }
    if (cmd == "live") {
        const nlohmann::json seconds = command.value("seconds", nlohmann::json(1.0));
        if (!seconds.is_number() || !(seconds.get<double>() > 0) || seconds.get<double>() > 600) {
            return ordered_json{{"ok", false}, {"error", "live needs 0 < seconds <= 600"}};
        }
        // The readings are taken right before the run and subtracted after it, so the reply covers
        // this stretch alone. It reports the measured wall time rather than the requested seconds;
        // cpuSeconds divided by it is the average load.
        double cpu = cpuSeconds();
        uint64_t drawn = window.framesDrawn();
        auto started = std::chrono::steady_clock::now();
        window.run(seconds.get<double>());
        double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
        return ordered_json{{"ok", true},
                            {"seconds", wall},
                            {"cpuSeconds", cpuSeconds() - cpu},
                            {"framesDrawn", window.framesDrawn() - drawn}};
    }
    if (cmd == "frame_times") {
        // The samples are in seconds and are scaled to milliseconds in the reply. With no samples
        // the count and all three times are 0.
        std::vector<double> t = window.takeFrameTimes();
        platform::sdl::DrawCounts counts = platform::sdl::countDraws(window.shown());
        return ordered_json{{"ok", true},
                            {"count", t.size()},
                            {"medianMs", percentile(t, 0.5) * 1000},
                            {"p99Ms", percentile(t, 0.99) * 1000},
                            {"maxMs", percentile(t, 1.0) * 1000},
                            {"renderer", window.rendererName()},
                            {"rects", counts.rects},
                            {"textures", counts.textures},
                            {"texts", counts.texts}};
    }
    // An empty result means the command is not one of the window's; a window command that failed
    // returns an object with ok false instead.
    return std::nullopt;
}

// Driver commands, one JSON object per line, plus the window's own.
int runScript(platform::sdl::SdlPlatform& window, GameSession& session, std::istream& in, std::ostream& out) {
    WindowDriverPlatform platform(window);
    Driver driver(session, platform, out);
    return driver.run(in, [&window](const nlohmann::json& command) { return windowCommand(window, command); });
}

// The desktop program's close. The window leaves the screen at once; then
// every write is finished (GameSession::close); then the process ends. What
// is skipped is SDL's teardown of the renderer, the GL context, the display
// connection and the sound device, most of a close's time, which the system
// does anyway as the process ends.
[[noreturn]] void leaveAfterClose(platform::sdl::SdlPlatform& window, GameSession& session, std::ostream& out, int status) {
    SDL_HideWindow(window.window());
    // Has to come before _exit, which runs no destructors, so the session's own would never do
    // this work. It also destroys the engine the window was opened on, so no frame may run from
    // here on.
    session.close();
    // _exit does not flush C++ or C streams either; without these calls, buffered driver replies
    // and messages could be lost.
    out.flush();
    std::cout.flush();
    std::cerr.flush();
    std::fflush(nullptr);
    platform::sdl::stampIfAsked("PLIX_PRINT_CLOSED", "plix-closed");  // the end of the game's own closing work
    _exit(status);
}

}  // namespace

// Makes a sentence of an exception's text: "no asset folder" becomes "No asset folder" and gains a
// full stop, so messages should come without one.
void showStartFailure(const std::string& message) {
    std::string reason = message;
    if (!reason.empty() && reason[0] >= 'a' && reason[0] <= 'z') reason[0] = static_cast<char>(reason[0] - 'a' + 'A');
    const std::string text = "Plix cannot start.\n\n" + reason + ".";
    SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, "Plix", text.c_str(), nullptr);
}

int runWindowed(GameSession& session, const Options& options, std::istream& in, std::ostream& out, WindowEnd end) {
    engine::Engine& engine = session.engine();
    platform::sdl::WindowOptions wo;
    wo.width = options.width;
    wo.height = options.height;
    std::string error;
    auto window = platform::sdl::SdlPlatform::open(engine, wo, error);
    if (!window) {
        std::cerr << "plix: " << error << "\n"
                  << "plix: without a display, run with --headless (driver commands on stdin), or under a virtual\n"
                  << "      display: xvfb-run -a plix ...\n";
        // Returns even under LeaveProcess, since there is no window to hide; the caller's session
        // then closes through its destructor.
        return 1;
    }
    platform::sdl::SdlShareSheet shareSheet(engine);
    // Provided before the first scene loads, so scenes find the window's share sheet from the
    // start.
    engine.provide<engine::ShareSheet>(&shareSheet);
    session.loadFirstScene();

    int status = 0;
    // A script takes precedence: with one given, --frames and --screenshot are not looked at.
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
        // --screenshot alone draws 30 frames, half a second of game time at this fixed step;
        // --frames alone draws its count and quits without writing a picture.
        window->runFrames(options.frames.value_or(30), 1.0f / 60.0f);
        if (options.screenshot && !window->screenshot(*options.screenshot, error)) {
            std::cerr << "plix: " << error << "\n";
            status = 1;
        }
    } else {
        window->run();
    }
    // The sheet is a local of this function while the engine belongs to the session, which
    // outlives it. Withdrawing the pointer keeps the scenes' unload steps from reaching a
    // destroyed object.
    engine.provide<engine::ShareSheet>(nullptr);
    if (end == WindowEnd::LeaveProcess) leaveAfterClose(*window, session, out, status);
    return status;
}

}  // namespace app

#endif  // PLIX_HAVE_SDL
