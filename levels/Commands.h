#pragma once
// The plix-levels command line: generate, verify, solve, count-tilings, stats.
// The tool's main() only forwards to runLevelTool, so tests run the very same code.

#include <ostream>
#include <string>
#include <vector>

namespace levels {

// args excludes the program name. Returns the process exit status.
int runLevelTool(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

}  // namespace levels
