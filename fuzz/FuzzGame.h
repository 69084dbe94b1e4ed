#pragma once
// A fresh game per fuzz input, in-process: the real start-up over a data
// folder of this process, the headless platform and the driver. Every reply
// must be one line of valid JSON; anything else stops the fuzzer.

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <sstream>
#include <string>

#include <nlohmann/json.hpp>

#include "app/core/Driver.h"
#include "app/core/GameApp.h"
#include "platform/headless/HeadlessPlatform.h"

namespace plix_fuzz {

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
    FuzzGame() {
        plix::Options o;
        o.headless = true;
        o.dataDir = dataDir();
        o.assets = std::filesystem::path(PLIX_FUZZ_ASSETS);
        o.seed = 3;
        o.lang = "English";
        session_ = std::make_unique<plix::GameSession>(o, "plix");
        session_->engine().log().setEcho(false);
        session_->loadFirstScene();
        platform_ = std::make_unique<engine::HeadlessPlatform>(session_->engine());
        driver_ = std::make_unique<plix::Driver>(*session_, *platform_, out_);
    }

    nlohmann::json send(const std::string& line) {
        const std::string reply = driver_->handleLine(line);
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
    plix::GameSession& session() { return *session_; }

private:
    std::ostringstream out_;
    std::unique_ptr<plix::GameSession> session_;
    std::unique_ptr<engine::HeadlessPlatform> platform_;
    std::unique_ptr<plix::Driver> driver_;
};

}  // namespace plix_fuzz
