#pragma once
// The game in its window: the interactive loop, `--script FILE|-` (the
// automation driver's commands while drawing, plus "screenshot"), and
// `--frames N [--screenshot PATH]`.

#include <iosfwd>

namespace plix {

class GameSession;
struct Options;

// Returns the exit status; 1 with a message naming --headless and xvfb-run
// when no window can be opened.
int runWindowed(GameSession& session, const Options& options, std::istream& in, std::ostream& out);

}  // namespace plix
