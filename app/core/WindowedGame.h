#pragma once
// The game in its window: the interactive loop, `--script FILE|-` (the
// automation driver's commands while drawing, plus "screenshot"), and
// `--frames N [--screenshot PATH]`.

#include <iosfwd>
#include <string>

namespace app {

class GameSession;
struct Options;
enum class WindowEnd;

// Returns the exit status; 1 with a message naming --headless and xvfb-run
// when no window can be opened. With WindowEnd::LeaveProcess it does not
// return once the window was open: it closes the session and ends the
// process with the status.
int runWindowed(GameSession& session, const Options& options, std::istream& in, std::ostream& out, WindowEnd end);

// Why the windowed game could not start, in a message box of the desktop
// (a player who started it from a menu sees no terminal). Returns when the
// player closes the box, or at once where no box can be shown.
void showStartFailure(const std::string& message);

}  // namespace app
