#pragma once
// The automation driver: one JSON command per line in, one JSON reply per
// line out, running the real game. End of input ends the program (status 0).

#include <iosfwd>
#include <string>

#include <nlohmann/json.hpp>

#include "platform/headless/HeadlessPlatform.h"

namespace plix {

class GameSession;

class Driver {
public:
    Driver(GameSession& session, engine::HeadlessPlatform& platform, std::ostream& out);

    // Reads commands until the input ends or the game quits; returns the exit status.
    int run(std::istream& in);
    // One command line in, one reply out (without the line break).
    std::string handleLine(const std::string& line);

private:
    nlohmann::ordered_json handle(const nlohmann::json& command);

    GameSession& session_;
    engine::HeadlessPlatform& platform_;
    std::ostream& out_;
};

}  // namespace plix
