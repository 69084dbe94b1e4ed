#pragma once
// The game's read-only asset folder (level files, sounds, images, config).
// Names given to it are relative to its root and can never leave it.

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class Log;

struct AssetSearch {
    // `--assets DIR`: when given, it is the only place looked at.
    std::optional<std::filesystem::path> assetsOverride;
    // The folder of the running program (see executableDirectory()).
    std::filesystem::path executableDir;
    // Tried after the places beside the program: the install prefix, then the
    // source tree. Tests may replace them.
    std::vector<std::filesystem::path> builtIn = compiledInLocations();

    static std::vector<std::filesystem::path> compiledInLocations();
};

// The folder that holds the running program: /proc/self/exe, else argv[0].
std::filesystem::path executableDirectory(const char* argv0);

class AssetFolder {
public:
    // The first candidate that holds a game_data/ folder: the override alone
    // when given, else <exe>/assets, <exe>/../share/plix/assets, then the
    // built-in places. Nothing found is one log line naming what was tried.
    static std::optional<AssetFolder> find(const AssetSearch& search, Log& log);

    explicit AssetFolder(std::filesystem::path root);

    const std::filesystem::path& root() const { return root_; }

    // Texts of the asset folder (the configuration) are small; level files
    // are read by levels::readLevelFile, with a bound of their own.
    static constexpr size_t kMaxAssetTextBytes = 16 * 1024 * 1024;

    // The whole file as bytes; nullopt when it is missing, unreadable, not a
    // regular file (after links), larger than kMaxAssetTextBytes, or the name
    // is absolute or climbs out with "..".
    std::optional<std::string> readText(std::string_view relativePath) const;
    bool exists(std::string_view relativePath) const;

    // The full path of a name inside the folder; nullopt for names refused above.
    std::optional<std::filesystem::path> resolve(std::string_view relativePath) const;

private:
    std::filesystem::path root_;
};

}  // namespace engine
