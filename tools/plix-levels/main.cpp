/*
 * Exits with whatever runLevelTool returns for the command-line arguments.
 */
#include <iostream>
#include <string>
#include <vector>

#include "levels/Commands.h"

int main(int argc, char** argv) {
    // Skips argv[0], so argc must be at least 1.
    std::vector<std::string> args(argv + 1, argv + argc);
    return levels::runLevelTool(args, std::cout, std::cerr);
}
