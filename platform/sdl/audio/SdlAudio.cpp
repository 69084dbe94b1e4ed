#include "platform/sdl/audio/SdlAudio.h"

#include <SDL.h>

#include <cmath>

#include "platform/sdl/audio/SoundSynth.h"

namespace plix_sdl {

SdlAudio::SdlAudio(engine::Log& log) : log_(log) {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        log_.line(std::string("No audio device (") + SDL_GetError() + "); the game runs silently");
        return;
    }
    if (Mix_OpenAudio(44100, AUDIO_S16SYS, 2, 512) != 0) {
        log_.line(std::string("No audio device (") + Mix_GetError() + "); the game runs silently");
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return;
    }
    open_ = true;
    Mix_AllocateChannels(16);
    for (const SynthClip& clip : synthesizeGameSounds()) {
        std::vector<uint8_t> wav = toWav(clip);
        Mix_Chunk* chunk = Mix_LoadWAV_RW(SDL_RWFromConstMem(wav.data(), static_cast<int>(wav.size())), 1);
        if (chunk) chunks_[clip.name] = chunk;
        else log_.line("Sound " + clip.name + " could not be made: " + Mix_GetError());
    }
    setGlobalVolume(globalVolume());
}

SdlAudio::~SdlAudio() {
    if (!open_) return;
    Mix_HaltChannel(-1);
    for (auto& [name, chunk] : chunks_) Mix_FreeChunk(chunk);
    Mix_CloseAudio();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

void SdlAudio::playOneShot(const engine::AudioClip& clip, float volume) {
    if (!open_) return;
    auto it = chunks_.find(clip.name);
    if (it == chunks_.end()) {
        if (unknownReported_.insert(clip.name).second) log_.line("No sound named " + clip.name);
        return;
    }
    int channel = Mix_PlayChannel(-1, it->second, 0);
    if (channel < 0) return;  // every channel busy: this one is skipped
    float v = volume < 0 ? 0 : (volume > 1 ? 1 : volume);
    Mix_Volume(channel, static_cast<int>(std::lround(v * MIX_MAX_VOLUME)));
}

void SdlAudio::setGlobalVolume(float volume) {
    AudioOutput::setGlobalVolume(volume);
    if (open_) Mix_MasterVolume(static_cast<int>(std::lround(globalVolume() * MIX_MAX_VOLUME)));
}

}  // namespace plix_sdl
