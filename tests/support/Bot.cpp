#include "tests/support/Bot.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "app/core/Driver.h"

namespace support_test {

using nlohmann::json;
using nlohmann::ordered_json;

namespace {

constexpr int kMaxRefusals = 3;
// Game seconds the bot waits for a card to offer its close control (a
// rewarded card counts down first).
constexpr double kCardPatienceSeconds = 30;
// Presses on one card's close control before the bot gives up on it.
constexpr int kCloseAttempts = 3;
// Game seconds the bot waits for a button that is coming in.
constexpr double kButtonPatienceSeconds = 2;
// Game seconds the bot looks at a solved board and its end panel before it
// presses on, as a player does; a level's card comes up in that time.
constexpr double kLookAtSolvedBoardSeconds = 1.5;


bool misplaced(const ordered_json& p) {
    return !p["placedByHint"].get<bool>() && p["currentStartIndex"].get<int>() != -1 &&
           p["currentStartIndex"].get<int>() != p["solvedIndex"].get<int>();
}

bool waiting(const ordered_json& p) {
    return !p["placedByHint"].get<bool>() && p["currentStartIndex"].get<int>() != p["solvedIndex"].get<int>();
}

bool anyMisplaced(const ordered_json& s) {
    bool any = false;
    for (const auto& p : s["pieces"]) any = any || misplaced(p);
    return any;
}

bool endsWith(const std::string& s, const std::string& tail) {
    return s.size() >= tail.size() && s.compare(s.size() - tail.size(), tail.size(), tail) == 0;
}

}  // namespace

Bot::Bot(app::Driver& driver, double frameSeconds) : driver_(driver), dt_(frameSeconds) {}

ordered_json Bot::command(const json& c) {
    ordered_json reply = driver_.handle(c);
    if (!reply.value("ok", false)) throw std::runtime_error(c.dump() + ": " + reply.value("error", std::string("failed")));
    return reply;
}

void Bot::frames(int n) { command({{"cmd", "frames"}, {"n", n}, {"dt", dt_}}); }
void Bot::pointer(double x, double y) { command({{"cmd", "pointer"}, {"x", x}, {"y", y}}); }

void Bot::press(double x, double y) {
    pointer(x, y);
    command({{"cmd", "down"}});
    frames(1);
    command({{"cmd", "up"}});
    frames(1);
}

bool Bot::pressButton(const std::string& name, double waitSeconds) {
    closeCards();
    ordered_json s = state();
    // A button on its way in (the end panel after the wave) is waited for.
    for (int waited = 0; !s["buttons"].contains(name) && waited < static_cast<int>(std::ceil(kButtonPatienceSeconds / dt_));
         ++waited) {
        frames(1);
        s = state();
    }
    if (!s["buttons"].contains(name)) return false;
    const auto& at = s["buttons"][name];
    press(at[0].get<double>(), at[1].get<double>());
    frames(static_cast<int>(std::ceil(waitSeconds / dt_)));
    return true;
}

bool Bot::nextLevel() {
    const ordered_json before = state()["fileName"];
    frames(static_cast<int>(std::ceil(kLookAtSolvedBoardSeconds / dt_)));
    for (int attempt = 0; attempt < kCloseAttempts; ++attempt) {
        if (pressButton("nextLevelButton") && state()["fileName"] != before) return true;
        // A card that came up while the button was pressed took the press.
        if (closeCards() == 0) return false;
    }
    return false;
}

// A player sees the card and presses its close control: the card's controls
// come from the package's report, their place on screen from the state.
int Bot::closeCards() {
    int closed = 0;
    int waited = 0;
    int attempts = 0;
    const int patience = static_cast<int>(std::ceil(kCardPatienceSeconds / dt_));
    const int step = std::max(1, static_cast<int>(std::ceil(0.1 / dt_)));
    for (;;) {
        const ordered_json ads = command({{"cmd", "ads"}});
        if (ads["showing"].is_null()) break;
        const std::string card = ads["showing"].get<std::string>();
        std::string close;
        for (const auto& b : ads["buttons"]) {
            if (endsWith(b.get<std::string>(), "Close")) close = b.get<std::string>();
        }
        const ordered_json buttons = state()["buttons"];
        if (!close.empty() && buttons.contains(close)) {
            if (++attempts > kCloseAttempts) throw std::runtime_error("the " + card + " card does not close on a press of " + close);
            press(buttons[close][0].get<double>(), buttons[close][1].get<double>());
            if (command({{"cmd", "ads"}})["showing"].is_null()) {
                ++closed;
                ++cardsClosed_;
                attempts = 0;
            }
            continue;
        }
        if (waited >= patience) throw std::runtime_error("the " + card + " card offers no close control");
        frames(step);
        waited += step;
    }
    return closed;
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

BotResult Bot::playLevel() {
    BotResult result;
    const int cardsBefore = cardsClosed_;
    try {
        closeCards();
        ordered_json s = state();
        if (!s.contains("pieces")) {
            result.error = "no puzzle on screen (scene " + s["scene"].get<std::string>() + ")";
            return result;
        }
        // Pieces left on wrong cells by earlier play could block the way: start clean.
        if (anyMisplaced(s) && !pressButton("resetButton", 0)) {
            result.error = "no reset button";
            return result;
        }
        for (;;) {
            s = state();
            if (s["tableEnded"].get<bool>()) {
                result.solved = true;
                break;
            }
            const ordered_json* next = nullptr;
            for (const auto& p : s["pieces"]) {
                if (waiting(p)) {
                    next = &p;
                    break;
                }
            }
            if (!next) {
                result.error = "every piece is in place but the level has not ended";
                break;
            }
            ++result.drops;
            if (dragOnto(*next, s)) continue;
            // A card that came up during the drag took the pointer; the drop
            // it cut short may have left the piece on a wrong cell.
            if (closeCards() > 0) {
                if (anyMisplaced(state()) && !pressButton("resetButton", 0)) {
                    result.error = "no reset button";
                    break;
                }
                continue;
            }
            if (++result.refused > kMaxRefusals) {
                result.error = "the drop of " + (*next)["name"].get<std::string>() + " was refused";
                break;
            }
        }
    } catch (const std::exception& e) {
        result.error = e.what();
    }
    result.cardsClosed = cardsClosed_ - cardsBefore;
    return result;
}

}  // namespace support_test
