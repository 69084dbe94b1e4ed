// The game in the browser: the same session as the desktop (store, assets,
// manager, scenes) in the page's SDL canvas, its frames driven by the browser.
// The page (web/plix-page.js) loads the data, the data folder and the records,
// takes the one-game lock, and starts main() with the options of its address.
// The page built for the tests (PLIX_WEB_TEST_PAGE) adds the automation
// driver; the published page has none, and no scripted advertisements.
#include <emscripten.h>
#include <malloc.h>

#include <algorithm>
#include <cmath>
#include <iostream>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/core/GameApp.h"
#include "app/core/Options.h"
#include "engine/ads/LocalAdPackage.h"
#include "engine/device/SystemLanguage.h"
#include "game/screens/GLevelSelect.h"
#include "game/navigation/SceneNames.h"
#include "game/strings/NoteTexts.h"
#include "platform/sdl/SdlPlatform.h"
#include "platform/sdl/text/FontLibrary.h"
#include "platform/web/WebLoop.h"
#include "platform/web/WebShareSheet.h"

#ifdef PLIX_WEB_TEST_PAGE
#include "app/core/Driver.h"
#include "app/core/WindowDriverPlatform.h"
#endif

namespace {

struct WebGame {
    std::unique_ptr<app::GameSession> session;
    std::unique_ptr<platform::sdl::SdlPlatform> window;
    std::unique_ptr<platform::web::WebShareSheet> shareSheet;
    std::unique_ptr<platform::web::WebLoop> loop;
    int screenDepth = 0;
    bool quitTold = false;
#ifdef PLIX_WEB_TEST_PAGE
    std::unique_ptr<app::WindowDriverPlatform> driverPlatform;
    std::unique_ptr<app::Driver> driver;
    std::ostringstream driverOut;
    std::string reply;
#endif
};

WebGame* gGame = nullptr;

// The page keeps one history entry per screen below the one shown, so that
// the browser's back goes where the phone's back key goes (web/plix-page.js).
EM_JS(void, plix_web_screen, (int depth), { if (Module["plixScreen"]) Module["plixScreen"](depth); });
// The game quit (the back key on the menu): the page leaves.
EM_JS(void, plix_web_quit, (), { if (Module["plixQuit"]) Module["plixQuit"](); });

// How many back steps lie below the screen shown: the menu 0, the sizes 1,
// the levels of a size 2, a puzzle 3; nothing while a screen has not yet
// started (the level selection picks its page when it starts).
std::optional<int> screenDepth(engine::Engine& engine) {
    engine::Scene* scene = engine.scene();
    if (!scene) return std::nullopt;
    if (scene->name() == game::navigation::kPuzzleScene) return 3;
    if (scene->name() == game::navigation::kLevelSelectScene) {
        auto* select = scene->findBehaviour<game::screens::GLevelSelect>();
        if (!select || !select->started()) return std::nullopt;
        return select->onLevelTypePage() ? 1 : 2;
    }
    return 0;
}

void afterTurn(WebGame& game) {
    engine::Engine& engine = game.session->engine();
    if (engine.quitRequested()) {
        if (!game.quitTold) plix_web_quit();
        game.quitTold = true;
        return;
    }
    const std::optional<int> depth = screenDepth(engine);
    if (depth && *depth != game.screenDepth) {
        game.screenDepth = *depth;
        plix_web_screen(*depth);
    }
}

std::string language(const char* locale, const char* lang) {
    std::string language = engine::languageFromLocale(locale ? locale : "");
    if (lang && *lang) language = app::interfaceLanguage(lang).value_or(language);
    return language;
}

const char* kept(std::string text) {
    static std::string held;
    held = std::move(text);
    return held.c_str();
}

#ifdef PLIX_WEB_TEST_PAGE
double percentile(std::vector<double> v, double q) {
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    size_t i = static_cast<size_t>(std::ceil(q * static_cast<double>(v.size()))) - 1;
    return v[std::min(i, v.size() - 1)];
}

// The page's own commands beside the driver's: frame times, and the loop's,
// the heap's and the store's figures.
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
        return ordered_json{{"ok", true},
                            {"turns", game.loop->turns()},
                            {"pauses", game.loop->pauses()},
                            {"idle", game.loop->idle()},
                            {"framesDrawn", game.window->framesDrawn()},
                            {"hidden", game.loop->hidden()},
                            {"firstDrawnAtMs", game.loop->firstDrawnAtMs()},
                            {"heapArenaBytes", m.arena},
                            {"heapInUseBytes", m.uordblks},
                            {"storeCommits", game.session->store().commitCount()},
                            {"platform", game.session->engine().device().platform},
                            {"screenDepth", game.screenDepth},
                            {"screen", {game.session->engine().screen().width, game.session->engine().screen().height}}};
    }
    return std::nullopt;
}
#endif

}  // namespace

int main(int argc, char** argv) {
    auto parsed = app::parseOptions(argc, argv);
    if (!parsed.options) {
        std::cerr << "plix: " << parsed.error << "\n";
        return 2;
    }
#ifndef PLIX_WEB_TEST_PAGE
    // The published page plays as a player's game: no scripted advertising
    // package and no fixed random seed, whatever it is handed.
    parsed.options->ads.reset();
    parsed.options->seed.reset();
#endif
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
    wo.letterbox = platform::web::pageBackground();
    std::string error;
    game->window = platform::sdl::SdlPlatform::open(engine, wo, error);
    if (!game->window) {
        std::cerr << "plix: " << error << "\n";
        return 1;
    }
    // The canvas fills the page (SDL makes it pixelRatio times larger, so it is sharp).
    SDL_SetWindowSize(game->window->window(), page.width, page.height);
    const std::string lang = engine.device().systemLanguage;
    game->shareSheet = std::make_unique<platform::web::WebShareSheet>(
        engine, [lang] { return std::string(PlixData::noteText(PlixData::Note::CopiedToClipboard, lang)); });
    engine.provide<engine::ShareSheet>(game->shareSheet.get());
    game->session->loadFirstScene();
    game->loop = std::make_unique<platform::web::WebLoop>(*game->window);
    game->loop->setAfterTurn([game] { afterTurn(*game); });
    game->loop->start();
    return 0;
}

// The browser's back: the phone's back key, one step (the page calls it
// when the player goes back through the entries it keeps).
extern "C" EMSCRIPTEN_KEEPALIVE void plix_web_back() {
    if (!gGame || !gGame->session) return;
    gGame->session->engine().input().reportKeyPress("Escape");
    if (gGame->loop) gGame->loop->wake();
}

// The page is going away or hiding: whatever was set since the last frame's
// end is committed now (the store keeps it before this returns).
extern "C" EMSCRIPTEN_KEEPALIVE void plix_web_commit_now() {
    if (gGame && gGame->session) gGame->session->commitSaves();
}

// The interface language for the browser's locale, or `lang` (the page's
// ?lang) when given.
extern "C" EMSCRIPTEN_KEEPALIVE const char* plix_language(const char* locale, const char* lang) {
    return kept(language(locale, lang));
}

// The fonts the interface needs in `language` beside Noto Sans, as the stems
// of their files ("NotoSansArabic", "NotoSansCJKJP", ...), one per line. The
// page loads them before the game starts.
extern "C" EMSCRIPTEN_KEEPALIVE const char* plix_language_fonts(const char* languageName) {
    const std::string name = languageName ? languageName : "";
    std::string stems;
    for (const std::string& family : platform::sdl::fontFamiliesFor(name)) {
        std::string stem;
        for (char c : family) {
            if (c != ' ') stem += c;
        }
        if (stem != "NotoSans") stems += stem + "\n";
    }
    return kept(stems);
}

// One of the game's short notes in the player's language ("open elsewhere":
// a second tab; "turn upright": a phone held sideways).
extern "C" EMSCRIPTEN_KEEPALIVE const char* plix_note(const char* which, const char* languageName) {
    const std::string w = which ? which : "";
    const PlixData::Note note = w == "turn upright" ? PlixData::Note::TurnUpright : PlixData::Note::OpenElsewhere;
    return kept(std::string(PlixData::noteText(note, languageName ? languageName : "")));
}

// Why one option of the page's address would not start the game (empty when
// it would): the command line's own check, so the page can say so and start
// without it.
extern "C" EMSCRIPTEN_KEEPALIVE const char* plix_option_problem(const char* option, const char* value) {
    const char* args[] = {"plix", option ? option : "", value ? value : ""};
    auto parsed = app::parseOptions(3, args);
    if (!parsed.options) return kept(parsed.error);
    // The advertising script is read when the game starts: checked here too.
    std::string adsError;
    if (parsed.options->ads && !engine::ads::LocalAdScript::parse(*parsed.options->ads, &adsError)) {
        return kept("--ads: " + adsError);
    }
    return kept(std::string());
}

#ifdef PLIX_WEB_TEST_PAGE
// The test page's driver: one driver command line in, its reply out.
extern "C" EMSCRIPTEN_KEEPALIVE const char* plix_driver(const char* line) {
    if (!gGame || !gGame->window) return R"({"ok":false,"error":"the game has not started"})";
    WebGame& game = *gGame;
    if (!game.driver) {
        game.driverPlatform = std::make_unique<app::WindowDriverPlatform>(*game.window);
        game.driver = std::make_unique<app::Driver>(*game.session, *game.driverPlatform, game.driverOut);
    }
    nlohmann::json command = nlohmann::json::parse(line, nullptr, false);
    std::optional<nlohmann::ordered_json> own;
    if (command.is_object()) own = pageCommand(game, command);
    game.reply = own ? own->dump() : game.driver->handleLine(line);
    if (game.loop) game.loop->wake();
    return game.reply.c_str();
}
#endif
