#pragma once
// How the end-to-end tests start the game: as the program runs it headless,
// with the automation driver over it and a fixed random seed.

#include <filesystem>

#include "tests/support/GameHarness.h"

namespace e2e_test {

inline support_test::HarnessOptions driven(std::filesystem::path assets = support_test::assetsDir(), int width = 1080,
                                        int height = 1920) {
    support_test::HarnessOptions o;
    o.assets = std::move(assets);
    o.width = width;
    o.height = height;
    o.seed = 3;
    o.driver = true;
    return o;
}

}  // namespace e2e_test
