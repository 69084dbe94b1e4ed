#pragma once
// SDL2_mixer's functions as the game's sound uses them. On the desktop the
// library is opened on the first sound rather than at start: loading it, and
// all it brings along (the MIDI synthesizer with its toolkits), was about
// 9 ms of every start, before the first frame, for sounds that come later.
// The browser build links it as usual.

#include <string>

#include <SDL_mixer.h>

namespace platform::sdl {

struct MixerLibrary {
    int (*openAudio)(int frequency, Uint16 format, int channels, int chunkSize);
    void (*closeAudio)();
    int (*allocateChannels)(int count);
    int (*masterVolume)(int volume);
    Mix_Chunk* (*loadWav)(SDL_RWops* source, int freeSource);
    void (*freeChunk)(Mix_Chunk* chunk);
    int (*playChannel)(int channel, Mix_Chunk* chunk, int loops, int ticks);
    int (*volume)(int channel, int volume);
    int (*playing)(int channel);
    int (*haltChannel)(int channel);
};

// The library, opened the first time it is asked for and kept; null when it
// cannot be opened, with `error` saying why (each call says it again).
const MixerLibrary* mixerLibrary(std::string& error);

}  // namespace platform::sdl
