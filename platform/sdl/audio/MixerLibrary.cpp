#include "platform/sdl/audio/MixerLibrary.h"

#ifndef __EMSCRIPTEN__
#include <dlfcn.h>
#endif

#include <optional>

namespace platform::sdl {

namespace {

#ifdef __EMSCRIPTEN__

std::optional<MixerLibrary> open(std::string&) {
    return MixerLibrary{Mix_OpenAudio, Mix_CloseAudio, Mix_AllocateChannels, Mix_MasterVolume, Mix_LoadWAV_RW,
                        Mix_FreeChunk, Mix_PlayChannelTimed, Mix_Volume, Mix_Playing, Mix_HaltChannel};
}

#else

// The library's own name for the version the game is built against.
constexpr const char* kLibraryFile = "libSDL2_mixer-2.0.so.0";

template <typename Function>
bool find(void* library, const char* name, Function& into, std::string& error) {
    into = reinterpret_cast<Function>(dlsym(library, name));
    if (!into && error.empty()) error = std::string(kLibraryFile) + " has no " + name;
    return into != nullptr;
}

std::optional<MixerLibrary> open(std::string& error) {
    void* library = dlopen(kLibraryFile, RTLD_NOW | RTLD_LOCAL);
    if (!library) {
        const char* why = dlerror();
        error = why ? why : std::string("cannot open ") + kLibraryFile;
        return std::nullopt;
    }
    MixerLibrary m{};
    // Every name is looked up, even after one is missing, so that the error names them all.
    bool all = true;
    const auto need = [&](const char* name, auto& slot) { all = find(library, name, slot, error) && all; };
    need("Mix_OpenAudio", m.openAudio);
    need("Mix_CloseAudio", m.closeAudio);
    need("Mix_AllocateChannels", m.allocateChannels);
    need("Mix_MasterVolume", m.masterVolume);
    need("Mix_LoadWAV_RW", m.loadWav);
    need("Mix_FreeChunk", m.freeChunk);
    need("Mix_PlayChannelTimed", m.playChannel);
    need("Mix_Volume", m.volume);
    need("Mix_Playing", m.playing);
    need("Mix_HaltChannel", m.haltChannel);
    if (!all) {
        dlclose(library);
        return std::nullopt;
    }
    return m;  // kept open for the rest of the run
}

#endif

}  // namespace

const MixerLibrary* mixerLibrary(std::string& error) {
    static std::string openError;
    static const std::optional<MixerLibrary> library = open(openError);
    if (!library) error = openError;
    return library ? &*library : nullptr;
}

}  // namespace platform::sdl
