// A sequence of driver lines played in-process on a fresh game: every reply
// must be valid JSON, whatever the bytes. Frame counts are capped so that an
// input stays quick.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "fuzz/FuzzGame.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string_view input(reinterpret_cast<const char*>(data), size);
    fuzz::clearData();
    fuzz::FuzzGame game;
    int lines = 0;
    while (!input.empty() && lines < 64) {
        const size_t end = input.find('\n');
        std::string line(input.substr(0, end));
        input.remove_prefix(end == std::string_view::npos ? input.size() : end + 1);
        ++lines;
        // Long runs of frames make slow inputs, not new paths.
        const nlohmann::json parsed = nlohmann::json::parse(line, nullptr, false);
        if (parsed.is_object() && parsed.value("cmd", nlohmann::json()) == "frames" && parsed.contains("n") &&
            parsed["n"].is_number() && parsed["n"].get<double>() > 200) {
            continue;
        }
        game.send(line);
        if (game.session().engine().quitRequested()) break;
    }
    return 0;
}
