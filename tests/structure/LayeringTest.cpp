// Which folders may include from which: every include points down the layers
// (app over game and the platforms; game over the engine and the level model;
// inside game/, the screens over the table, and the scene builders over
// both). A new folder needs a row here before its first include is accepted.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

// A folder's own files may always include each other; a row lists what else
// the folder may include. A folder not in the table has no rule and fails.
const std::map<std::string, std::set<std::string>>& allowedIncludes() {
    static const std::map<std::string, std::set<std::string>> table = {
        {"compat", {}},
        {"base", {"compat"}},
        {"engine", {"base", "compat"}},
        {"levels/model", {"base", "compat"}},
        {"levels", {"levels/model", "base", "compat"}},
        {"platform/headless", {"engine", "base", "compat"}},
        {"platform/sdl", {"engine", "base", "compat"}},
        {"platform/web", {"platform/sdl", "engine", "base", "compat"}},
        {"game/navigation", {}},
        {"game/looks", {"engine", "levels/model", "base", "compat"}},
        {"game/strings", {"engine", "base", "compat"}},
        {"game/data", {"game/strings", "engine", "levels/model", "base", "compat"}},
        {"game/ads", {"game/data", "game/strings", "engine", "levels/model", "base", "compat"}},
        {"game/table", {"game/looks", "game/data", "engine", "levels/model", "base", "compat"}},
        {"game/screens",
         {"game/navigation", "game/table", "game/ads", "game/looks", "game/data", "game/strings", "engine",
          "levels/model", "base", "compat"}},
        {"game/scenes",
         {"game/screens", "game/navigation", "game/table", "game/ads", "game/looks", "game/data", "game/strings",
          "engine", "levels/model", "base", "compat"}},
        {"app",
         {"game/scenes", "game/screens", "game/navigation", "game/table", "game/ads", "game/looks", "game/data",
          "game/strings", "platform/headless", "platform/sdl", "platform/web", "engine", "levels/model", "base", "compat"}},
        {"tools", {"levels", "levels/model", "base", "compat"}},
        // Tests, benchmarks and fuzz targets stand on top: they may reach
        // anything of the game, but nothing includes them.
        {"tests", {"*"}},
        {"bench", {"tests", "*"}},
        {"fuzz", {"tests", "*"}},
    };
    return table;
}

// The rule a path falls under: its longest folder in the table, or "" when
// it has none. Files directly in game/ have no rule: game/ is its sub-folders.
std::string folderOf(const std::string& path) {
    std::string best;
    for (const auto& [folder, allowed] : allowedIncludes()) {
        if (path.rfind(folder + "/", 0) == 0 && folder.size() > best.size()) best = folder;
    }
    return best;
}

struct SourceFile {
    std::string path;                   // under the source root, with '/'
    std::vector<std::string> includes;  // every `#include "..."`, as written
};

// Every include that a file's folder may not make, as "file includes \"x\"".
std::vector<std::string> violations(const std::vector<SourceFile>& files) {
    std::vector<std::string> out;
    for (const SourceFile& file : files) {
        const std::string from = folderOf(file.path);
        if (from.empty()) {
            out.push_back(file.path + " lies in a folder with no layering rule");
            continue;
        }
        const std::set<std::string>& allowed = allowedIncludes().at(from);
        for (const std::string& include : file.includes) {
            if (include.find('/') == std::string::npos) continue;  // a header beside the file
            const std::string to = folderOf(include);
            if (to.empty()) {
                out.push_back(file.path + " includes \"" + include + "\", which lies in no known folder");
                continue;
            }
            const bool top = allowed.count("*") && to != "tests" && to != "bench" && to != "fuzz";
            if (to != from && !allowed.count(to) && !top) {
                out.push_back(file.path + " includes \"" + include + "\" (" + from + " may not include " + to + ")");
            }
        }
    }
    return out;
}

fs::path sourceRoot() { return fs::path(PLIX_DEFAULT_FIXTURES).parent_path().parent_path(); }

std::vector<std::string> quotedIncludes(const fs::path& file) {
    std::vector<std::string> out;
    std::ifstream in(file);
    std::string line;
    while (std::getline(in, line)) {
        const auto first = line.find_first_not_of(" \t");
        if (first == std::string::npos || line.compare(first, 8, "#include") != 0) continue;
        const auto open = line.find('"', first);
        if (open == std::string::npos) continue;  // <...>: the standard library or a package
        const auto close = line.find('"', open + 1);
        if (close != std::string::npos) out.push_back(line.substr(open + 1, close - open - 1));
    }
    return out;
}

// Every C++ source and header of ours, outside the build trees.
std::vector<SourceFile> sourceTree() {
    const fs::path root = sourceRoot();
    std::vector<SourceFile> files;
    for (const char* top : {"compat", "base", "engine", "levels", "platform", "game", "app", "tools", "tests", "bench", "fuzz"}) {
        if (!fs::exists(root / top)) continue;
        for (const auto& entry : fs::recursive_directory_iterator(root / top)) {
            const fs::path& p = entry.path();
            const std::string ext = p.extension().string();
            if (!entry.is_regular_file() || (ext != ".h" && ext != ".cpp")) continue;
            files.push_back({fs::relative(p, root).generic_string(), quotedIncludes(p)});
        }
    }
    return files;
}

TEST(Layering, EveryIncludeOfTheSourceTreePointsDown) {
    const std::vector<SourceFile> files = sourceTree();
    // The scan looked where the code is: a file of each layer was seen.
    for (const char* known : {"base/Utf8.h", "engine/Engine.h", "levels/model/Game.h", "levels/ExactCover.h",
                              "game/table/PieceCreator.h", "game/screens/GameScene.h", "game/scenes/Scenes.h",
                              "platform/sdl/SdlPlatform.h", "app/main.cpp", "tools/plix-levels/main.cpp"}) {
        EXPECT_TRUE(std::any_of(files.begin(), files.end(), [&](const SourceFile& f) { return f.path == known; }))
            << known;
    }
    const std::vector<std::string> found = violations(files);
    EXPECT_TRUE(found.empty()) << found.size() << " includes point the wrong way, the first: " << found.front();
    for (const std::string& v : found) ADD_FAILURE() << v;
}

TEST(Layering, AnIncludeThatPointsUpOrSidewaysIsCaught) {
    struct Case {
        const char* file;
        const char* include;
    };
    const Case planted[] = {
        {"game/table/PieceCreator.cpp", "game/screens/GameScene.h"},
        {"game/screens/GameScene.cpp", "game/scenes/Scenes.h"},
        {"game/data/Manager.cpp", "game/table/Board.h"},
        {"engine/Engine.cpp", "game/data/Manager.h"},
        {"engine/Engine.cpp", "platform/sdl/SdlPlatform.h"},
        {"levels/model/Game.cpp", "levels/ExactCover.h"},
        {"levels/model/Game.cpp", "engine/assets/BoundedFile.h"},
        {"base/Utf8.cpp", "engine/Engine.h"},
        {"levels/Generator.cpp", "game/data/Manager.h"},
        {"platform/sdl/SdlPlatform.cpp", "game/looks/Looks.h"},
        {"game/scenes/SampleScene.cpp", "levels/Difficulty.h"},  // the game does not link the solver
        {"app/core/GameApp.cpp", "tests/support/GameHarness.h"},
        {"tests/levels/X.cpp", "bench/Puzzle.h"},
        {"game/Stray.cpp", "engine/Engine.h"},  // a file in game/ itself, outside its sub-folders
    };
    for (const Case& c : planted) {
        SCOPED_TRACE(std::string(c.file) + " -> " + c.include);
        EXPECT_EQ(violations({{c.file, {c.include}}}).size(), 1u);
    }
    // The same folders the other way round are fine.
    EXPECT_TRUE(violations({{"game/screens/GameScene.cpp", {"game/table/PieceCreator.h"}},
                            {"game/scenes/Scenes.cpp", {"game/screens/GameScene.h"}},
                            {"platform/web/WebLoop.cpp", {"platform/sdl/SdlPlatform.h"}},
                            {"tests/table/Table.cpp", {"game/scenes/Scenes.h"}},
                            {"bench/Puzzle.h", {"tests/support/GameHarness.h"}}})
                    .empty());
}

}  // namespace
