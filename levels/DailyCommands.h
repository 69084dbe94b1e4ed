#pragma once
// The level tool's commands for the daily puzzles: daily (make the file, or
// check it against the generator), verify-daily and daily-stats.

#include <ostream>
#include <string>
#include <vector>

namespace levels {

// The usage lines of these commands, for the tool's help.
extern const char* const kDailyUsage;

// True when args[0] names one of these commands.
bool isDailyCommand(const std::vector<std::string>& args);

// Runs it (args as for runLevelTool); returns the exit status: 0 done or
// good, 1 a failure or a bad day, 2 a usage error.
int runDailyCommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

}  // namespace levels
