/*
 * Plays named clips through the mixer's function table and brings up what that needs in a fixed
 * order: table, SDL audio subsystem, device. playOneShot() runs start() before clip(), because
 * loading a clip needs the table and converts the samples to the open device's format.
 * stopWhenSilent() closes only the device, so the table, the subsystem and the clips in clips_
 * serve the next start(). A failure in start() is final: failed_ turns every later attempt away
 * without another log line.
 */
#include "platform/sdl/audio/SdlAudio.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "platform/sdl/audio/MixerLibrary.h"
#include "platform/sdl/audio/SoundSynth.h"

namespace platform::sdl {

namespace {

constexpr int kChannels = 16;

bool isGameSound(const std::string& name) {
    const auto& names = gameSoundNames();
    return std::find(names.begin(), names.end(), name) != names.end();
}

}  // namespace

// Does not free its chunk by itself: the destructor of SdlAudio releases it through mix_, so an
// entry erased from clips_ would leak.
struct SdlAudio::Clip {
    Mix_Chunk* chunk = nullptr;
};

SdlAudio::SdlAudio(engine::Log& log, Clock clock) : log_(log), clock_(std::move(clock)) {
    if (!clock_) clock_ = [] { return std::chrono::steady_clock::now(); };
}

SdlAudio::~SdlAudio() {
    if (running_) {
        mix_->haltChannel(-1);
        mix_->closeAudio();
    }
    // clips_ has entries only after a start() that succeeded, so mix_ is set whenever this loop
    // has work.
    for (auto& [name, c] : clips_) mix_->freeChunk(c->chunk);
    if (subsystem_) SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

bool SdlAudio::start() {
    if (running_) return true;
    if (failed_) return false;
    if (!mix_) {
        std::string error;
        mix_ = mixerLibrary(error);
        if (!mix_) {
            log_.line("No audio device (" + error + "); the game runs silently");
            failed_ = true;
            return false;
        }
    }
    if (!subsystem_) {
        if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
            log_.line(std::string("No audio device (") + SDL_GetError() + "); the game runs silently");
            failed_ = true;
            return false;
        }
        subsystem_ = true;
    }
    // The rate equals kSynthRate. 512 frames per buffer are about 11.6 ms of sound (512 / 44100).
    if (mix_->openAudio(44100, AUDIO_S16SYS, 2, 512) != 0) {
        log_.line(std::string("No audio device (") + Mix_GetError() + "); the game runs silently");
        failed_ = true;
        return false;
    }
    running_ = true;
    mix_->allocateChannels(kChannels);
    // setGlobalVolume() reaches the mixer only while the device runs, so a change made meanwhile
    // takes effect here. A volume of 0.5 becomes 64 of 128.
    mix_->masterVolume(static_cast<int>(std::lround(globalVolume() * MIX_MAX_VOLUME)));
    return true;
}

SdlAudio::Clip* SdlAudio::clip(const std::string& name) {
    if (auto it = clips_.find(name); it != clips_.end()) return it->second.get();
    std::optional<SynthClip> synth = synthesizeGameSound(name);
    if (!synth) return nullptr;
    std::vector<uint8_t> wav = toWav(*synth);
    // Converted to the device's format, which stays the same on every start.
    Mix_Chunk* c = mix_->loadWav(SDL_RWFromConstMem(wav.data(), static_cast<int>(wav.size())), 1);
    if (!c) {
        log_.line("Sound " + name + " could not be made: " + Mix_GetError());
        // Marks the name so that playOneShot() turns it away from now on, without another attempt
        // or log line.
        unknownReported_.insert(name);
        return nullptr;
    }
    auto& made = clips_[name];
    made = std::make_unique<Clip>();
    made->chunk = c;
    return made.get();
}

void SdlAudio::playOneShot(const engine::AudioClip& clip, float volume) {
    if (!isGameSound(clip.name)) {
        if (unknownReported_.insert(clip.name).second) log_.line("No sound named " + clip.name);
        return;
    }
    // With the sound switched off nothing is played, so the device stays stopped.
    if (globalVolume() <= 0 || unknownReported_.contains(clip.name) || !start()) return;
    // Counts from here even if the clip cannot be made or finds no free channel, so a device just
    // started is not judged by an old time.
    lastSound_ = clock_();
    Clip* c = this->clip(clip.name);
    if (!c) return;
    int channel = mix_->playChannel(-1, c->chunk, 0, -1);
    if (channel < 0) return;  // every channel busy: this one is skipped
    float v = volume < 0 ? 0 : (volume > 1 ? 1 : volume);
    // A channel keeps its volume for the next clip on it, so it is set for every shot.
    mix_->volume(channel, static_cast<int>(std::lround(v * MIX_MAX_VOLUME)));
}

void SdlAudio::setGlobalVolume(float volume) {
    AudioOutput::setGlobalVolume(volume);
    if (running_) mix_->masterVolume(static_cast<int>(std::lround(globalVolume() * MIX_MAX_VOLUME)));
}

// Rounded up so that the wake-up does not come before the device is due: 0.4 s after the last
// sound the answer is 1100 ms, and once the time is past it is 50 ms.
std::optional<std::chrono::milliseconds> SdlAudio::untilStopCheck() const {
    if (!running_) return std::nullopt;
    auto due = lastSound_ + std::chrono::duration_cast<std::chrono::steady_clock::duration>(
                                std::chrono::duration<double>(kStopAfterSeconds));
    auto left = std::chrono::ceil<std::chrono::milliseconds>(due - clock_());
    // A clip still ringing at that moment is looked at again a little later.
    return std::max(left, std::chrono::milliseconds(50));
}

void SdlAudio::stopWhenSilent() {
    if (!running_) return;
    if (clock_() - lastSound_ < std::chrono::duration<double>(kStopAfterSeconds)) return;
    // Closing the device now would cut off the clips still playing.
    if (mix_->playing(-1) > 0) return;
    mix_->closeAudio();
    running_ = false;
}

}  // namespace platform::sdl
