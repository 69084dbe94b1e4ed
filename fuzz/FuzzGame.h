#pragma once
// A fresh game per fuzz input, in-process: the tests' harness (the real
// start-up, the headless platform and the driver) over a data folder of this
// process. Every reply must be one line of valid JSON; anything else stops
// the fuzzer.

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include <nlohmann/json.hpp>

#include "tests/support/GameHarness.h"

namespace fuzz {

void clearData();

// A data folder of this process, in memory where the system has /dev/shm;
// removed when the fuzzer exits.
inline std::filesystem::path dataDir() {
    static const std::filesystem::path dir = [] {
        std::filesystem::path base = std::filesystem::exists("/dev/shm") ? "/dev/shm" : std::filesystem::temp_directory_path();
        return base / ("plix-fuzz-" + std::to_string(getpid()));
    }();
    // Registered after `dir` is made, so it runs before `dir` is destroyed.
    static const bool removedAtExit = [] {
        std::atexit([] { clearData(); });
        return true;
    }();
    (void)removedAtExit;
    return dir;
}

// Removes the data folder: the next game is a first run.
inline void clearData() {
    std::error_code ec;
    std::filesystem::remove_all(dataDir(), ec);
}

class FuzzGame {
public:
    FuzzGame() : game_(options()) {}

    nlohmann::json send(const std::string& line) {
        const std::string reply = game_.sendLine(line);
        if (reply.find('\n') != std::string::npos) {
            std::fprintf(stderr, "a reply holds a line break: %s\n", reply.c_str());
            std::abort();
        }
        nlohmann::json parsed = nlohmann::json::parse(reply, nullptr, false);
        if (parsed.is_discarded() || !parsed.is_object() || !parsed.contains("ok")) {
            std::fprintf(stderr, "a reply is not a JSON object with \"ok\": %s\n", reply.c_str());
            std::abort();
        }
        return parsed;
    }
    app::GameSession& session() { return game_.session(); }

private:
    static support_test::HarnessOptions options() {
        support_test::HarnessOptions o;
        o.dataDir = dataDir();
        o.seed = 3;
        o.driver = true;
        return o;
    }

    support_test::GameHarness game_;
};

}  // namespace fuzz
