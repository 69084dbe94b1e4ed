// One stored record, whatever its text, read where the game reads it: the
// manager's start, then the screens that show it (the main menu, the board
// sizes, the levels of a size, a puzzle resumed and a hint bought). The first
// byte picks the record.

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "fuzz/FuzzGame.h"

namespace {

// Scene loads wait 0.2 s; a frame of 0.25 s ends the wait.
constexpr const char* kWait = R"({"cmd":"frames","n":1,"dt":0.25})";
constexpr const char* kState = R"({"cmd":"state"})";
constexpr const char* kOpenFirst = R"({"cmd":"open_level","file":"5x5_1.json"})";
constexpr const char* kHint = R"({"cmd":"click","name":"useHintButton"})";

struct Record {
    const char* key;
    std::vector<const char*> commands;  // what reads it after the manager has started over it
};

const Record kRecords[] = {
    {"UserStatistics", {kState, kOpenFirst, kWait, kHint, kWait, kState}},
    {"UserSettings", {kState, R"({"cmd":"click","name":"SoundButton"})", kWait, kState}},
    {"LevelTypes", {R"({"cmd":"click","name":"PlayButton"})", kWait, kState, R"({"cmd":"open_level","file":"6x6_1.json"})"}},
    {"5x5_levels",
     {R"({"cmd":"click","name":"PlayButton"})", kWait, R"({"cmd":"click","name":"LevelTypeRow"})", kWait, kState,
      kOpenFirst, kState}},
    {"5x5_1.json", {kOpenFirst, kWait, kHint, kWait, kState}},
    {"6x6_levels", {R"({"cmd":"open_level","file":"6x6_1.json"})", kState}},
    {"GameDataCreated", {kState}},
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    const Record& record = kRecords[data[0] % (sizeof kRecords / sizeof kRecords[0])];
    const std::string text(reinterpret_cast<const char*>(data + 1), size - 1);
    fuzz::FuzzGame& game = fuzz::FuzzGame::get();
    game.reset([&](engine::PreferenceStore& store) { store.setString(record.key, text); });
    for (const char* command : record.commands) game.send(command);
    return 0;
}
