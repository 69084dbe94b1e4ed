#pragma once
// The command line of the game.

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

namespace app {

struct Options {
    bool help = false;
    // No window: the automation driver reads commands from standard input.
    bool headless = false;
    std::optional<std::filesystem::path> dataDir;
    std::optional<std::filesystem::path> assets;
    std::optional<std::string> lang;
    int width = 1080;
    int height = 1920;
    std::optional<uint64_t> seed;
    std::optional<std::string> platform;
    // With the window: driver commands from a file, or "-" for standard input.
    std::optional<std::string> script;
    // With the window: take a screenshot of the main menu after this many frames.
    std::optional<int> frames;
    std::optional<std::filesystem::path> screenshot;
    // Scripted outcomes of the local advertising package, e.g. "fill=0,fail_show=1".
    std::optional<std::string> ads;
};

struct ParsedOptions {
    std::optional<Options> options;
    std::string error;
};

ParsedOptions parseOptions(int argc, const char* const* argv);
std::string usageText();

}  // namespace app
