/*
 * Locates the asset root once, then turns relative names into paths beneath it. The search builds
 * an ordered list of candidates and takes the first with a game_data directory; an override
 * replaces the whole list, so a wrong one fails instead of falling back. Both exists and readText
 * go through resolve, so a name it refuses never reaches the file system.
 */
#include "engine/assets/AssetFolder.h"

#include <fstream>
#include <iterator>
#include <utility>
#include <system_error>

#include "base/BoundedFile.h"
#include "engine/core/Log.h"

namespace engine {

namespace fs = std::filesystem;

std::vector<fs::path> AssetSearch::compiledInLocations() {
    std::vector<fs::path> places;
    for (const char* place : {PLIX_INSTALL_ASSETS, PLIX_SOURCE_ASSETS}) {
        // An empty path must not become a candidate: joined with "game_data" it would be looked up
        // in the current directory.
        if (place[0] != '\0') places.emplace_back(place);
    }
    return places;
}

fs::path executableDirectory(const char* argv0) {
    std::error_code ec;
    fs::path self = fs::read_symlink("/proc/self/exe", ec);
    if (!ec && !self.empty()) return self.parent_path();
    if (argv0 == nullptr || argv0[0] == '\0') return fs::current_path(ec);
    fs::path given = fs::absolute(argv0, ec);
    return ec ? fs::path() : given.parent_path();
}

namespace {

bool holdsGameData(const fs::path& dir) {
    std::error_code ec;
    // The error_code overload makes a folder that cannot be examined count as no match instead of
    // throwing, so the search goes on.
    return fs::is_directory(dir / "game_data", ec);
}

}  // namespace

std::optional<AssetFolder> AssetFolder::find(const AssetSearch& search, Log& log) {
    std::vector<fs::path> candidates;
    if (search.assetsOverride) {
        candidates.push_back(*search.assetsOverride);
    } else {
        if (!search.executableDir.empty()) {
            candidates.push_back(search.executableDir / "assets");
            candidates.push_back(search.executableDir / ".." / "share" / "plix" / "assets");
        }
        candidates.insert(candidates.end(), search.builtIn.begin(), search.builtIn.end());
    }
    for (const fs::path& candidate : candidates) {
        if (holdsGameData(candidate)) {
            std::error_code ec;
            fs::path clean = fs::weakly_canonical(candidate, ec);
            // Cleaning removes the ".." of the share candidate; if that fails, the path that was
            // just found to work is kept as it is.
            return AssetFolder(ec ? candidate : clean);
        }
    }
    std::string tried;
    for (const fs::path& candidate : candidates) tried += (tried.empty() ? "" : ", ") + candidate.string();
    log.line("No asset folder with game_data found (looked in: " + (tried.empty() ? "nowhere" : tried) + ")");
    return std::nullopt;
}

AssetFolder::AssetFolder(fs::path root) : root_(std::move(root)) {}

std::optional<fs::path> AssetFolder::resolve(std::string_view relativePath) const {
    // System calls end a path at the first NUL, so a name holding one would open something other
    // than what it says.
    if (relativePath.empty() || relativePath.find('\0') != std::string_view::npos) return std::nullopt;
    const fs::path name(relativePath);
    // Joining an absolute path with operator/ discards the left side, so "/etc/x" would replace
    // root_ altogether.
    if (name.has_root_path()) return std::nullopt;
    for (const fs::path& part : name) {
        // Whole components are compared: "a..b" is allowed, while "a/../b" is refused even though
        // it would stay inside.
        if (part == "..") return std::nullopt;
    }
    return root_ / name;
}

bool AssetFolder::exists(std::string_view relativePath) const {
    auto path = resolve(relativePath);
    std::error_code ec;
    return path && fs::exists(*path, ec);
}

std::optional<std::string> AssetFolder::readText(std::string_view relativePath) const {
    auto path = resolve(relativePath);
    if (!path) return std::nullopt;
    return base::readBoundedFile(*path, kMaxAssetTextBytes).text;
}

}  // namespace engine
