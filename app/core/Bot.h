#pragma once
// A player made of driver commands: it reads the state, presses on a piece's
// handle (or on the piece, when it lies on the board), drags it and lets go
// with its start unit over the piece's solved cell, until the level ends.
// It uses nothing but what the driver offers a script.

#include <string>

#include <nlohmann/json.hpp>

namespace plix {

class Driver;

struct BotResult {
    bool solved = false;
    int drops = 0;
    int refused = 0;
    std::string error;  // why the bot gave up, when it did
};

class Bot {
public:
    explicit Bot(Driver& driver, double frameSeconds = 1.0 / 60.0);

    // Plays the puzzle on screen to its end.
    BotResult playLevel();
    // Presses the named button with the pointer and lets frames run for the
    // screen's wait; false when no such button is on screen.
    bool pressButton(const std::string& name, double waitSeconds = 0.25);

    nlohmann::ordered_json command(const nlohmann::json& c);
    nlohmann::ordered_json state() { return command({{"cmd", "state"}}); }

private:
    void frames(int n);
    void pointer(double x, double y);
    bool dragOnto(const nlohmann::ordered_json& piece, const nlohmann::ordered_json& s);
    // Closes the interstitial a solved level may bring up, as a player does
    // before going on (the buttons behind it take no press).
    void closeInterstitial();

    Driver& driver_;
    double dt_;
};

}  // namespace plix
