#pragma once
// Where the level tests find their fixtures and the shipped levels.

#include <filesystem>
#include <string>

#include "levels/FiguresFile.h"
#include "tests/support/TestSupport.h"

namespace levels::testing {

inline std::filesystem::path fixture(const std::string& name) { return support_test::fixturesDir() / "levels" / name; }
inline std::filesystem::path shippedLevels() { return support_test::assetsDir() / "game_data"; }
// Both player models' figures of the shipped levels (levels/FiguresFile.h), in the source tree.
inline std::filesystem::path campaignFigures() {
    return std::filesystem::path(PLIX_DEFAULT_FIXTURES).parent_path().parent_path() / kCampaignFiguresFile;
}

using TempFolder = support_test::TempDir;

}  // namespace levels::testing
