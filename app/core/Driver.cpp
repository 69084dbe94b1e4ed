#include "app/core/Driver.h"

#include <iostream>

#include "app/core/GameApp.h"

namespace plix {

using nlohmann::json;
using nlohmann::ordered_json;

Driver::Driver(GameSession& session, engine::HeadlessPlatform& platform, std::ostream& out)
    : session_(session), platform_(platform), out_(out) {}

int Driver::run(std::istream& in) {
    std::string line;
    while (!session_.engine().quitRequested() && std::getline(in, line)) {
        if (line.find_first_not_of(" \t\r") == std::string::npos) continue;
        out_ << handleLine(line) << "\n";
        out_.flush();
    }
    return 0;
}

std::string Driver::handleLine(const std::string& line) {
    ordered_json reply;
    try {
        json command = json::parse(line);
        if (!command.is_object() || !command.contains("cmd") || !command["cmd"].is_string()) {
            reply = {{"ok", false}, {"error", "a command is an object with a \"cmd\" text"}};
        } else {
            reply = handle(command);
        }
    } catch (const json::exception& e) {
        reply = {{"ok", false}, {"error", std::string("malformed command: ") + e.what()}};
    }
    return reply.dump();
}

ordered_json Driver::handle(const json& command) {
    const std::string cmd = command["cmd"].get<std::string>();
    engine::Engine& e = session_.engine();
    if (cmd == "frames") {
        int n = command.value("n", 1);
        double dt = command.value("dt", 1.0 / 60.0);
        if (n < 0 || n > 1000000 || !(dt > 0) || dt > 10) {
            return {{"ok", false}, {"error", "frames needs 0 <= n <= 1000000 and 0 < dt <= 10"}};
        }
        platform_.runFrames(n, static_cast<float>(dt));
        return {{"ok", true}};
    }
    if (cmd == "pref") {
        std::string key = command.value("key", "");
        return {{"ok", true}, {"text", session_.store().getString(key, "")}, {"int", session_.store().getInt(key, 0)}};
    }
    if (cmd == "state") {
        ordered_json s{{"ok", true}, {"scene", e.scene() ? e.scene()->name() : ""}};
        s["sounds"] = e.takePlayedSounds();
        s["log"] = e.log().takeNew();
        return s;
    }
    return {{"ok", false}, {"error", "unknown command " + cmd}};
}

}  // namespace plix
