#include "platform/sdl/audio/SoundSynth.h"

#include <algorithm>
#include <cmath>

namespace platform::sdl {

namespace {

constexpr double kTau = 6.283185307179586;

struct Note {
    double start;     // seconds
    double freq;      // Hz at the start
    double freqEnd;   // Hz at the end (a glide)
    double length;    // seconds
    double gain;
    double attack = 0.005;
    double brightness = 0.3;  // share of the second and third partials
};

// A note with an attack ramp and an exponential decay; partials make it a
// soft mallet rather than a bare sine.
void addNote(std::vector<float>& out, const Note& n) {
    size_t first = static_cast<size_t>(n.start * kSynthRate);
    size_t count = static_cast<size_t>(n.length * kSynthRate);
    if (out.size() < first + count) out.resize(first + count, 0.0f);
    double phase = 0;
    for (size_t i = 0; i < count; ++i) {
        double t = static_cast<double>(i) / kSynthRate;
        double u = t / n.length;
        double f = n.freq + (n.freqEnd - n.freq) * u;
        phase += kTau * f / kSynthRate;
        double env = std::min(1.0, t / n.attack) * std::exp(-5.0 * u) * (1.0 - u);  // reaches 0 at the end
        double v = std::sin(phase) + n.brightness * (0.5 * std::sin(2 * phase) + 0.25 * std::sin(3 * phase));
        out[first + i] += static_cast<float>(n.gain * env * v);
    }
}

// Soft noise for the sweep of the reset, filtered so that it is not harsh.
void addSweep(std::vector<float>& out, double start, double length, double gain) {
    size_t first = static_cast<size_t>(start * kSynthRate);
    size_t count = static_cast<size_t>(length * kSynthRate);
    if (out.size() < first + count) out.resize(first + count, 0.0f);
    uint32_t state = 0x12345678u;
    double low = 0;
    for (size_t i = 0; i < count; ++i) {
        state = state * 1664525u + 1013904223u;
        double white = (static_cast<double>(state >> 8) / 8388608.0) - 1.0;
        double u = static_cast<double>(i) / static_cast<double>(count);
        double cutoff = 0.02 + 0.25 * u;  // opens up as it goes
        low += cutoff * (white - low);
        double env = std::sin(3.141592653589793 * u);
        out[first + i] += static_cast<float>(gain * env * env * low);
    }
}

void finish(std::vector<float>& s) {
    float peak = 0;
    for (float v : s) peak = std::max(peak, std::fabs(v));
    if (peak > 0.8f) {
        for (float& v : s) v *= 0.8f / peak;
    }
    // The last milliseconds fade to silence so that no clip ends in a click.
    size_t fade = std::min<size_t>(s.size(), kSynthRate / 200);
    for (size_t i = 0; i < fade; ++i) s[s.size() - 1 - i] *= static_cast<float>(i) / static_cast<float>(fade);
}

SynthClip made(const char* name, std::initializer_list<Note> notes) {
    SynthClip c{name, {}};
    for (const Note& n : notes) addNote(c.samples, n);
    return c;
}

}  // namespace

const std::vector<std::string>& gameSoundNames() {
    static const std::vector<std::string> names{"pieceSound",    "pieceFalseLocate", "stepBackSound", "hintSound",
                                                "levelEndSound", "buttonSound",      "piecesResetSound"};
    return names;
}

std::optional<SynthClip> synthesizeGameSound(const std::string& name) {
    SynthClip c;
    if (name == "pieceSound") {
        // A piece settles on the board: a short wooden tock.
        c = made("pieceSound", {{0, 523.25, 500, 0.11, 0.55, 0.002, 0.5}, {0, 1046.5, 1000, 0.05, 0.15, 0.002, 0.1}});
    } else if (name == "pieceFalseLocate") {
        // A drop that does not fit: a low, soft falling tone.
        c = made("pieceFalseLocate", {{0, 311.13, 220, 0.22, 0.5, 0.006, 0.2}});
    } else if (name == "stepBackSound") {
        // Undo: two notes stepping down.
        c = made("stepBackSound", {{0, 659.25, 659.25, 0.09, 0.4, 0.003, 0.3}, {0.07, 523.25, 523.25, 0.12, 0.4, 0.003, 0.3}});
    } else if (name == "hintSound") {
        // A hint: a rising sparkle.
        c = made("hintSound", {{0, 1046.5, 1046.5, 0.25, 0.3, 0.003, 0.2},
                               {0.07, 1318.5, 1318.5, 0.25, 0.3, 0.003, 0.2},
                               {0.14, 1568.0, 1568.0, 0.35, 0.3, 0.003, 0.2}});
    } else if (name == "levelEndSound") {
        // The level is solved: a bright arpeggio that rings out.
        c = made("levelEndSound", {{0, 523.25, 523.25, 0.6, 0.3, 0.004, 0.35},
                                   {0.10, 659.25, 659.25, 0.6, 0.3, 0.004, 0.35},
                                   {0.20, 783.99, 783.99, 0.6, 0.3, 0.004, 0.35},
                                   {0.30, 1046.5, 1046.5, 0.8, 0.35, 0.004, 0.35}});
    } else if (name == "buttonSound") {
        // A button: a small pop.
        c = made("buttonSound", {{0, 880, 780, 0.07, 0.4, 0.002, 0.2}});
    } else if (name == "piecesResetSound") {
        // All pieces go home: a short whoosh under a falling pair of notes.
        c.name = "piecesResetSound";
        addSweep(c.samples, 0, 0.28, 0.9);
        addNote(c.samples, {0.02, 783.99, 700, 0.14, 0.22, 0.004, 0.2});
        addNote(c.samples, {0.12, 587.33, 520, 0.18, 0.22, 0.004, 0.2});
    } else {
        return std::nullopt;
    }
    finish(c.samples);
    return c;
}

std::vector<SynthClip> synthesizeGameSounds() {
    std::vector<SynthClip> clips;
    for (const std::string& name : gameSoundNames()) clips.push_back(*synthesizeGameSound(name));
    return clips;
}

std::vector<uint8_t> toWav(const SynthClip& clip) {
    std::vector<uint8_t> out;
    auto u32 = [&](uint32_t v) {
        for (int i = 0; i < 4; ++i) out.push_back(static_cast<uint8_t>(v >> (8 * i)));
    };
    auto u16 = [&](uint16_t v) {
        out.push_back(static_cast<uint8_t>(v));
        out.push_back(static_cast<uint8_t>(v >> 8));
    };
    const uint32_t dataBytes = static_cast<uint32_t>(clip.samples.size() * 2);
    out.insert(out.end(), {'R', 'I', 'F', 'F'});
    u32(36 + dataBytes);
    out.insert(out.end(), {'W', 'A', 'V', 'E', 'f', 'm', 't', ' '});
    u32(16);
    u16(1);  // PCM
    u16(1);  // mono
    u32(kSynthRate);
    u32(kSynthRate * 2);
    u16(2);
    u16(16);
    out.insert(out.end(), {'d', 'a', 't', 'a'});
    u32(dataBytes);
    for (float v : clip.samples) {
        auto s = static_cast<int16_t>(std::lround(std::clamp(v, -1.0f, 1.0f) * 32767.0f));
        u16(static_cast<uint16_t>(s));
    }
    return out;
}

}  // namespace platform::sdl
