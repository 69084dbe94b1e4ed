// Which folders the level code may include from: the level model stands on
// nothing else of ours but the engine's bounded file read (a library of its
// own), the solver and generator on the model, and neither on the game, so
// that the game and the level tool both sit above them.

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

}  // namespace

TEST(Layering, LevelCodeIncludesOnlyFromTheFoldersBelowIt) {
    struct Case {
        const char* folder;   // under the source root, scanned with its subfolders
        const char* skip;     // a subfolder left to its own case ("" for none)
        const char* allowed;  // what every quoted include must start with
        const char* known;    // a file the folder must hold, so that the scan looked in the right place
        const char* also;     // one header outside `allowed` that may be included ("" for none)
    };
    const Case cases[] = {
        {"levels/model", "", "levels/model/", "levels/model/Game.h", "engine/assets/BoundedFile.h"},
        {"levels", "levels/model", "levels/", "levels/Generator.h", ""},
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
                if (include == c.also) continue;
                EXPECT_EQ(include.rfind(c.allowed, 0), 0u) << relative << " includes \"" << include << "\"";
            }
        }
        EXPECT_TRUE(sawKnown) << c.known;
    }
}
