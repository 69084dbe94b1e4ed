/*
 * Runs the level tool inside the test process and checks what a user of the command line would
 * see: exit status, output and errors. Arguments go in as a list, string streams stand in for the
 * console, and the text that comes back is compared. The status is 0 when a command did its work,
 * 1 when files are broken or differ, and 2 when the arguments are wrong. The tests of generate and
 * figures work on copies in a temporary folder, and their later runs build on what earlier ones
 * left there.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "levels/Commands.h"
#include "levels/model/LevelFile.h"
#include "tests/levels/TestPaths.h"

namespace levels {
namespace {

struct ToolRun {
    int status;
    std::string out, err;
    // Trailing newlines go first, then the text after the last remaining newline is taken. With a
    // single line rfind finds nothing, and npos + 1 wraps to 0, which returns the whole text;
    // empty output gives an empty string.
    std::string lastLine() const {
        std::string text = out;
        while (!text.empty() && text.back() == '\n') text.pop_back();
        return text.substr(text.rfind('\n') + 1);
    }
};

// The list starts with the command, not with a program name as argv would.
ToolRun run(std::vector<std::string> args) {
    std::ostringstream o, e;
    const int status = runLevelTool(args, o, e);
    return {status, o.str(), e.str()};
}

// Rotated and mirrored tilings count as different. The 6x10 board has 2339 pentomino tilings up to
// symmetry, and four symmetries make 9356; 3x20 has 2, so 8; 8x8 without its middle has 65 and
// eight symmetries, so 520.
TEST(CountTilingsCommand, PrintsTheCountAsItsLastLine) {
    struct Case {
        std::vector<std::string> args;
        const char* count;
    };
    // With translate a piece cannot turn: the domino fits 1x2 but not 2x1. The 4x5 board has the
    // right 20 cells for five tetrominoes and still counts 0: in a chessboard colouring the T
    // covers 3 and 1, the others 2 and 2, so 10 and 10 cannot come out. Zero is an answer, with
    // status 0.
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

// Hole 6,0 is one step too far on 6x10, where the first coordinate runs from 0 to 5. The empty
// list is a call without any command.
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
        // back() on an empty vector is undefined, so the run without arguments needs its own
        // label.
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

// The arguments are well formed and the file is at fault, hence 1 and not the 2 of a usage error.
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

// Each run grows the whole of 5x5 (the smallest size, which every other one
// builds on): two runs over a copy of the shipped 5x5 files, and with them
// the proof that the tool makes that size again byte for byte.
TEST(GenerateCommand, ChecksAndWritesOneSizeNamingEveryFileThatDiffers) {
    testing::TempFolder folder;
    const std::string out = folder.path().string();
    auto name = [](int k) { return "5x5_" + std::to_string(k) + ".json"; };
    for (int k = 1; k <= 150; ++k) std::filesystem::copy_file(testing::shippedLevels() / name(k), folder.path() / name(k));
    {
        // One added space leaves the meaning of the JSON alone, so the check has to compare bytes
        // to notice it. The inner block closes the stream, which puts the byte on disk before the
        // tool reads the file.
        std::ofstream edited(folder.path() / name(42), std::ios::app);
        edited << " ";
    }
    std::filesystem::remove(folder.path() / name(49));

    // The other 148 files are what the generator makes.
    const ToolRun check = run({"generate", "--size", "5", "--out", out, "--check"});
    // --check writes nothing: level 49 is still missing afterwards, and the next run counts it as
    // changed.
    EXPECT_EQ(check.status, 1);
    EXPECT_EQ(check.out, "5x5_42.json: differs from the generator's output\n"
                         "5x5_49.json: differs from the generator's output\n"
                         "2 level files differ from the generator\n");

    // One level, on two threads (as on any number): that file alone is
    // written, as shipped; the size after it is not. Its origin is the one
    // the Regeneration sample grows it from.
    const ToolRun wrote = run({"generate", "--size", "5", "--level", "49", "--out", out, "--threads", "2", "--origins"});
    ASSERT_EQ(wrote.status, 0) << wrote.err;
    EXPECT_EQ(wrote.out, "5x5_49.json: candidate 751, eased 0\nwrote 1 level files to " + out + " (1 changed)\n");
    // Level 42 still carries its added space, which shows that the second run left it alone. Level
    // 49 has to be back with the shipped bytes.
    for (int k = 1; k <= 150; ++k) {
        std::string written, shipped;
        ASSERT_FALSE(readLevelFile(folder.path() / name(k), written)) << name(k);
        ASSERT_FALSE(readLevelFile(testing::shippedLevels() / name(k), shipped)) << name(k);
        if (k == 42) {
            EXPECT_EQ(written, shipped + " ") << "another level than the one asked for was written";
        } else {
            EXPECT_EQ(written, shipped) << name(k);
        }
    }
    EXPECT_FALSE(std::filesystem::exists(folder.path() / "6x6_1.json"));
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

namespace levels {
namespace {

// The shipped figures file's line of a level.
std::string shippedFiguresLine(const std::string& name) {
    std::ifstream in(testing::campaignFigures());
    for (std::string line; std::getline(in, line);) {
        // The space makes the name match the whole first field. A name that is not found gives an
        // empty string, which fails the comparison with a measured line.
        if (line.starts_with(name + " ")) return line;
    }
    return "";
}

// One folder goes through stages: write, check unchanged, check after three changes, then write
// with a level that is refused.
TEST(FiguresCommand, WritesTheFiguresOfAFolderAndCheckNamesEveryLevelThatDiffers) {
    testing::TempFolder folder;
    const auto levels = folder.path() / "levels";
    std::filesystem::create_directories(levels);
    for (const char* name : {"5x5_1.json", "7x7_77.json", "9x9_150.json"}) {
        std::filesystem::copy_file(testing::shippedLevels() / name, levels / name);
    }
    const std::string file = (folder.path() / "figures.txt").string();
    const ToolRun wrote = run({"figures", levels.string(), "--out", file, "--threads", "1"});
    ASSERT_EQ(wrote.status, 0) << wrote.err;
    EXPECT_EQ(wrote.lastLine(), "wrote the figures of 3 levels to " + file);
    // What the players measure now is what the shipped file says, line for line.
    std::ifstream in(file);
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);) {
        if (!line.starts_with("#")) lines.push_back(line);
    }
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[0], shippedFiguresLine("5x5_1.json"));
    EXPECT_EQ(lines[1], shippedFiguresLine("7x7_77.json"));
    EXPECT_EQ(lines[2], shippedFiguresLine("9x9_150.json"));

    const std::vector<std::string> check = {"figures", levels.string(), "--out", file, "--threads", "1", "--check"};
    const ToolRun same = run(check);
    EXPECT_EQ(same.status, 0) << same.out;
    EXPECT_EQ(same.lastLine(), "the figures of all 3 levels match");

    // A figure changed by hand, a level file changed, one taken away.
    {
        std::string seconds = lines[1];
        // Every pass cuts up to and including the next space, so twelve passes leave the text from
        // the thirteenth field on. The difference in length is that field's offset, and 99 put in
        // there turns a 1.5, say, into 991.5.
        for (int field = 0; field < 12; ++field) seconds = seconds.substr(seconds.find(' ') + 1);
        const auto at = lines[1].size() - seconds.size();
        std::string edited = lines[1].substr(0, at) + "99" + lines[1].substr(at);
        std::ofstream out(file, std::ios::binary | std::ios::trunc);
        out << lines[0] << "\n" << edited << "\n" << lines[2] << "\n";
    }
    // The temporary stream closes at the end of the statement, so the byte is on disk before the
    // next run.
    std::ofstream(levels / "5x5_1.json", std::ios::app) << " ";
    std::filesystem::remove(levels / "9x9_150.json");
    const ToolRun stale = run(check);
    EXPECT_EQ(stale.status, 1);
    // Changed and missing files are named before the level that measures otherwise, although
    // 7x7_77 stands between the other two by name. 5x5_1 is named once, for its file, so the total
    // is three.
    EXPECT_EQ(stale.out, "5x5_1.json: the figures are of another version of the file\n"
                         "9x9_150.json: figures of a level that is not there\n"
                         "7x7_77.json: the players measure it otherwise now\n"
                         "3 levels' figures differ from " + file + "\n");

    // A level that does not pass verify's checks has no figures.
    std::filesystem::copy_file(testing::fixture("two-tilings.json"), levels / "5x5_2.json");
    // Without --check the run is asked to write, and it has to refuse because 5x5_2.json has more
    // than one tiling.
    const ToolRun bad = run({"figures", levels.string(), "--out", file, "--threads", "1"});
    EXPECT_EQ(bad.status, 1);
    EXPECT_NE(bad.err.find("5x5_2.json: "), std::string::npos) << bad.err;
    EXPECT_NE(bad.err.find("no figures written"), std::string::npos) << bad.err;
}

}  // namespace
}  // namespace levels
