/*
 * Checks how level files are verified, some tests through the tool's command line and others by
 * calling the folder or file check directly. Command-line tests get one text made of both output
 * streams and search it for reasons and totals; direct tests read the problem stored for a level,
 * where no value means good. Most tests build a temporary folder of their own from fixtures or
 * written text, so they share nothing but a constant table of planted files.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>

#include <nlohmann/json.hpp>

#include "levels/Commands.h"
#include "levels/LevelFiles.h"
#include "tests/levels/TestPaths.h"

namespace levels {
namespace {

namespace fs = std::filesystem;

// Joins the output stream and then the error stream, so a test finds a message whichever one it
// went to. The two parts are not interleaved in time, and the old content of out is replaced.
int runTool(std::vector<std::string> args, std::string& out) {
    std::ostringstream o, e;
    const int status = runLevelTool(args, o, e);
    out = o.str() + e.str();
    return status;
}

TEST(ShippedLevels, AllFilesPassVerify) {
    const fs::path folder = testing::shippedLevels();
    std::string out;
    const int status = runTool({"verify", folder.string(), "--threads", "4"}, out);
    EXPECT_EQ(status, 0) << out;
    // Pins the total as well as the status: 11 board sizes, 5x5 to 15x15, with 150 levels each
    // make 1650.
    EXPECT_NE(out.find("verified 1650 level files in " + folder.string() + ": 1650 good, 0 bad"), std::string::npos)
        << out;
}

// Each fixture goes in under a level's file name; the reason verify must give.
struct Planted {
    const char* fixture;
    const char* asName;
    const char* reason;  // nullptr: the file is good
};

// A reason is a fragment to be found in the reported text, not the whole of it. The name counts as
// much as the content: sound.json goes in five times and is good only as 5x5_1.json, because the
// other names ask for another level number or size or are no level names.
const Planted kPlanted[] = {
    {"sound.json", "5x5_1.json", nullptr},
    {"malformed.json", "5x5_2.json", "malformed JSON"},
    {"missing-key.json", "5x5_3.json", "no key \"fixedPieces\""},
    {"wrong-type.json", "5x5_4.json", "row is not an integer"},
    {"fraction-index.json", "5x5_5.json", "startIndex is not an integer"},
    {"not-square.json", "5x5_6.json", "not square"},
    {"index-mismatch.json", "5x5_7.json", "but its offset gives"},
    {"count-mismatch.json", "5x5_8.json", "3 indexes for 2 offsets"},
    {"off-board.json", "5x5_9.json", "off the 5x5 board"},
    {"wraps-edge.json", "5x5_10.json", "column 5, off the board"},
    {"duplicate-name.json", "5x5_11.json", "used twice"},
    {"double-cover.json", "5x5_12.json", "covered twice"},
    {"uncovered.json", "5x5_13.json", "is not covered"},
    {"two-tilings.json", "5x5_14.json", "more than one way"},
    {"crowded-tray.json", "5x5_15.json", "need 3 tray rows"},
    {"sound.json", "5x5_16.json", "the file name says 16"},
    {"bad-start.json", "5x5_17.json", "topmost"},
    {"sound.json", "6x6_2.json", "expected 6x6"},
    {"wide-piece.json", "6x6_1.json", "tray slot"},
    {"sound.json", "notes.txt", "not a level file name"},
    {"sound.json", "5x5_151.json", "not a level file name"},
};

TEST(VerifyFolder, EveryBadFileIsReportedWithItsReason) {
    testing::TempFolder folder;
    for (const auto& p : kPlanted) fs::copy_file(testing::fixture(p.fixture), folder.path() / p.asName);
    // A valid level name on a directory, which must be reported as that and not as missing.
    fs::create_directory(folder.path() / "5x5_18.json");

    std::string out;
    const int status = runTool({"verify", folder.path().string(), "--threads", "2"}, out);
    EXPECT_EQ(status, 1);

    std::map<std::string, std::string> lines;
    std::istringstream in(out);
    for (std::string line; std::getline(in, line);) {
        // Splits at the first colon and space only, because a reason can hold another pair, as in
        // "malformed JSON: number overflow". The summary line has one too and is left out by its
        // first word.
        const auto colon = line.find(": ");
        if (colon != std::string::npos && !line.starts_with("verified")) lines[line.substr(0, colon)] = line.substr(colon + 2);
    }
    for (const auto& p : kPlanted) {
        if (!p.reason) {
            EXPECT_EQ(lines.count(p.asName), 0u) << p.asName << ": " << lines[p.asName];
            continue;
        }
        // Ends the test when the name is absent; operator[] below would insert an empty reason,
        // and the failure would look like a wrong reason instead of no report.
        ASSERT_EQ(lines.count(p.asName), 1u) << p.asName << " not reported in\n" << out;
        EXPECT_NE(lines[p.asName].find(p.reason), std::string::npos) << p.asName << ": " << lines[p.asName];
    }
    EXPECT_EQ(lines["5x5_18.json"], "not a regular file");
    EXPECT_EQ(lines["5x5_19.json"], "the file is missing");
    EXPECT_EQ(lines["15x15_150.json"], "the file is missing");

    // 1650 expected names (all but one planted file missing or bad) plus two strays.
    EXPECT_NE(out.find("verified 1652 level files in " + folder.path().string() + ": 1 good, 1651 bad"),
              std::string::npos)
        << out.substr(out.rfind("verified"));
}

// The same puzzle under a second name: the same cells for every piece, though
// the pieces come in another order with other names and colours and the
// level number matches the new name.
TEST(VerifyFolder, ASecondFileWithALevelAlreadyThereIsBad) {
    testing::TempFolder folder;
    fs::copy_file(testing::fixture("sound.json"), folder.path() / "5x5_1.json");
    auto copy = nlohmann::ordered_json::parse(support_test::readFile(testing::fixture("sound.json")));
    // Without this the file would be bad for its number, as 5x5_16.json is in the table above, and
    // the copy would not be what is tested.
    copy["level"] = 2;
    std::reverse(copy["pieces"].begin(), copy["pieces"].end());
    copy["pieces"][0]["name"] = "renamed";
    copy["pieces"][0]["color"]["r"] = 1.0;
    support_test::writeFile(folder.path() / "5x5_2.json", copy.dump());
    // Another level of the same size that differs in one piece's cells is no copy.
    auto other = nlohmann::ordered_json::parse(support_test::readFile(testing::fixture("two-tilings.json")));
    other["level"] = 3;
    support_test::writeFile(folder.path() / "5x5_3.json", other.dump());

    const FolderReport report = checkLevelFolder(folder.path(), 1);
    std::map<std::string, std::string> problems;
    for (const auto& level : report.levels) problems[level.name] = level.problem.value_or("");
    EXPECT_EQ(problems["5x5_1.json"], "");
    EXPECT_EQ(problems["5x5_2.json"], "the same level as 5x5_1.json");
    // The fixture is a bad level in its own right, so the test asks only that it is not called a
    // copy.
    EXPECT_NE(problems["5x5_3.json"], "the same level as 5x5_1.json");
}

TEST(VerifyFolder, AnAbsentFolderIsBadNotACrash) {
    std::string out;
    EXPECT_EQ(runTool({"verify", "/nonexistent/plix/levels"}, out), 1);
    EXPECT_NE(out.find("5x5_1.json: the file is missing"), std::string::npos);
}

TEST(VerifyFolder, OversizedFilesAreNotRead) {
    testing::TempFolder folder;
    {
        // The inner block closes the stream, so the whole text is written before the size is
        // checked. It is one byte over the limit.
        std::ofstream big(folder.path() / "5x5_1.json");
        big << std::string(kMaxLevelFileBytes + 1, ' ');
    }
    const LevelReport report = checkLevelFile(folder.path() / "5x5_1.json");
    ASSERT_TRUE(report.problem.has_value());
    EXPECT_NE(report.problem->find("larger than 1048576 bytes"), std::string::npos) << *report.problem;
}

TEST(VerifyFolder, HostileTextsAreBadFilesWithAReason) {
    struct Case {
        const char* what;
        std::string text;
        const char* reason;
    };
    // 1e999 is beyond the largest double, about 1.8e308, while 1e300 fits a double but not a
    // float, whose largest value is about 3.4e38. The nested arrays take 200000 bytes, well under
    // the size limit, so that limit is not what turns them away.
    const Case cases[] = {
        {"a number too large for a double", R"({"column":1e999})", "malformed JSON: number overflow"},
        {"a colour too large for a float",
         R"({"column":1,"row":1,"totalPoint":1,"level":1,"fixedPieces":[],"pieces":[{"startIndex":0,)"
         R"("fixedPiece":false,"indexes":[],"indexesOffset":[],"name":"A","color":{"r":1e300,"g":0,"b":0}}]})",
         "does not fit in a float"},
        {"arrays nested very deep", std::string(100000, '[') + std::string(100000, ']'), "not an object"},
        {"bytes that are not UTF-8", "\xff\xfe{}", "the file is not valid UTF-8"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        testing::TempFolder folder;
        {
            std::ofstream file(folder.path() / "5x5_1.json", std::ios::binary);
            file << c.text;
        }
        const LevelReport report = checkLevelFile(folder.path() / "5x5_1.json");
        ASSERT_TRUE(report.problem.has_value());
        EXPECT_NE(report.problem->find(c.reason), std::string::npos) << *report.problem;
    }
}

}  // namespace
}  // namespace levels
