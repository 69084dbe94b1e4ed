// Sound in the browser: the same clips and rules as on the desktop
// (platform/sdl/audio/SdlAudio.h), played through Web Audio. The browser
// mixes; each clip is made once into an audio buffer, each one-shot is a
// buffer source through its own gain into the master gain. "Stopping the
// device" suspends the audio context, so a silent page costs no audio thread.
#include <emscripten.h>

#include <algorithm>
#include <cmath>

#include "platform/sdl/audio/SdlAudio.h"
#include "platform/sdl/audio/SoundSynth.h"
#include "platform/web/WebAudio.h"

namespace platform::sdl {

namespace {

constexpr int kChannels = 16;

// Module.plixAudio: the context, its master gain, the made buffers and the
// count of one-shots still sounding. A context made before the player's first
// touch starts suspended; resume() starts it once the page may play.
EM_JS(int, plix_audio_start, (float volume), {
    let a = Module["plixAudio"];
    if (!a) {
        const Context = window.AudioContext || window.webkitAudioContext;
        if (!Context) return 0;
        try {
            const ctx = new Context();
            const master = ctx.createGain();
            master.connect(ctx.destination);
            a = Module["plixAudio"] = {ctx: ctx, master: master, buffers: [], sounding: 0, on: false, hidden: false};
        } catch (e) {
            return 0;
        }
    }
    a.master.gain.value = volume;
    a.on = true;
    if (a.ctx.state !== "running" && !a.hidden) a.ctx.resume().catch(() => {});
    return 1;
});
EM_JS(int, plix_audio_make, (const float* samples, int count, int rate), {
    const a = Module["plixAudio"];
    const buffer = a.ctx.createBuffer(1, count, rate);
    buffer.getChannelData(0).set(HEAPF32.subarray(samples >> 2, (samples >> 2) + count));
    a.buffers.push(buffer);
    return a.buffers.length - 1;
});
EM_JS(int, plix_audio_play, (int clip, float volume, int channels), {
    const a = Module["plixAudio"];
    if (a.sounding >= channels) return 0;
    const source = a.ctx.createBufferSource();
    source.buffer = a.buffers[clip];
    const gain = a.ctx.createGain();
    gain.gain.value = volume;
    source.connect(gain);
    gain.connect(a.master);
    a.sounding++;
    source.onended = () => { a.sounding--; gain.disconnect(); };
    source.start();
    return 1;
});
EM_JS(void, plix_audio_volume, (float volume), {
    if (Module["plixAudio"]) Module["plixAudio"].master.gain.value = volume;
});
EM_JS(int, plix_audio_sounding, (), { return Module["plixAudio"] ? Module["plixAudio"].sounding : 0; });
EM_JS(void, plix_audio_stop, (), {
    const a = Module["plixAudio"];
    if (!a) return;
    a.on = false;
    a.ctx.suspend().catch(() => {});
});
EM_JS(void, plix_audio_hide, (int hidden), {
    const a = Module["plixAudio"];
    if (!a) return;
    a.hidden = !!hidden;
    if (hidden) a.ctx.suspend().catch(() => {});
    else if (a.on) a.ctx.resume().catch(() => {});
});
EM_JS(void, plix_audio_close, (), {
    if (Module["plixAudio"]) Module["plixAudio"].ctx.close().catch(() => {});
    Module["plixAudio"] = null;
});

bool isGameSound(const std::string& name) {
    const auto& names = gameSoundNames();
    return std::find(names.begin(), names.end(), name) != names.end();
}

}  // namespace

struct SdlAudio::Clip {
    int buffer = -1;
};

SdlAudio::SdlAudio(engine::Log& log, Clock clock) : log_(log), clock_(std::move(clock)) {
    if (!clock_) clock_ = [] { return std::chrono::steady_clock::now(); };
}

SdlAudio::~SdlAudio() {
    if (subsystem_) plix_audio_close();
}

bool SdlAudio::start() {
    if (running_) return true;
    if (failed_) return false;
    if (!plix_audio_start(globalVolume())) {
        log_.line("No audio device (this browser has no Web Audio); the game runs silently");
        failed_ = true;
        return false;
    }
    subsystem_ = true;
    running_ = true;
    return true;
}

SdlAudio::Clip* SdlAudio::clip(const std::string& name) {
    if (auto it = clips_.find(name); it != clips_.end()) return it->second.get();
    std::optional<SynthClip> synth = synthesizeGameSound(name);
    if (!synth || synth->samples.empty()) return nullptr;
    auto& made = clips_[name];
    made = std::make_unique<Clip>();
    made->buffer = plix_audio_make(synth->samples.data(), static_cast<int>(synth->samples.size()), kSynthRate);
    return made.get();
}

void SdlAudio::playOneShot(const engine::AudioClip& clip, float volume) {
    if (!isGameSound(clip.name)) {
        if (unknownReported_.insert(clip.name).second) log_.line("No sound named " + clip.name);
        return;
    }
    // With the sound switched off nothing is played, so the context stays suspended.
    if (globalVolume() <= 0 || unknownReported_.contains(clip.name) || !start()) return;
    lastSound_ = clock_();
    Clip* c = this->clip(clip.name);
    if (!c) return;
    plix_audio_play(c->buffer, std::clamp(volume, 0.0f, 1.0f), kChannels);  // every channel busy: skipped
}

void SdlAudio::setGlobalVolume(float volume) {
    AudioOutput::setGlobalVolume(volume);
    if (running_) plix_audio_volume(globalVolume());
}

std::optional<std::chrono::milliseconds> SdlAudio::untilStopCheck() const {
    if (!running_) return std::nullopt;
    auto due = lastSound_ + std::chrono::duration_cast<std::chrono::steady_clock::duration>(
                                std::chrono::duration<double>(kStopAfterSeconds));
    auto left = std::chrono::ceil<std::chrono::milliseconds>(due - clock_());
    return std::max(left, std::chrono::milliseconds(50));
}

void SdlAudio::stopWhenSilent() {
    if (!running_) return;
    if (clock_() - lastSound_ < std::chrono::duration<double>(kStopAfterSeconds)) return;
    if (plix_audio_sounding() > 0) return;
    plix_audio_stop();
    running_ = false;
}

}  // namespace platform::sdl

namespace platform::web {

void hideSound(bool hidden) { platform::sdl::plix_audio_hide(hidden ? 1 : 0); }

}  // namespace platform::web
