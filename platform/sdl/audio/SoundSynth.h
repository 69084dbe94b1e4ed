#pragma once
// The game's sound effects, made by the game itself at start: short tones
// with soft attacks and decays, so nothing is shipped or downloaded.

#include <cstdint>
#include <string>
#include <vector>

namespace plix_sdl {

inline constexpr int kSynthRate = 44100;

struct SynthClip {
    std::string name;
    std::vector<float> samples;  // mono, -1..1, at kSynthRate
};

// "pieceSound", "pieceFalseLocate", "piecesResetSound", "stepBackSound",
// "hintSound", "levelEndSound" and "buttonSound".
std::vector<SynthClip> synthesizeGameSounds();

// The clip as a 16-bit mono WAV file in memory.
std::vector<uint8_t> toWav(const SynthClip& clip);

}  // namespace plix_sdl
