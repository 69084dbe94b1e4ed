// Files from outside the program: only small regular files are read; and the
// UTF-8 check that every outside text passes before it is parsed or quoted.

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <future>
#include <string>

#include "base/BoundedFile.h"
#include "tests/store/StoreTestSupport.h"

namespace {

namespace fs = std::filesystem;

TEST(BoundedFile, OnlyASmallRegularFileOpens) {
    store_test::TempDir dir;
    store_test::writeBytes(dir / "small.json", "{\"column\":5}");
    store_test::writeBytes(dir / "limit.json", std::string(1000, 'a'));
    {
        // A sparse file: large on paper, nothing on disk.
        store_test::writeBytes(dir / "huge.json", "");
        ASSERT_EQ(::truncate((dir / "huge.json").c_str(), 300LL * 1024 * 1024), 0);
    }
    fs::create_symlink("/dev/zero", dir / "zero.json");
    fs::create_symlink(dir / "small.json", dir / "link.json");
    ASSERT_EQ(::mkfifo((dir / "pipe.json").c_str(), 0600), 0);
    fs::create_directory(dir / "folder.json");

    struct Case {
        const char* name;
        bool opens;
        const char* problem;
    };
    const Case cases[] = {
        {"small.json", true, ""},
        {"limit.json", true, ""},
        {"link.json", true, ""},  // a link to a regular file is that file
        {"huge.json", false, "larger than"},
        {"zero.json", false, "not a regular file"},
        {"pipe.json", false, "not a regular file"},
        {"folder.json", false, "not a regular file"},
        {"missing.json", false, "missing"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A named pipe must not block the reader: run it with a deadline.
        auto read = std::async(std::launch::async, [&] { return base::readBoundedFile(dir / c.name, 1000); });
        ASSERT_EQ(read.wait_for(std::chrono::seconds(10)), std::future_status::ready);
        base::BoundedRead result = read.get();
        EXPECT_EQ(result.text.has_value(), c.opens);
        if (!c.opens) {
            EXPECT_NE(result.problem.find(c.problem), std::string::npos) << result.problem;
        }
    }
    EXPECT_EQ(base::readBoundedFile(dir / "small.json", 1000).text, "{\"column\":5}");
    EXPECT_FALSE(base::readBoundedFile(dir / "limit.json", 999).text);
}

}  // namespace
