#pragma once
// The command line of the game.

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace app {

struct Options {
    bool help = false;
    // No window: the automation driver reads commands from standard input.
    bool headless = false;
    std::optional<std::filesystem::path> dataDir;
    std::optional<std::filesystem::path> assets;
    // The interface language's name ("German"), whatever form --lang gave.
    std::optional<std::string> lang;
    int width = 1080;
    int height = 1920;
    std::optional<uint64_t> seed;
    std::optional<std::string> platform;
    // The local date the game takes for today (days since 1970-01-01), in
    // place of the clock's: for tests and screenshots of the daily puzzle.
    std::optional<int64_t> today;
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

// The interface language that a --lang value names: one of the game's
// languages by name in any case ("German", "chinesesimplified"), by ISO 639-1
// code ("de") or by locale ("de_DE.UTF-8", "pt-BR", "zh_TW", "zh-Hant"), as
// the name the string table knows ("German"). Chinese with neither script nor
// region ("zh", "Chinese") is Simplified Chinese. Nothing when the value names
// no language the game speaks.
std::optional<std::string> interfaceLanguage(std::string_view value);

}  // namespace app
