// The game in the browser: the same session as the desktop (store, assets,
// manager, scenes) in the page's SDL canvas, its frames driven by the browser.
// The page (web/plix-page.js) mounts and loads the data folder, takes the
// one-game lock, and starts main() with the options of its address.
#include <emscripten.h>
#include <malloc.h>

#include <algorithm>
#include <cmath>
#include <iostream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/core/Driver.h"
#include "app/core/GameApp.h"
#include "app/core/Options.h"
#include "app/core/WindowDriverPlatform.h"
#include "engine/device/SystemLanguage.h"
#include "game/strings/NoteTexts.h"
#include "platform/sdl/SdlPlatform.h"
#include "platform/web/PersistedFiles.h"
#include "platform/web/WebLoop.h"
#include "platform/web/WebShareSheet.h"

namespace {

struct WebGame {
    std::unique_ptr<app::GameSession> session;
    std::unique_ptr<platform::sdl::SdlPlatform> window;
    std::unique_ptr<platform::web::WebShareSheet> shareSheet;
    std::unique_ptr<platform::web::WebLoop> loop;
    std::unique_ptr<app::WindowDriverPlatform> driverPlatform;
    std::unique_ptr<app::Driver> driver;
    std::ostringstream driverOut;
    std::string reply;
};

WebGame* gGame = nullptr;
bool gDriverAllowed = false;

double percentile(std::vector<double> v, double q) {
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    size_t i = static_cast<size_t>(std::ceil(q * static_cast<double>(v.size()))) - 1;
    return v[std::min(i, v.size() - 1)];
}

// The page's own commands beside the driver's: frame times, and the loop's,
// the heap's and the data folder's figures.
std::optional<nlohmann::ordered_json> pageCommand(WebGame& game, const nlohmann::json& command) {
    using nlohmann::ordered_json;
    const std::string cmd = command.value("cmd", "");
    if (cmd == "frame_times") {
        std::vector<double> t = game.window->takeFrameTimes();
        return ordered_json{{"ok", true},
                            {"count", t.size()},
                            {"medianMs", percentile(t, 0.5) * 1000},
                            {"p99Ms", percentile(t, 0.99) * 1000},
                            {"maxMs", percentile(t, 1.0) * 1000}};
    }
    if (cmd == "web_stats") {
        struct mallinfo m = mallinfo();
        platform::web::FlushCounts flushes = platform::web::flushCounts();
        return ordered_json{{"ok", true},
                            {"turns", game.loop->turns()},
                            {"framesDrawn", game.window->framesDrawn()},
                            {"hidden", game.loop->hidden()},
                            {"firstDrawnAtMs", game.loop->firstDrawnAtMs()},
                            {"heapArenaBytes", m.arena},
                            {"heapInUseBytes", m.uordblks},
                            {"storeSyncs", flushes.syncs},
                            {"flushes", flushes.flushes},
                            {"screen", {game.session->engine().screen().width, game.session->engine().screen().height}}};
    }
    return std::nullopt;
}

}  // namespace

int main(int argc, char** argv) {
    auto parsed = app::parseOptions(argc, argv);
    if (!parsed.options) {
        std::cerr << "plix: " << parsed.error << "\n";
        return 2;
    }
    platform::web::flushAfterEveryCommit();
    auto* game = new WebGame;  // lives as long as the page: main returns to the browser
    gGame = game;
    try {
        game->session = std::make_unique<app::GameSession>(*parsed.options, argv[0]);
    } catch (const std::exception& e) {
        std::cerr << "plix: " << e.what() << "\n";
        return 1;
    }
    engine::Engine& engine = game->session->engine();
    const platform::web::PageMetrics page = platform::web::pageMetrics();
    platform::sdl::WindowOptions wo;
    wo.width = page.width;
    wo.height = page.height;
    wo.fontLookupThread = false;
    std::string error;
    game->window = platform::sdl::SdlPlatform::open(engine, wo, error);
    if (!game->window) {
        std::cerr << "plix: " << error << "\n";
        return 1;
    }
    // The canvas fills the page (SDL makes it pixelRatio times larger, so it is sharp).
    SDL_SetWindowSize(game->window->window(), page.width, page.height);
    const std::string language = engine.device().systemLanguage;
    game->shareSheet = std::make_unique<platform::web::WebShareSheet>(
        engine, [language] { return std::string(PlixData::noteText(PlixData::Note::CopiedToClipboard, language)); });
    engine.provide<engine::ShareSheet>(game->shareSheet.get());
    game->session->loadFirstScene();
    game->loop = std::make_unique<platform::web::WebLoop>(*game->window);
    game->loop->start();
    return 0;
}

// The page's test mode: one driver command line in, its reply out. The page
// offers it only when opened with ?test.
extern "C" EMSCRIPTEN_KEEPALIVE void plix_allow_driver() { gDriverAllowed = true; }

extern "C" EMSCRIPTEN_KEEPALIVE const char* plix_driver(const char* line) {
    if (!gDriverAllowed || !gGame || !gGame->window) return R"({"ok":false,"error":"the driver is not open"})";
    WebGame& game = *gGame;
    if (!game.driver) {
        game.driverPlatform = std::make_unique<app::WindowDriverPlatform>(*game.window);
        game.driver = std::make_unique<app::Driver>(*game.session, *game.driverPlatform, game.driverOut);
    }
    nlohmann::json command = nlohmann::json::parse(line, nullptr, false);
    std::optional<nlohmann::ordered_json> own;
    if (command.is_object()) own = pageCommand(game, command);
    game.reply = own ? own->dump() : game.driver->handleLine(line);
    return game.reply.c_str();
}

// The note of a second tab while the game is open in another one, in the
// player's language: `lang` (the page's ?lang) when given, else the browser's.
extern "C" EMSCRIPTEN_KEEPALIVE const char* plix_open_elsewhere_note(const char* locale, const char* lang) {
    static std::string text;
    std::string language = engine::languageFromLocale(locale ? locale : "");
    if (lang && *lang) language = app::interfaceLanguage(lang).value_or(language);
    text = std::string(PlixData::noteText(PlixData::Note::OpenElsewhere, language));
    return text.c_str();
}
