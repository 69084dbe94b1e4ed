// `plix-levels verify` on one file: every check of a level file, its name
// included. The first byte picks the board size of the file's name.

#include <unistd.h>

#include <cstddef>
#include <cstdlib>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>

#include "levels/model/LevelCheck.h"
#include "levels/LevelFiles.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    static const std::filesystem::path dir = [] {
        auto d = std::filesystem::temp_directory_path() / ("plix-fuzz-verify-" + std::to_string(getpid()));
        std::filesystem::create_directories(d);
        static const std::filesystem::path removeAtExit = d;
        std::atexit([] {
            std::error_code ec;
            std::filesystem::remove_all(removeAtExit, ec);
        });
        return d;
    }();
    const int boardSize = 5 + data[0] % 11;
    const std::filesystem::path file = dir / levels::levelFileName(boardSize, 1);
    {
        std::ofstream out(file, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(data + 1), static_cast<std::streamsize>(size - 1));
    }
    (void)levels::checkLevelFile(file);
    return 0;
}
