#pragma once
// A player made of driver commands: it reads the state, presses on a piece's
// handle (or on the piece, when it lies on the board), drags it and lets go
// with its start unit over the piece's solved cell, until the level ends.
// It uses nothing but what the driver offers a script. A full-screen
// advertisement card may come up at any moment (at a level's end, or later);
// the bot closes it through its close control, as a player does, whenever
// one stands in its way.

#include <string>

#include <nlohmann/json.hpp>

namespace app {
class Driver;
}

namespace support_test {

struct BotResult {
    bool solved = false;
    int drops = 0;
    int refused = 0;
    int cardsClosed = 0;
    std::string error;  // why the bot gave up, when it did
};

class Bot {
public:
    explicit Bot(app::Driver& driver, double frameSeconds = 1.0 / 60.0);

    // Plays the puzzle on screen to its end.
    BotResult playLevel();
    // Presses the named button with the pointer and lets frames run for the
    // screen's wait; false when no such button is on screen. A card that is
    // up is closed first.
    bool pressButton(const std::string& name, double waitSeconds = 0.25);
    // From a solved level to the next through the next-level button, closing
    // any card that takes the press; false when no other level came up (the
    // last level of the last size).
    bool nextLevel();
    // Closes every full-screen advertisement card that is up by pressing its
    // close control with the pointer; the number closed. Throws when a card
    // offers no close control within a while of game time.
    int closeCards();
    // Cards closed so far by this bot.
    int cardsClosed() const { return cardsClosed_; }

    nlohmann::ordered_json command(const nlohmann::json& c);
    nlohmann::ordered_json state() { return command({{"cmd", "state"}}); }

private:
    void frames(int n);
    void pointer(double x, double y);
    bool dragOnto(const nlohmann::ordered_json& piece, const nlohmann::ordered_json& s);
    void press(double x, double y);

    app::Driver& driver_;
    double dt_;
    int cardsClosed_ = 0;
};

}  // namespace support_test
