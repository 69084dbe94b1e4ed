// A sequence of driver lines through the driver's own read loop, on a fresh
// second run of the game: every reply must be valid JSON, whatever the bytes.
// Each input gets a budget of frames and game time: long runs of frames make
// slow inputs, not new paths, so the frames beyond it are left out.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "fuzz/FuzzGame.h"

namespace {

// A frame costs about a tenth of a millisecond here; a scene load waits 0.2 s.
constexpr double kFramesPerInput = 60;
constexpr double kGameSecondsPerInput = 10;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string_view input(reinterpret_cast<const char*>(data), size);
    std::string kept;
    kept.reserve(size);
    double frames = 0;
    double seconds = 0;
    while (!input.empty()) {
        const size_t end = input.find('\n');
        const std::string_view line = input.substr(0, end);
        input.remove_prefix(end == std::string_view::npos ? input.size() : end + 1);
        const nlohmann::json parsed = nlohmann::json::parse(line, nullptr, false);
        if (parsed.is_object() && parsed.value("cmd", nlohmann::json()) == "frames") {
            const nlohmann::json n = parsed.value("n", nlohmann::json(1));
            const nlohmann::json dt = parsed.value("dt", nlohmann::json(1.0 / 60.0));
            if (n.is_number() && dt.is_number() && n.get<double>() > 0 && dt.get<double>() > 0) {
                frames += n.get<double>();
                seconds += n.get<double>() * dt.get<double>();
                if (frames > kFramesPerInput || seconds > kGameSecondsPerInput) continue;
            }
        }
        kept.append(line);
        kept.push_back('\n');
    }
    fuzz::FuzzGame& game = fuzz::FuzzGame::get();
    game.reset();
    game.run(kept);
    return 0;
}
