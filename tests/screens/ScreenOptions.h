#pragma once
// How the screens' tests start the game: over the small fixture folder, in
// a language on a platform, with short frames, the paged level grid's scene
// added to the game's own.

#include <string>

#include "game/scenes/PagedLevelGridScene.h"
#include "tests/support/GameHarness.h"

namespace screens_test {

inline support_test::HarnessOptions screens(const std::string& language = "English", const std::string& platform = "Linux") {
    support_test::HarnessOptions o;
    o.fixtureAssets = support_test::FixtureAssets{};
    o.language = language;
    o.platform = platform;
    o.frame = 0.01f;
    o.scenes = game::scenes::registerPagedLevelGridScene;
    return o;
}

}  // namespace screens_test
