#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "levels/Commands.h"
#include "tests/levels/TestPaths.h"

namespace levels {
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
}  // namespace levels

namespace levels {
namespace {

TEST(GenerateCommand, WritesOneSizeAndCheckNamesEveryFileThatDiffers) {
    testing::TempFolder folder;
    const std::string out = folder.path().string();
    const ToolRun wrote = run({"generate", "--size", "5", "--out", out, "--threads", "2"});
    ASSERT_EQ(wrote.status, 0) << wrote.err;
    EXPECT_EQ(wrote.lastLine(), "wrote 150 level files to " + out + " (150 changed)");
    EXPECT_TRUE(std::filesystem::exists(folder.path() / "5x5_150.json"));
    EXPECT_FALSE(std::filesystem::exists(folder.path() / "6x6_1.json"));

    EXPECT_EQ(run({"generate", "--size", "5", "--out", out, "--check"}).status, 0);
    {
        std::ofstream edited(folder.path() / "5x5_42.json", std::ios::app);
        edited << " ";
    }
    std::filesystem::remove(folder.path() / "5x5_7.json");
    const ToolRun check = run({"generate", "--size", "5", "--out", out, "--check"});
    EXPECT_EQ(check.status, 1);
    EXPECT_NE(check.out.find("5x5_42.json: differs from the generator"), std::string::npos) << check.out;
    EXPECT_NE(check.out.find("5x5_7.json: differs from the generator"), std::string::npos) << check.out;
    EXPECT_EQ(check.lastLine(), "2 level files differ from the generator");

    const ToolRun one = run({"generate", "--size", "5", "--level", "7", "--out", out});
    EXPECT_EQ(one.lastLine(), "wrote 1 level files to " + out + " (1 changed)");
    EXPECT_EQ(run({"generate", "--size", "5", "--level", "7", "--out", out, "--check"}).status, 0);
}

TEST(GenerateCommand, RefusesBadArguments) {
    for (const auto& args : std::vector<std::vector<std::string>>{{"generate", "--size", "4"},
                                                                  {"generate", "--size", "16"},
                                                                  {"generate", "--level", "3"},
                                                                  {"generate", "--size", "5", "--level", "0"},
                                                                  {"generate", "--seed", "abc"},
                                                                  {"generate", "--bogus"}}) {
        EXPECT_EQ(run(args).status, 2) << args.back();
    }
}

}  // namespace
}  // namespace levels
