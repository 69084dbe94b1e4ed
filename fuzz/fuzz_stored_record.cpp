// One stored record, whatever its text, through the manager's start, the
// level selection and resuming a level. The first byte picks the key.

#include <cstddef>
#include <cstdint>
#include <string>

#include "fuzz/FuzzGame.h"

namespace {

const char* const kKeys[] = {"UserStatistics", "UserSettings", "LevelTypes", "5x5_levels",
                             "5x5_1.json",     "6x6_levels",   "GameDataCreated"};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    const char* key = kKeys[data[0] % (sizeof kKeys / sizeof kKeys[0])];
    const std::string text(reinterpret_cast<const char*>(data + 1), size - 1);
    fuzz::clearData();
    {
        fuzz::FuzzGame first;  // a first run seeds the store
        first.session().store().setString(key, text);
    }
    fuzz::FuzzGame game;  // the manager starts over the record
    game.send(R"({"cmd":"state"})");
    game.send(R"({"cmd":"click","name":"PlayButton"})");
    game.send(R"({"cmd":"frames","n":40,"dt":0.02})");
    game.send(R"({"cmd":"click","name":"LevelTypeRow"})");
    game.send(R"({"cmd":"frames","n":10,"dt":0.02})");
    for (const char* level : {"5x5_1.json", "6x6_1.json"}) {
        game.send(std::string(R"({"cmd":"open_level","file":")") + level + "\"}");
        game.send(R"({"cmd":"frames","n":3,"dt":0.02})");
        game.send(R"({"cmd":"click","name":"useHintButton"})");
        game.send(R"({"cmd":"frames","n":3,"dt":0.02})");
        game.send(R"({"cmd":"state"})");
    }
    return 0;
}
