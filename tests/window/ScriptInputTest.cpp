// `--script -` under the window: bytes that are not UTF-8, random bytes and
// window commands with odd fields all get one valid JSON reply each.

#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <random>
#include <sstream>
#include <string>

#include <nlohmann/json.hpp>

#include "tests/support/TestSupport.h"
#include "tests/support/VirtualDisplay.h"
#include "tests/support/WindowSession.h"

namespace {

// Feeds the program a file of 26 lines on standard input, 25 bad ones and a valid last one, and
// checks that one JSON reply comes back for each. The input is built first, then a shell runs the
// game on a virtual display with its output sent to a file, which is parsed line by line. Replies
// match inputs by position, so the last one shows that the game still answers after all the bad
// lines.
TEST(WindowScript, EveryLineOnStandardInputGetsAValidJsonReply) {
    if (support_test::findXvfb().empty()) GTEST_SKIP() << "Xvfb is not installed";
    if (!std::filesystem::exists(support_test::plixProgram())) GTEST_SKIP() << "the game is not built";
    support_test::TempDir dir;
    std::string input = "\xcd\n\xff\xfe\n{\"cmd\":1}\n{\"cmd\":\"screenshot\",\"file\":\"" + dir.path().string() +
                        "/none/\xff.png\"}\n{\"cmd\":\"live\",\"seconds\":\"x\"}\n";
    std::mt19937 random(5);
    for (int line = 0; line < 20; ++line) {
        for (int i = 0; i < 100; ++i) {
            char c = static_cast<char>(random() % 256);
            // A line feed drawn at random becomes a space; left in, it would split the line in two
            // and upset the count of replies.
            input += c == '\n' ? ' ' : c;
        }
        input += "\n";
    }
    input += "{\"cmd\":\"state\"}\n";
    support_test::writeFile(dir.path() / "in.bin", input);

    support_test::VirtualDisplay display;
    const std::string command = "DISPLAY=" + display.name() + " SDL_AUDIODRIVER=dummy ASAN_OPTIONS=detect_leaks=0 " +
                                support_test::plixProgram().string() +
                                " --data-dir " + (dir.path() / "data").string() + " --assets " +
                                support_test::assetsDir().string() + " --script - <" + (dir.path() / "in.bin").string() +
                                " >" + (dir.path() / "out.txt").string() + " 2>/dev/null";
    const int status = std::system(command.c_str());
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);

    std::istringstream replies(support_test::readFile(dir.path() / "out.txt"));
    std::vector<nlohmann::json> got;
    for (std::string line; std::getline(replies, line);) {
        ASSERT_NO_THROW(got.push_back(nlohmann::json::parse(line))) << line;
    }
    // Five fixed lines, 20 random ones and the closing state command: 5 + 20 + 1 = 26.
    ASSERT_EQ(got.size(), 26u);
    for (size_t i = 0; i + 1 < got.size(); ++i) EXPECT_EQ(got[i]["ok"], false) << got[i].dump();
    EXPECT_EQ(got.back()["ok"], true);
    EXPECT_EQ(got.back()["scene"], "MainMenu");
}

}  // namespace
