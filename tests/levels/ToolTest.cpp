#include <gtest/gtest.h>

#include <sstream>

#include "levels/Commands.h"
#include "tests/levels/TestPaths.h"

namespace PlixLevels {
namespace {

struct ToolRun {
    int status;
    std::string out, err;
    std::string lastLine() const {
        std::string text = out;
        while (!text.empty() && text.back() == '\n') text.pop_back();
        return text.substr(text.rfind('\n') + 1);
    }
};

ToolRun run(std::vector<std::string> args) {
    std::ostringstream o, e;
    const int status = runLevelTool(args, o, e);
    return {status, o.str(), e.str()};
}

TEST(CountTilingsCommand, PrintsTheCountAsItsLastLine) {
    struct Case {
        std::vector<std::string> args;
        const char* count;
    };
    const Case cases[] = {
        {{"--board", "1x1", "--set", "monomino"}, "1"},
        {{"--board", "6x10", "--set", "pentominoes"}, "9356"},
        {{"--board", "6x10", "--set", "pentominoes", "--orientations", "all"}, "9356"},
        {{"--board", "3x20", "--set", "pentominoes", "--plain"}, "8"},
        {{"--board", "3x20", "--set", "pentominoes", "--orientations", "translate"}, "0"},
        {{"--board", "8x8", "--hole", "3,3", "--hole", "3,4", "--hole", "4,3", "--hole", "4,4", "--set", "pentominoes"},
         "520"},
        {{"--board", "2x1", "--set", "dominoes", "--orientations", "translate"}, "0"},
        {{"--board", "1x2", "--set", "dominoes", "--orientations", "translate"}, "1"},
        {{"--board", "2x1", "--set", "dominoes"}, "1"},
        {{"--board", "4x5", "--set", "tetrominoes"}, "0"},
    };
    for (const auto& c : cases) {
        std::vector<std::string> args{"count-tilings"};
        args.insert(args.end(), c.args.begin(), c.args.end());
        const ToolRun r = run(args);
        EXPECT_EQ(r.status, 0) << r.err;
        EXPECT_EQ(r.lastLine(), c.count) << r.out;
    }
}

TEST(CountTilingsCommand, BadArgumentsAreUsageErrors) {
    const std::vector<std::vector<std::string>> cases = {
        {"count-tilings", "--set", "pentominoes"},
        {"count-tilings", "--board", "6by10", "--set", "pentominoes"},
        {"count-tilings", "--board", "6x10", "--set", "hexominoes"},
        {"count-tilings", "--board", "6x10", "--set", "pentominoes", "--orientations", "some"},
        {"count-tilings", "--board", "6x10", "--hole", "6,0", "--set", "pentominoes"},
        {"count-tilings", "--board", "6x10", "--hole", "-1,0", "--set", "pentominoes"},
        {"count-tilings", "--board", "0x10", "--set", "pentominoes"},
        {"count-tilings", "--board"},
        {"frobnicate"},
        {},
    };
    for (const auto& args : cases) {
        const ToolRun r = run(args);
        EXPECT_EQ(r.status, 2) << (args.empty() ? "" : args.back());
        EXPECT_NE(r.err.find("usage:"), std::string::npos);
    }
}

TEST(SolveCommand, PrintsTheSolvedBoardByPieceName) {
    const ToolRun r = run({"solve", testing::fixture("sound.json").string()});
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out,
              "A A B B B\n"
              "A C C C B\n"
              "D D C E E\n"
              "D F F F E\n"
              "G G G F E\n"
              "the only tiling\n");
}

TEST(SolveCommand, SaysWhenALevelHasSeveralTilings) {
    const ToolRun r = run({"solve", testing::fixture("two-tilings.json").string()});
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.lastLine(), "one of several tilings");
}

TEST(SolveCommand, RefusesBrokenFiles) {
    for (const char* name : {"malformed.json", "uncovered.json", "no-such-file.json"}) {
        const ToolRun r = run({"solve", testing::fixture(name).string()});
        EXPECT_EQ(r.status, 1) << name;
        EXPECT_FALSE(r.err.empty()) << name;
    }
}

}  // namespace
}  // namespace PlixLevels
