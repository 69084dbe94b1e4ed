/*
 * Turns the command line into options for the game; bad arguments end with status 2 and usage on
 * stderr, while help goes to stdout with status 0.
 */
#include <cstdio>
#include <iostream>

#include "app/core/GameApp.h"
#include "app/core/Options.h"

int main(int argc, char** argv) {
    auto parsed = app::parseOptions(argc, argv);
    if (!parsed.options) {
        std::fprintf(stderr, "plix: %s\n\n%s", parsed.error.c_str(), app::usageText().c_str());
        return 2;
    }
    if (parsed.options->help) {
        std::fputs(app::usageText().c_str(), stdout);
        return 0;
    }
    return app::runGame(*parsed.options, argv[0], std::cin, std::cout, app::WindowEnd::LeaveProcess);
}
