// The log's history stays bounded over a long run, and lines not yet taken
// stay in order.

#include <gtest/gtest.h>

#include <string>

#include "engine/core/Log.h"

TEST(Log, KeepsItsLatestLinesOnlyAndTakeNewStaysInStep) {
    engine::Log log;
    log.setEcho(false);
    const size_t total = 5 * engine::Log::kKeptLines + 7;
    for (size_t i = 0; i < 100; ++i) log.line("early " + std::to_string(i));
    ASSERT_EQ(log.takeNew().size(), 100u);
    for (size_t i = 100; i < total; ++i) log.line("line " + std::to_string(i));
    const auto all = log.all();
    EXPECT_GE(all.size(), engine::Log::kKeptLines);
    EXPECT_LE(all.size(), 2 * engine::Log::kKeptLines);
    EXPECT_EQ(all.back(), "line " + std::to_string(total - 1));
    const auto fresh = log.takeNew();
    EXPECT_EQ(fresh, all) << "every kept line was new";
    log.line("next");
    EXPECT_EQ(log.takeNew(), std::vector<std::string>{"next"});
}
