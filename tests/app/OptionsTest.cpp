// The command line.

#include <gtest/gtest.h>

#include <vector>

#include "app/core/Options.h"

using app::parseOptions;

namespace {
app::ParsedOptions parse(std::vector<const char*> args) {
    args.insert(args.begin(), "plix");
    return parseOptions(static_cast<int>(args.size()), args.data());
}
}  // namespace

TEST(Options, ReadsEveryOption) {
    auto p = parse({"--headless", "--data-dir", "/tmp/d", "--assets", "/tmp/a", "--lang", "Turkish", "--size",
                    "720x1280", "--seed", "42", "--platform", "Android", "--ads", "fill=0"});
    ASSERT_TRUE(p.options) << p.error;
    const auto& o = *p.options;
    EXPECT_TRUE(o.headless);
    EXPECT_EQ(o.dataDir->string(), "/tmp/d");
    EXPECT_EQ(o.assets->string(), "/tmp/a");
    EXPECT_EQ(*o.lang, "Turkish");
    EXPECT_EQ(o.width, 720);
    EXPECT_EQ(o.height, 1280);
    EXPECT_EQ(*o.seed, 42u);
    EXPECT_EQ(*o.platform, "Android");
    EXPECT_EQ(*o.ads, "fill=0");
}

TEST(Options, DefaultsAreAPortraitPhoneWithAWindow) {
    auto p = parse({});
    ASSERT_TRUE(p.options);
    EXPECT_FALSE(p.options->headless);
    EXPECT_EQ(p.options->width, 1080);
    EXPECT_EQ(p.options->height, 1920);
}

TEST(Options, BadCommandLinesAreRefusedWithAReason) {
    const std::vector<std::vector<const char*>> cases = {
        {"--size", "big"}, {"--size", "10x10"}, {"--seed", "x"}, {"--data-dir"}, {"--frames", "-1"}, {"--what"},
        {"--frames", "2147483648"}, {"--frames", "99999999999999999999"}, {"--seed", "-1"},
        {"--seed", "18446744073709551616"}, {"--size", "99999999999x100"}, {"--frames", "1e3"},
    };
    for (const auto& c : cases) {
        auto p = parse(c);
        EXPECT_FALSE(p.options) << c[0] << " " << (c.size() > 1 ? c[1] : "");
        EXPECT_FALSE(p.error.empty());
    }
}

TEST(Options, TheLargestNumbersStillFit) {
    auto p = parse({"--frames", "2147483647", "--seed", "18446744073709551615"});
    ASSERT_TRUE(p.options) << p.error;
    EXPECT_EQ(*p.options->frames, 2147483647);
    EXPECT_EQ(*p.options->seed, 18446744073709551615ull);
}
