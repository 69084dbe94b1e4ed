/*
 * Reads the configuration from JSON text, starting from a default GameConfig and overwriting only
 * the values that pass their checks. load() fetches the asset and hands it to parse(), which takes
 * the links and unit identifiers through readText() and the interstitial's limits through
 * readCap(). A refused value is logged under the source's name and leaves its default in place, so
 * it does not cost the others.
 */
#include "game/data/GameConfig.h"

#include <type_traits>

#include <nlohmann/json.hpp>

#include "engine/assets/AssetFolder.h"
#include "engine/core/Log.h"

namespace game {

namespace {

void readText(const nlohmann::json& j, const char* key, std::string& into, std::string_view source,
              engine::Log& log) {
    auto it = j.find(key);
    // A missing key is silent; only a value of the wrong kind is logged.
    if (it == j.end()) return;
    if (!it->is_string()) {
        log.line(std::string(source) + ": \"" + key + "\" is not a text; using an empty value");
        return;
    }
    into = it->get<std::string>();
}

// A number within [low, high]; anything else keeps the built-in value.
template <typename T>
void readNumber(const nlohmann::json& j, const char* key, T& into, double low, double high, std::string_view source,
                engine::Log& log) {
    auto it = j.find(key);
    if (it == j.end()) return;
    // An integral T refuses 5.0 as well as 5.5, since the parser stores both as floating point; a
    // floating T takes whole numbers too.
    const bool whole = std::is_integral_v<T> ? it->is_number_integer() : it->is_number();
    // The range, ends included, is tested on the double before the conversion to T, so a huge
    // number cannot wrap into range.
    if (!whole || it->get<double>() < low || it->get<double>() > high) {
        log.line(std::string(source) + ": \"interstitialCap\"." + key + " is not a number from " +
                 std::to_string(static_cast<long long>(low)) + " to " + std::to_string(static_cast<long long>(high)) +
                 "; using " + std::to_string(into));
        return;
    }
    into = it->get<T>();
}

void readCap(const nlohmann::json& j, engine::ads::InterstitialCap& cap, std::string_view source, engine::Log& log) {
    auto it = j.find("interstitialCap");
    if (it == j.end()) return;
    if (!it->is_object()) {
        log.line(std::string(source) + ": \"interstitialCap\" is not an object; the interstitial is not capped");
        return;
    }
    // The object's presence alone turns the cap on: an empty one caps with the built-in numbers,
    // and a bad number inside falls back to its own default without turning the cap off.
    cap.enabled = true;
    readNumber(*it, "levelsPerCard", cap.levelsPerCard, 1, 1000, source, log);
    readNumber(*it, "secondsBetween", cap.secondsBetween, 0, 86400, source, log);
    readNumber(*it, "newPlayerSeconds", cap.newPlayerSeconds, 0, 86400, source, log);
    readNumber(*it, "beatSeconds", cap.beatSeconds, 0, 10, source, log);
}

}  // namespace

GameConfig GameConfig::parse(std::string_view text, std::string_view source, engine::Log& log) {
    GameConfig config;
    // With exceptions switched off, malformed text comes back as a discarded value and takes the
    // same path as a root that is not an object.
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
    readCap(j, config.interstitialCap, source, log);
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
