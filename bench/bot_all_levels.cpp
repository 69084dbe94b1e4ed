// The bot plays all 1650 shipped levels in order, from 5x5_1 through the
// next-level button to 15x15_150, through the automation driver. Counts the
// levels solved; any level the bot cannot finish is an error.

#include <sstream>

#include <benchmark/benchmark.h>

#include "app/core/Bot.h"
#include "app/core/Driver.h"
#include "app/core/GameApp.h"
#include "platform/headless/HeadlessPlatform.h"
#include "tests/support/TestSupport.h"

namespace {

void BM_BotPlaysAllLevels(benchmark::State& state) {
    for (auto _ : state) {
        plix_test::TempDir dir;
        plix::Options o;
        o.headless = true;
        o.dataDir = dir.path();
        o.assets = PLIX_ASSETS;
        o.seed = 1;
        plix::GameSession session(o, "plix");
        session.engine().log().setEcho(false);
        engine::HeadlessPlatform platform(session.engine());
        std::ostringstream out;
        plix::Driver driver(session, platform, out);
        plix::Bot bot(driver);
        if (!driver.handle({{"cmd", "open_level"}, {"file", "5x5_1.json"}}).value("ok", false)) {
            state.SkipWithError("5x5_1.json does not open");
            return;
        }
        int solved = 0;
        int drops = 0;
        for (;;) {
            plix::BotResult r = bot.playLevel();
            if (!r.solved) {
                state.SkipWithError((bot.state()["fileName"].get<std::string>() + ": " + r.error).c_str());
                return;
            }
            ++solved;
            drops += r.drops;
            const std::string before = bot.state()["fileName"].get<std::string>();
            if (!bot.pressButton("nextLevelButton") || bot.state()["fileName"] == before) break;
        }
        state.counters["levels"] = solved;
        state.counters["drops"] = drops;
        if (solved != 1650) state.SkipWithError("not every level was played");
    }
}
BENCHMARK(BM_BotPlaysAllLevels)->Iterations(1)->Unit(benchmark::kSecond);

}  // namespace

BENCHMARK_MAIN();
