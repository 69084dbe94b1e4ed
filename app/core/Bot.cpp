/*
 * Plays a puzzle by sending JSON commands to the driver and reading its state back. playLevel
 * resets the board if pieces lie on wrong cells, then repeats: read the state, pick the first
 * piece that is not on its solved cell, drag it there, until the table reports its end. Each press
 * and release is followed by frames, because input takes effect only in a frame. A failed command
 * throws in command, and playLevel turns that into the result's error text.
 */
#include "app/core/Bot.h"

#include <cmath>
#include <stdexcept>

#include "app/core/Driver.h"

namespace plix {

using nlohmann::json;
using nlohmann::ordered_json;

namespace {

// Counts over the whole level, not per piece: the fourth refused drop ends the play.
constexpr int kMaxRefusals = 3;

bool misplaced(const ordered_json& p) {
    return !p["placedByHint"].get<bool>() && p["currentStartIndex"].get<int>() != -1 &&
           p["currentStartIndex"].get<int>() != p["solvedIndex"].get<int>();
}

// Unlike misplaced, this also takes a piece that is off the board (-1). With solvedIndex 7, a
// piece at 3 is both misplaced and waiting, one at -1 is only waiting, and one placed by a hint is
// neither.
bool waiting(const ordered_json& p) {
    return !p["placedByHint"].get<bool>() && p["currentStartIndex"].get<int>() != p["solvedIndex"].get<int>();
}

}  // namespace

Bot::Bot(Driver& driver, double frameSeconds) : driver_(driver), dt_(frameSeconds) {}

ordered_json Bot::command(const json& c) {
    ordered_json reply = driver_.handle(c);
    if (!reply.value("ok", false)) throw std::runtime_error(c.dump() + ": " + reply.value("error", std::string("failed")));
    return reply;
}

void Bot::frames(int n) { command({{"cmd", "frames"}, {"n", n}, {"dt", dt_}}); }
void Bot::pointer(double x, double y) { command({{"cmd", "pointer"}, {"x", x}, {"y", y}}); }

bool Bot::pressButton(const std::string& name, double waitSeconds) {
    ordered_json s = state();
    if (!s["buttons"].contains(name)) return false;
    const auto& at = s["buttons"][name];
    pointer(at[0].get<double>(), at[1].get<double>());
    command({{"cmd", "down"}});
    frames(1);
    command({{"cmd", "up"}});
    // Rounds the wait up to whole frames and adds one: 0.25 seconds at 0.1 a frame gives 1 +
    // ceil(2.5) = 4.
    frames(1 + static_cast<int>(std::ceil(waitSeconds / dt_)));
    return true;
}

// One drop, as a player makes it: take the piece, move a little to see where
// it hangs from the finger, then carry it so its start unit lies on the cell.
bool Bot::dragOnto(const ordered_json& piece, const ordered_json& s) {
    const std::string name = piece["name"].get<std::string>();
    json grab;
    if (piece["currentStartIndex"].get<int>() == -1) {
        grab = piece["handle"];
    } else {
        const auto& p = piece["position"];
        ordered_json at = command({{"cmd", "world_to_screen"}, {"x", p[0]}, {"y", p[1]}, {"z", p[2]}});
        grab = json::array({at["x"], at["y"]});
    }
    const double gx = grab[0].get<double>();
    const double gy = grab[1].get<double>();
    pointer(gx, gy);
    command({{"cmd", "down"}});
    frames(1);
    // The hang is measured after this move, so screen_to_world below must get this same finger
    // point and not the press point.
    pointer(gx + 4, gy + 4);
    frames(1);

    ordered_json held;
    const ordered_json holding = state();
    for (const auto& p : holding["pieces"]) {
        if (p["name"] == name) held = p;
    }
    ordered_json finger = command({{"cmd", "screen_to_world"}, {"x", gx + 4}, {"y", gy + 4}});
    const double hangX = held["position"][0].get<double>() - finger["x"].get<double>();
    const double hangY = held["position"][1].get<double>() - finger["y"].get<double>();
    // Takes the hang off the target, so that the piece and not the finger reaches the cell: with
    // the finger at x 2 and the piece at 2.5 the hang is 0.5, so for a cell at x 4 the finger goes
    // to 3.5.
    const auto& cell = s["cells"][piece["solvedIndex"].get<size_t>()];
    ordered_json to = command({{"cmd", "world_to_screen"},
                               {"x", cell["x"].get<double>() - hangX},
                               {"y", cell["y"].get<double>() - hangY},
                               {"z", 0}});
    pointer(to["x"].get<double>(), to["y"].get<double>());
    frames(1);
    command({{"cmd", "up"}});
    frames(1);
    const ordered_json after = state();
    for (const auto& p : after["pieces"]) {
        if (p["name"] == name) return p["currentStartIndex"] == piece["solvedIndex"];
    }
    return false;
}

void Bot::closeInterstitial() {
    // Bounded, so a card that stays up cannot hold the bot forever. While the close button is not
    // listed yet, each try lets one frame pass.
    for (int frame = 0; frame < 120; ++frame) {
        if (command({{"cmd", "ads"}})["showing"] != "interstitial") return;
        if (!pressButton("adInterstitialClose", 0)) frames(1);
    }
}

BotResult Bot::playLevel() {
    BotResult result;
    try {
        ordered_json s = state();
        if (!s.contains("pieces")) {
            result.error = "no puzzle on screen (scene " + s["scene"].get<std::string>() + ")";
            return result;
        }
        // Pieces left on wrong cells by earlier play could block the way: start clean.
        bool anyMisplaced = false;
        for (const auto& p : s["pieces"]) anyMisplaced = anyMisplaced || misplaced(p);
        if (anyMisplaced && !pressButton("resetButton", 0)) {
            result.error = "no reset button";
            return result;
        }
        for (;;) {
            s = state();
            if (s["tableEnded"].get<bool>()) {
                result.solved = true;
                closeInterstitial();
                return result;
            }
            // Points into s, so it is valid only until s is read anew at the top of the loop.
            const ordered_json* next = nullptr;
            for (const auto& p : s["pieces"]) {
                if (waiting(p)) {
                    next = &p;
                    break;
                }
            }
            if (!next) {
                result.error = "every piece is in place but the level has not ended";
                return result;
            }
            ++result.drops;
            if (!dragOnto(*next, s) && ++result.refused > kMaxRefusals) {
                result.error = "the drop of " + (*next)["name"].get<std::string>() + " was refused";
                return result;
            }
        }
    } catch (const std::exception& e) {
        result.error = e.what();
    }
    return result;
}

}  // namespace plix
