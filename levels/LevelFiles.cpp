/*
 * Checks level files one by one, then as a folder. A single check runs from opening the file
 * through the style rules to a count of tilings, and stops at the first problem found. The folder
 * check fixes the order of the paths, fills one report slot per path in parallel, and only then
 * compares the good levels with each other in that order.
 */
#include "levels/LevelFiles.h"

#include <algorithm>
#include <map>
#include <set>
#include <system_error>

#include "levels/ExactCover.h"
#include "levels/Generator.h"
#include "levels/Parallel.h"
#include "levels/model/LevelCheck.h"
#include "levels/Tiling.h"
#include "levels/model/TrayLimits.h"

namespace levels {

namespace fs = std::filesystem;

namespace {

LevelReport checkLevelFileOrThrow(const fs::path& path) {
    LevelReport report;
    report.name = path.filename().string();
    if ((report.problem = openLevelFile(path, report.game))) return report;
    const auto& game = report.game;
    if ((report.problem = styleProblem(game))) return report;
    SearchLimits limits;
    // Two tilings already disprove uniqueness, so the search need not count further.
    limits.solutions = 2;
    limits.nodes = kVerifyNodeLimit;
    const TilingResult found = levelTilings(game, limits);
    report.tilings = found.tilings;
    report.searchRows = found.nodes;
    report.difficulty = difficultyFigure(static_cast<int>(game.pieces.size()), found.nodes);
    // Tested before the counts: a search cut short may have found 0 or 1 tilings without having
    // proven that number.
    if (found.nodeLimitHit) {
        report.problem = "one tiling not proven within " + std::to_string(kVerifyNodeLimit) + " search rows";
    } else if (found.tilings == 0) {
        report.problem = "the movable pieces cannot cover the free cells";
    } else if (found.tilings > 1) {
        report.problem = "the movable pieces cover the free cells in more than one way";
    }
    return report;
}

}  // namespace

// Turns an exception into a problem of this one file, so that the rest of the folder still gets
// its reports.
LevelReport checkLevelFile(const fs::path& path) {
    try {
        return checkLevelFileOrThrow(path);
    } catch (const std::exception& e) {
        LevelReport report;
        report.name = path.filename().string();
        report.problem = std::string("could not be checked: ") + e.what();
        return report;
    }
}

int FolderReport::bad() const {
    return static_cast<int>(std::count_if(levels.begin(), levels.end(), [](const LevelReport& r) { return r.problem.has_value(); }));
}

FolderReport checkLevelFolder(const fs::path& folder, int threads) {
    std::vector<fs::path> paths;
    std::set<std::string> expected;
    for (int n = kMinBoardSize; n <= kMaxBoardSize; ++n) {
        for (int k = 1; k <= kLevelsPerSize; ++k) {
            expected.insert(levelFileName(n, k));
            paths.push_back(folder / levelFileName(n, k));
        }
    }
    std::error_code ec;
    std::vector<std::string> strays;
    // A listing error ends the loop through `ec` instead of throwing; the expected files are still
    // checked, and `ec` is reported at the end.
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        const std::string name = it->path().filename().string();
        if (!expected.count(name)) strays.push_back(name);
    }
    // Directory order is unspecified; sorting keeps the reports in the same order on every run.
    std::sort(strays.begin(), strays.end());
    for (const auto& name : strays) paths.push_back(folder / name);

    FolderReport report;
    // Sized beforehand, so each index writes its own slot and the order does not depend on the
    // threads.
    report.levels.resize(paths.size());
    forEachIndex(paths.size(), threads, [&](std::size_t i) { report.levels[i] = checkLevelFile(paths[i]); });
    // A good level posed again under another name is bad: the later file names the first.
    std::map<Puzzle, std::string> firstHolder;
    for (LevelReport& level : report.levels) {
        // A level that already has a problem never becomes the first holder of its puzzle.
        if (level.problem) continue;
        auto [at, fresh] = firstHolder.try_emplace(puzzleOf(level.game), level.name);
        if (!fresh) level.problem = "the same level as " + at->second;
    }
    if (ec) {
        LevelReport unreadable;
        unreadable.name = folder.string();
        unreadable.problem = "folder unreadable: " + ec.message();
        report.levels.insert(report.levels.begin(), unreadable);
    }
    return report;
}

}  // namespace levels
