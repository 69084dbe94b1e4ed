// The advertising package's memory file (ads-frequency.json), whatever its
// bytes: what it reads is a memory a player can have (play time within range,
// the last card not after it, counts within range), it writes back and reads
// again unchanged, and the cap's rules answer on it.

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <fstream>
#include <string>

#include "engine/ads/InterstitialCap.h"
#include "engine/core/Log.h"
#include "fuzz/FuzzGame.h"

using namespace engine::ads;

namespace {

void expectSound(const CapMemory& m, const char* what) {
    const bool sound = std::isfinite(m.playSeconds) && m.playSeconds >= 0 && m.playSeconds <= kMostPlaySeconds &&
                       (!m.lastCardAt || (*m.lastCardAt >= 0 && *m.lastCardAt <= m.playSeconds)) &&
                       m.opportunitiesSinceCard >= 0 && m.opportunitiesSinceCard <= kMostCountedCards && m.cards >= 0 &&
                       m.cards <= kMostCountedCards;
    if (!sound) fuzz::fail(std::string("an impossible memory ") + what + ": " + m.text());
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const std::filesystem::path file = fuzz::scratchDir() / "ads-frequency.json";
    {
        std::ofstream out(file, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    }
    engine::Log log;
    log.setEcho(false);
    const CapMemoryFile memoryFile(file);
    const CapMemory m = memoryFile.load(log);
    expectSound(m, "was read");
    if (log.all().size() > 1) fuzz::fail("more than one line for one file");
    InterstitialCap cap;
    cap.enabled = true;
    (void)m.capReason(cap);
    if (!memoryFile.save(m, &log)) fuzz::fail("the memory cannot be written back");
    const CapMemory again = memoryFile.load(log);
    expectSound(again, "was read back");
    if (again.text() != m.text()) fuzz::fail("the memory changed on its way to the file: " + m.text() + " / " + again.text());
    return 0;
}
