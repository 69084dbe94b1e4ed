// Which folders the code may include from: the level model stands on nothing
// else of ours, the solver and generator on the model, and neither on the
// game, so that the game and the level tool both sit above them. The engine
// knows nothing of the game or of SDL, nor the SDL platform of the game;
// inside the game the puzzle table knows no screen, the screens know no
// scene builder, and the looks stand on the engine and the level model only.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

// The source tree: the fixtures folder is tests/fixtures in it.
fs::path sourceRoot() { return fs::path(PLIX_DEFAULT_FIXTURES).parent_path().parent_path(); }

// Every `#include "..."` of a file, as written.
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

bool isSource(const fs::path& p) { return p.extension() == ".h" || p.extension() == ".cpp"; }

bool startsWithAny(const std::string& s, const std::vector<std::string>& prefixes) {
    for (const std::string& p : prefixes) {
        if (s.rfind(p, 0) == 0) return true;
    }
    return false;
}

}  // namespace

TEST(Layering, EachFolderIncludesOnlyFromTheFoldersBelowIt) {
    struct Case {
        const char* folder;                // under the source root, scanned with its subfolders
        const char* skip;                  // a subfolder left to its own case ("" for none)
        std::vector<std::string> allowed;  // what every quoted include must start with (none: anything)
        std::vector<std::string> denied;   // what no quoted include may start with
        const char* known;                 // a file the folder must hold, so that the scan looked in the right place
    };
    const Case cases[] = {
        {"levels/model", "", {"levels/model/"}, {}, "levels/model/Game.h"},
        {"levels", "levels/model", {"levels/"}, {}, "levels/Generator.h"},
        {"engine", "", {"engine/"}, {}, "engine/render/Look.h"},
        {"platform/sdl", "", {"platform/sdl/", "engine/"}, {}, "platform/sdl/draw/DrawList.h"},
        {"game/looks", "", {"game/looks/", "engine/", "levels/model/"}, {}, "game/looks/BoardLooks.h"},
        {"game/table", "", {}, {"game/screens/", "game/scenes/"}, "game/table/PieceCreator.h"},
        {"game/screens", "", {}, {"game/scenes/"}, "game/screens/GameScene.h"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.folder);
        const fs::path root = sourceRoot();
        ASSERT_TRUE(fs::exists(root / c.known)) << root / c.known;
        bool sawKnown = false;
        for (const auto& entry : fs::recursive_directory_iterator(root / c.folder)) {
            if (!entry.is_regular_file() || !isSource(entry.path())) continue;
            const std::string relative = fs::relative(entry.path(), root).generic_string();
            if (*c.skip && relative.rfind(std::string(c.skip) + "/", 0) == 0) continue;
            if (relative == c.known) sawKnown = true;
            for (const std::string& include : quotedIncludes(entry.path())) {
                if (!c.allowed.empty()) {
                    EXPECT_TRUE(startsWithAny(include, c.allowed)) << relative << " includes \"" << include << "\"";
                }
                EXPECT_FALSE(startsWithAny(include, c.denied)) << relative << " includes \"" << include << "\"";
            }
        }
        EXPECT_TRUE(sawKnown) << c.known;
    }
}
