#include "game/data/GameConfig.h"

#include <nlohmann/json.hpp>

#include "engine/assets/AssetFolder.h"
#include "engine/core/Log.h"

namespace game {

namespace {

void readText(const nlohmann::json& j, const char* key, std::string& into, std::string_view source,
              engine::Log& log) {
    auto it = j.find(key);
    if (it == j.end()) return;
    if (!it->is_string()) {
        log.line(std::string(source) + ": \"" + key + "\" is not a text; using an empty value");
        return;
    }
    into = it->get<std::string>();
}

}  // namespace

GameConfig GameConfig::parse(std::string_view text, std::string_view source, engine::Log& log) {
    GameConfig config;
    nlohmann::json j = nlohmann::json::parse(text, nullptr, false);
    if (j.is_discarded() || !j.is_object()) {
        log.line(std::string(source) + " is not a JSON object; using empty configuration values");
        return config;
    }
    readText(j, "androidStoreLink", config.androidStoreLink, source, log);
    readText(j, "iosStoreLink", config.iosStoreLink, source, log);
    readText(j, "rewardedAdUnitId", config.rewardedAdUnitId, source, log);
    readText(j, "bannerAdUnitId", config.bannerAdUnitId, source, log);
    readText(j, "interstitialAdUnitId", config.interstitialAdUnitId, source, log);
    return config;
}

GameConfig GameConfig::load(const engine::AssetFolder& assets, engine::Log& log) {
    auto text = assets.readText(kFileName);
    if (!text) {
        log.line(std::string(kFileName) + " is missing from the assets; using empty configuration values");
        return {};
    }
    return parse(*text, kFileName, log);
}

}  // namespace game
