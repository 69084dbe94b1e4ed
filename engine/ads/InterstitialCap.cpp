#include "engine/ads/InterstitialCap.h"

#include <cmath>
#include <fstream>
#include <sstream>
#include <system_error>

#include <nlohmann/json.hpp>

#include "engine/core/Log.h"

namespace engine::ads {

namespace {

std::string seconds(double s) { return std::to_string(static_cast<long long>(std::floor(s))) + " s"; }

bool finiteNonNegative(const nlohmann::json& j) {
    return j.is_number() && std::isfinite(j.get<double>()) && j.get<double>() >= 0;
}

}  // namespace

std::optional<std::string> CapMemory::capReason(const InterstitialCap& cap) const {
    if (!cap.enabled) return std::nullopt;
    if (playSeconds < cap.newPlayerSeconds) {
        return "Frequency cap: no interstitial in a new player's first " + seconds(cap.newPlayerSeconds) +
               " of play (" + seconds(playSeconds) + " played)";
    }
    if (!lastCardAt) return std::nullopt;
    if (opportunitiesSinceCard < cap.levelsPerCard - 1) {
        return "Frequency cap: one interstitial per " + std::to_string(cap.levelsPerCard) + " solved levels (" +
               std::to_string(opportunitiesSinceCard) + " since the last one)";
    }
    const double since = playSeconds - *lastCardAt;
    if (since < cap.secondsBetween) {
        return "Frequency cap: " + seconds(cap.secondsBetween) + " of play between interstitials (" + seconds(since) +
               " since the last one)";
    }
    return std::nullopt;
}

std::string CapMemory::text() const {
    nlohmann::ordered_json j;
    j["playSeconds"] = playSeconds;
    j["lastCardAt"] = lastCardAt ? nlohmann::ordered_json(*lastCardAt) : nlohmann::ordered_json(nullptr);
    j["opportunitiesSinceCard"] = opportunitiesSinceCard;
    j["cards"] = cards;
    return j.dump();
}

std::optional<CapMemory> CapMemory::parse(const std::string& text) {
    auto j = nlohmann::json::parse(text, nullptr, false);
    if (j.is_discarded() || !j.is_object()) return std::nullopt;
    CapMemory m;
    auto play = j.find("playSeconds");
    if (play == j.end() || !finiteNonNegative(*play)) return std::nullopt;
    m.playSeconds = play->get<double>();
    auto last = j.find("lastCardAt");
    if (last != j.end() && !last->is_null()) {
        if (!finiteNonNegative(*last) || last->get<double>() > m.playSeconds) return std::nullopt;
        m.lastCardAt = last->get<double>();
    }
    for (auto [key, into] : {std::pair{"opportunitiesSinceCard", &m.opportunitiesSinceCard}, std::pair{"cards", &m.cards}}) {
        auto it = j.find(key);
        if (it == j.end()) continue;
        if (!it->is_number_integer() || it->get<long long>() < 0 || it->get<long long>() > 1000000000) return std::nullopt;
        *into = static_cast<int>(it->get<long long>());
    }
    return m;
}

CapMemory CapMemoryFile::load(Log& log) const {
    if (path_.empty()) return {};
    std::ifstream in(path_, std::ios::binary);
    if (!in) return {};
    std::stringstream text;
    text << in.rdbuf();
    if (auto m = CapMemory::parse(text.str())) return *m;
    log.line("Advertising: " + path_.string() + " does not read; counting play time from now");
    return {};
}

bool CapMemoryFile::save(const CapMemory& memory, Log* log) const {
    if (path_.empty()) return true;
    std::filesystem::path next = path_;
    next += ".new";
    {
        std::ofstream out(next, std::ios::binary | std::ios::trunc);
        out << memory.text();
        out.flush();
        if (!out) {
            if (log) log->line("Advertising: cannot write " + next.string());
            return false;
        }
    }
    std::error_code ec;
    std::filesystem::rename(next, path_, ec);
    if (ec) {
        if (log) log->line("Advertising: cannot replace " + path_.string() + ": " + ec.message());
        return false;
    }
    return true;
}

}  // namespace engine::ads
