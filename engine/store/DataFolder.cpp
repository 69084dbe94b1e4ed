#include "engine/store/DataFolder.h"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <vector>

namespace engine {

namespace fs = std::filesystem;

EnvLookup processEnvironment() {
    return [](const char* name) -> std::optional<std::string> {
        const char* value = std::getenv(name);
        if (value == nullptr) return std::nullopt;
        return std::string(value);
    };
}

fs::path defaultDataDir(const EnvLookup& env) {
    // The XDG rules say a relative XDG_DATA_HOME is to be ignored.
    if (auto xdg = env("XDG_DATA_HOME"); xdg && !xdg->empty() && fs::path(*xdg).is_absolute()) {
        return fs::path(*xdg) / "plix";
    }
    if (auto home = env("HOME"); home && !home->empty()) {
        return fs::path(*home) / ".local" / "share" / "plix";
    }
    std::vector<char> buffer(16384);
    passwd entry{};
    passwd* found = nullptr;
    if (getpwuid_r(getuid(), &entry, buffer.data(), buffer.size(), &found) == 0 && found != nullptr &&
        found->pw_dir != nullptr && found->pw_dir[0] != '\0') {
        return fs::path(found->pw_dir) / ".local" / "share" / "plix";
    }
    // No home at all (a bare service account): keep the data beside where we run.
    return fs::path("plix-data");
}

fs::path findDataDir(const std::optional<fs::path>& dataDirOverride, const EnvLookup& env) {
    if (dataDirOverride && !dataDirOverride->empty()) return *dataDirOverride;
    return defaultDataDir(env);
}

fs::path preferenceFile(const fs::path& dataDir) { return dataDir / "prefs.sqlite3"; }

}  // namespace engine
