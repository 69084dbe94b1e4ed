// The bot plays all 1650 shipped levels in order, from 5x5_1 through the
// next-level button to 15x15_150, through the automation driver, with the
// advertisements on: it closes every full-screen card that comes up, as a
// player does. Counts the levels solved and the cards closed; a level the
// bot cannot finish is an error.
//
//   bench_bot_all_levels [--ads LIST] [benchmark flags]
//
// --ads scripts the local advertising package as the game's --ads does.
// In smoke mode (bench/Smoke.h) the bot plays the first two levels of sizes
// 5, 10 and 15, looking at each board for 1.5 s of game time first so that
// the level's interstitial has loaded by its end, and must have closed at
// least one card.

#include <cstring>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>

#include "tests/support/Bot.h"
#include "app/core/Driver.h"
#include "app/core/GameApp.h"
#include "bench/BenchMain.h"
#include "bench/Smoke.h"
#include "levels/model/LevelCheck.h"
#include "platform/headless/HeadlessPlatform.h"
#include "tests/support/TestSupport.h"

namespace {

std::optional<std::string> adsSettings;

struct Run {
    int solved = 0;
    int drops = 0;
    int cards = 0;
    std::string error;
};

// Plays from `first` through the next-level button, `levels` levels at most
// (all the rest when 0). `lookSeconds`: game time the bot looks at each new
// board before its first move, as a player does (time for the level's
// interstitial to load).
void play(support_test::Bot& bot, app::Driver& driver, const std::string& first, int levels, double lookSeconds, Run& run) {
    if (!driver.handle({{"cmd", "open_level"}, {"file", first}}).value("ok", false)) {
        run.error = first + " does not open";
        return;
    }
    for (;;) {
        if (lookSeconds > 0) driver.handle({{"cmd", "frames"}, {"n", static_cast<int>(lookSeconds * 60)}});
        support_test::BotResult r = bot.playLevel();
        run.cards += r.cardsClosed;
        if (!r.solved) {
            run.error = bot.state()["fileName"].get<std::string>() + ": " + r.error;
            return;
        }
        ++run.solved;
        run.drops += r.drops;
        if (levels > 0 && --levels == 0) return;
        if (!bot.nextLevel()) return;
    }
}

void BM_BotPlaysAllLevels(benchmark::State& state) {
    for (auto _ : state) {
        support_test::TempDir dir;
        app::Options o;
        o.headless = true;
        o.dataDir = dir.path();
        o.assets = PLIX_ASSETS;
        o.seed = 1;
        o.ads = adsSettings;
        // The few levels of a smoke run come long before a new player's
        // first card: lift the frequency cap so that closing one is tried.
        if (bench::smoke() && !o.ads) o.ads = "cap=0";
        app::GameSession session(o, "plix");
        session.engine().log().setEcho(false);
        session.loadFirstScene();  // the main menu, which starts the advertising package
        platform::headless::HeadlessPlatform platform(session.engine());
        std::ostringstream out;
        app::Driver driver(session, platform, out);
        support_test::Bot bot(driver);
        Run run;
        int expected = 1650;
        if (bench::smoke()) {
            expected = 0;
            for (int n : {5, 10, 15}) {
                if (!run.error.empty()) break;
                play(bot, driver, levels::levelFileName(n, 1), 2, 1.5, run);
                expected += 2;
            }
        } else {
            play(bot, driver, "5x5_1.json", 0, 0, run);
        }
        run.cards = bot.cardsClosed();
        state.counters["levels"] = run.solved;
        state.counters["drops"] = run.drops;
        state.counters["cards"] = run.cards;
        if (!run.error.empty()) {
            state.SkipWithError(run.error.c_str());
        } else if (run.solved != expected) {
            state.SkipWithError(("not every level was played: " + std::to_string(run.solved) + " of " +
                                 std::to_string(expected)).c_str());
        } else if (bench::smoke() && run.cards == 0 && (!adsSettings || adsSettings->find("fill=0") == std::string::npos)) {
            state.SkipWithError("no advertisement card came up, so closing one was not tried (is a frequency cap on? "
                                "pass the setting that lifts it with --ads)");
        }
    }
}
BENCHMARK(BM_BotPlaysAllLevels)->Iterations(1)->Unit(benchmark::kSecond);

}  // namespace

int main(int argc, char** argv) {
    std::vector<char*> rest;
    for (int i = 0; i < argc; ++i) {
        if (std::strcmp(argv[i], "--ads") == 0 && i + 1 < argc) {
            adsSettings = argv[++i];
        } else if (std::strncmp(argv[i], "--ads=", 6) == 0) {
            adsSettings = argv[i] + 6;
        } else {
            rest.push_back(argv[i]);
        }
    }
    rest.push_back(nullptr);
    return bench::runBenchmarks(static_cast<int>(rest.size()) - 1, rest.data());
}
