#pragma once
// Where the level tests find their fixtures and the shipped levels.

#include <filesystem>
#include <string>

#include "tests/support/TestSupport.h"

namespace levels::testing {

inline std::filesystem::path fixture(const std::string& name) { return support_test::fixturesDir() / "levels" / name; }
inline std::filesystem::path shippedLevels() { return support_test::assetsDir() / "game_data"; }

using TempFolder = support_test::TempDir;

}  // namespace levels::testing
