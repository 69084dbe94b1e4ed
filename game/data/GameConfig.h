#pragma once
// The game's configuration values, read once at start from "config.json" in
// the asset folder: the links to the game's pages in the two app stores (and,
// with advertising, its unit identifiers). A missing or unreadable file, or a
// value of the wrong kind, is one log line and the built-in empty value.

#include <string>
#include <string_view>

#include "engine/ads/InterstitialCap.h"

namespace engine {
class AssetFolder;
class Log;
}  // namespace engine

namespace game {

struct GameConfig {
    static constexpr const char* kFileName = "config.json";

    std::string androidStoreLink;
    std::string iosStoreLink;
    // The advertising network's placements; the rewarded one serves both screens.
    std::string rewardedAdUnitId;
    std::string bannerAdUnitId;
    std::string interstitialAdUnitId;
    // How often the interstitial may come ("interstitialCap": levelsPerCard,
    // secondsBetween, newPlayerSeconds, beatSeconds). Without the key the
    // cap is off and a card comes up at once.
    engine::ads::InterstitialCap interstitialCap;

    static GameConfig load(const engine::AssetFolder& assets, engine::Log& log);
    // `source` names the text in log lines.
    static GameConfig parse(std::string_view text, std::string_view source, engine::Log& log);
};

}  // namespace game
