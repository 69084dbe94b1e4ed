#pragma once
// Where the level tests find their fixtures and the shipped levels.

#include <filesystem>
#include <string>

#include "tests/support/TestSupport.h"

namespace levels::testing {

inline std::filesystem::path fixture(const std::string& name) { return plix_test::fixturesDir() / "levels" / name; }
inline std::filesystem::path shippedLevels() { return plix_test::assetsDir() / "game_data"; }

using TempFolder = plix_test::TempDir;

}  // namespace levels::testing
