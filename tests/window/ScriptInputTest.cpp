// `--script -` under the window: bytes that are not UTF-8, random bytes and
// window commands with odd fields all get one valid JSON reply each.

#include <gtest/gtest.h>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cstdlib>
#include <random>
#include <sstream>
#include <string>

#include <nlohmann/json.hpp>

#include "tests/support/TestSupport.h"
#include "tests/support/WindowSession.h"

namespace {

TEST(WindowScript, EveryLineOnStandardInputGetsAValidJsonReply) {
    const std::string xvfb = support_test::findXvfbRun();
    if (xvfb.empty()) GTEST_SKIP() << "xvfb-run is not installed";
    if (!std::filesystem::exists(support_test::plixProgram())) GTEST_SKIP() << "the game is not built";
    support_test::TempDir dir;
    std::string input = "\xcd\n\xff\xfe\n{\"cmd\":1}\n{\"cmd\":\"screenshot\",\"file\":\"" + dir.path().string() +
                        "/none/\xff.png\"}\n{\"cmd\":\"live\",\"seconds\":\"x\"}\n";
    std::mt19937 random(5);
    for (int line = 0; line < 20; ++line) {
        for (int i = 0; i < 100; ++i) {
            char c = static_cast<char>(random() % 256);
            input += c == '\n' ? ' ' : c;
        }
        input += "\n";
    }
    input += "{\"cmd\":\"state\"}\n";
    support_test::writeFile(dir.path() / "in.bin", input);

    // One virtual display at a time, as for the other window tests.
    const int lock = open("/tmp/plix-window-tests.lock", O_CREAT | O_RDWR | O_CLOEXEC, 0666);
    if (lock >= 0) flock(lock, LOCK_EX);
    const std::string command = "SDL_AUDIODRIVER=dummy ASAN_OPTIONS=detect_leaks=0 " + xvfb +
                                " -a -s '-screen 0 1200x2200x24' " + support_test::plixProgram().string() +
                                " --data-dir " + (dir.path() / "data").string() + " --assets " +
                                support_test::assetsDir().string() + " --script - <" + (dir.path() / "in.bin").string() +
                                " >" + (dir.path() / "out.txt").string() + " 2>/dev/null";
    const int status = std::system(command.c_str());
    if (lock >= 0) close(lock);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);

    std::istringstream replies(support_test::readFile(dir.path() / "out.txt"));
    std::vector<nlohmann::json> got;
    for (std::string line; std::getline(replies, line);) {
        ASSERT_NO_THROW(got.push_back(nlohmann::json::parse(line))) << line;
    }
    ASSERT_EQ(got.size(), 26u);
    for (size_t i = 0; i + 1 < got.size(); ++i) EXPECT_EQ(got[i]["ok"], false) << got[i].dump();
    EXPECT_EQ(got.back()["ok"], true);
    EXPECT_EQ(got.back()["scene"], "MainMenu");
}

}  // namespace
