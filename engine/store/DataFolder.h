#pragma once
// Where the player's progress lives: the per-user data folder and the store's
// file in it.

#include <filesystem>
#include <functional>
#include <optional>
#include <string>

namespace engine {

// Looks up an environment variable; nullopt when unset. Tests pass their own.
using EnvLookup = std::function<std::optional<std::string>(const char* name)>;

// The process environment, through getenv.
EnvLookup processEnvironment();

// The per-user data folder: $XDG_DATA_HOME/plix when that is an absolute path,
// else $HOME/.local/share/plix, else the home folder of the user database.
std::filesystem::path defaultDataDir(const EnvLookup& env);

// `--data-dir DIR` when given, else defaultDataDir().
std::filesystem::path findDataDir(const std::optional<std::filesystem::path>& dataDirOverride,
                                  const EnvLookup& env);

// The store's file inside a data folder.
std::filesystem::path preferenceFile(const std::filesystem::path& dataDir);

}  // namespace engine
