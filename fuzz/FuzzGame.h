#pragma once
// The real game for the fuzz targets, started once per process (the tests'
// harness: the real start-up, the headless platform and the driver, over a
// data folder in memory) and put back between inputs to a fresh second run:
// the stored rows as the first run left them, no advertising memory, a new
// manager, the random generator seeded again, the pointer and keys up, the
// main menu. Starting a game per input would cost more than the input itself.
// Every reply must be one line of valid JSON; anything else stops the fuzzer.

#include <sqlite3.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/core/Driver.h"
#include "game/data/Manager.h"
#include "game/navigation/SceneNames.h"
#include "tests/support/GameHarness.h"

namespace fuzz {

[[noreturn]] inline void fail(const std::string& what) {
    std::fprintf(stderr, "%s\n", what.c_str());
    std::abort();
}

// A folder of this process, in memory where the system has /dev/shm;
// removed when the fuzzer exits.
inline std::filesystem::path scratchDir() {
    static const std::filesystem::path dir = [] {
        std::error_code ec;
        std::filesystem::path base =
            std::filesystem::is_directory("/dev/shm", ec) ? "/dev/shm" : std::filesystem::temp_directory_path();
        auto d = base / ("plix-fuzz-" + std::to_string(getpid()));
        std::filesystem::create_directories(d);
        static const std::filesystem::path removeAtExit = d;
        std::atexit([] {
            std::error_code ignored;
            std::filesystem::remove_all(removeAtExit, ignored);
        });
        return d;
    }();
    return dir;
}

class FuzzGame {
public:
    static constexpr uint64_t kSeed = 3;

    // The game of this process, made on first use.
    static FuzzGame& get() {
        static FuzzGame* game = new FuzzGame();  // never destroyed: the process ends first
        return *game;
    }

    // A fresh second run. `records` runs after the stored rows are back and
    // before the manager reads them (a stored record of the input's own).
    void reset(const std::function<void(engine::PreferenceStore&)>& records = {}) {
        if (engine().quitRequested() || !engine().scene()) restart();
        // Off the scene first (its unload steps save with the old manager),
        // with the pointer and keys up and what was posted run.
        engine().loadSceneNow(kResetScene);
        engine().input() = engine::Input();
        harness_->platform().runFrames(1, 1.0f / 60.0f);
        harness_->session().commitSaves();
        restoreRows();
        std::error_code ec;
        std::filesystem::remove(adMemory(), ec);
        harness_->ads().setInterstitialCap(harness_->session().config().interstitialCap, adMemory());
        if (records) {
            records(store());
            harness_->session().commitSaves();
        }
        PlixData::Manager::install(managerEnvironment(), true);
        PlixData::Manager::Instance();
        engine().device().seed(kSeed);
        engine().device().platform = "Linux";
        engine().loadSceneNow(game::navigation::kMainMenuScene);
        engine().log().takeNew();
        engine().takePlayedSounds();
        out_.str("");
        // The old driver is gone before the new one wraps the share sheet,
        // so the new one never wraps the old one's recorder.
        driver_.reset();
        driver_ = std::make_unique<app::Driver>(harness_->session(), harness_->platform(), out_);
    }

    // One command line; its reply must be one line of JSON with "ok".
    nlohmann::json send(const std::string& line) { return checked(driver_->handleLine(line)); }

    // The driver's read loop over `input`, as the program runs it on its
    // standard input; every reply is checked.
    void run(const std::string& input) {
        std::istringstream in(input);
        driver_->run(in);
        std::istringstream replies(out_.str());
        for (std::string line; std::getline(replies, line);) checked(line);
        out_.str("");
    }

    engine::Engine& engine() { return harness_->engine(); }
    engine::PreferenceStore& store() { return harness_->store(); }
    app::GameSession& session() { return harness_->session(); }

private:
    static constexpr const char* kResetScene = "FuzzReset";

    FuzzGame() {
        support_test::HarnessOptions o;
        o.dataDir = scratchDir() / "data";
        o.seed = kSeed;
        o.driver = true;
        o.scenes = [](engine::Engine& e) { e.registerScene(kResetScene, [](engine::Scene&) {}); };
        options_ = o;
        std::error_code ec;
        std::filesystem::remove_all(o.dataDir, ec);
        harness_ = std::make_unique<support_test::GameHarness>(o);  // the first run seeds the store
        harness_->session().commitSaves();
        keepSeededRows();
        reset();
    }

    // The driver goes first: it hands the share sheet back to the session
    // it was made on, so it must never outlive that session.
    void restart() {
        driver_.reset();
        harness_->restart();
    }

    std::filesystem::path adMemory() const { return options_.dataDir / app::kAdMemoryFile; }

    PlixData::ManagerEnvironment managerEnvironment() {
        PlixData::ManagerEnvironment env;
        env.store = &store();
        env.log = &engine().log();
        env.assetRoot = harness_->session().assets().root().string();
        env.systemLanguage = engine().device().systemLanguage;
        return env;
    }

    // A connection of its own to the store's file, holding the first run's rows.
    void keepSeededRows() {
        const std::string file = (options_.dataDir / "prefs.sqlite3").string();
        if (sqlite3_open(file.c_str(), &rows_) != SQLITE_OK) fail("cannot open the store for the fuzzer");
        exec("PRAGMA synchronous = OFF");
        exec("CREATE TEMP TABLE seeded AS SELECT key, text_value, int_value FROM main.prefs");
    }

    // The first run's rows back, writing only those an input changed.
    void restoreRows() {
        exec("BEGIN IMMEDIATE");
        exec("DELETE FROM main.prefs WHERE key NOT IN (SELECT key FROM temp.seeded)");
        exec("INSERT OR REPLACE INTO main.prefs (key, text_value, int_value)"
             " SELECT s.key, s.text_value, s.int_value FROM temp.seeded s LEFT JOIN main.prefs p ON p.key = s.key"
             " WHERE p.key IS NULL OR p.text_value IS NOT s.text_value OR p.int_value IS NOT s.int_value");
        exec("COMMIT");
    }

    void exec(const char* sql) {
        char* error = nullptr;
        if (sqlite3_exec(rows_, sql, nullptr, nullptr, &error) != SQLITE_OK) {
            fail(std::string("the fuzzer's store reset failed: ") + (error ? error : "?") + " in " + sql);
        }
    }

    static nlohmann::json checked(const std::string& reply) {
        if (reply.find('\n') != std::string::npos) fail("a reply holds a line break: " + reply);
        nlohmann::json parsed = nlohmann::json::parse(reply, nullptr, false);
        if (parsed.is_discarded() || !parsed.is_object() || !parsed.contains("ok")) {
            fail("a reply is not a JSON object with \"ok\": " + reply);
        }
        return parsed;
    }

    support_test::HarnessOptions options_;
    std::unique_ptr<support_test::GameHarness> harness_;
    std::unique_ptr<app::Driver> driver_;
    std::ostringstream out_;
    sqlite3* rows_ = nullptr;
};

}  // namespace fuzz
