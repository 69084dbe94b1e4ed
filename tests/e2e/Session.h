/*
 * Runs the game headless inside a test and talks to it in driver commands. The constructor builds
 * the game session, loads its first scene and only then puts the platform and the driver over it,
 * so a command can be sent at once. Each command, text or JSON, reaches the driver as one line and
 * its reply comes back parsed; the preference readers go the same way.
 */
#pragma once
// The real game as the program runs it headless, with a fresh data folder,
// and the automation driver over it.

#include <memory>
#include <sstream>
#include <string>

#include <nlohmann/json.hpp>

#include "app/core/Driver.h"
#include "app/core/GameApp.h"
#include "platform/headless/HeadlessPlatform.h"
#include "tests/support/TestSupport.h"

namespace e2e_test {

class Session {
public:
    explicit Session(std::filesystem::path assets = plix_test::assetsDir(), int width = 1080, int height = 1920) {
        plix::Options o;
        o.headless = true;
        o.dataDir = dir_.path();
        o.assets = std::move(assets);
        o.width = width;
        o.height = height;
        o.seed = 3;
        o.lang = "English";
        session_ = std::make_unique<plix::GameSession>(o, "plix");
        session_->engine().log().setEcho(false);
        session_->loadFirstScene();
        platform_ = std::make_unique<engine::HeadlessPlatform>(session_->engine());
        driver_ = std::make_unique<plix::Driver>(*session_, *platform_, out_);
    }

    plix::Driver& driver() { return *driver_; }
    plix::GameSession& game() { return *session_; }
    // One command as a line of text, its reply parsed.
    nlohmann::json send(const std::string& line) { return nlohmann::json::parse(driver_->handleLine(line)); }
    // Without this overload a string literal would convert equally well to std::string and to
    // json, and the call would be ambiguous.
    nlohmann::json send(const char* line) { return send(std::string(line)); }
    nlohmann::json send(const nlohmann::json& c) { return send(c.dump()); }
    nlohmann::json pref(const std::string& key) { return send({{"cmd", "pref"}, {"key", key}}); }
    // The reply carries the stored record as a string that is itself JSON, hence the second parse;
    // a missing or non-JSON text throws.
    nlohmann::json prefRecord(const std::string& key) { return nlohmann::json::parse(pref(key)["text"].get<std::string>()); }

private:
    // Members are destroyed from last to first, so the driver goes before the platform, session
    // and stream it was built on, and the data folder outlasts the session.
    plix_test::TempDir dir_;
    std::ostringstream out_;
    std::unique_ptr<plix::GameSession> session_;
    std::unique_ptr<engine::HeadlessPlatform> platform_;
    std::unique_ptr<plix::Driver> driver_;
};

}  // namespace e2e_test
