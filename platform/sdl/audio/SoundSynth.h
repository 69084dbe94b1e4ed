#pragma once
// The game's sound effects, made by the game itself when first played: short
// tones with soft attacks and decays, so nothing is shipped or downloaded.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace platform::sdl {

inline constexpr int kSynthRate = 44100;

struct SynthClip {
    std::string name;
    std::vector<float> samples;  // mono, -1..1, at kSynthRate
};

// "pieceSound", "pieceFalseLocate", "stepBackSound", "hintSound",
// "levelEndSound", "buttonSound" and "piecesResetSound".
const std::vector<std::string>& gameSoundNames();
// One of them; nothing for another name.
std::optional<SynthClip> synthesizeGameSound(const std::string& name);
// All of them, in that order.
std::vector<SynthClip> synthesizeGameSounds();

// The clip as a 16-bit mono WAV file in memory.
std::vector<uint8_t> toWav(const SynthClip& clip);

}  // namespace platform::sdl
