// The game's configuration (config.json), whatever its bytes: every value
// read is within the range the game allows, and the interstitial cap made of
// it answers on any memory.

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "engine/ads/InterstitialCap.h"
#include "engine/core/Log.h"
#include "fuzz/FuzzGame.h"
#include "game/data/GameConfig.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    engine::Log log;
    log.setEcho(false);
    const game::GameConfig config = game::GameConfig::parse(text, "config.json", log);
    const engine::ads::InterstitialCap& cap = config.interstitialCap;
    const bool sound = cap.levelsPerCard >= 1 && cap.levelsPerCard <= 1000 && cap.secondsBetween >= 0 &&
                       cap.secondsBetween <= 86400 && cap.newPlayerSeconds >= 0 && cap.newPlayerSeconds <= 86400 &&
                       cap.beatSeconds >= 0 && cap.beatSeconds <= 10;
    if (!sound) fuzz::fail("a cap value out of range was taken");
    engine::ads::CapMemory memory;
    for (double played : {0.0, 299.0, 301.0, 1e6}) {
        memory.playSeconds = played;
        memory.lastCardAt = played / 2;
        memory.opportunitiesSinceCard = static_cast<int>(played) % 7;
        (void)memory.capReason(cap);
    }
    return 0;
}
