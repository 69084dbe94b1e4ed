#pragma once
// Sound through SDL2_mixer: the synthesized clips, played by clip name, one
// channel per one-shot so they overlap, scaled by the global volume. Without
// an audio device the game stays silent and says so once in the log.

#include <map>
#include <set>
#include <string>

#include <SDL_mixer.h>

#include "engine/audio/Audio.h"
#include "engine/core/Log.h"

namespace plix_sdl {

class SdlAudio : public engine::AudioOutput {
public:
    explicit SdlAudio(engine::Log& log);
    ~SdlAudio() override;
    SdlAudio(const SdlAudio&) = delete;
    SdlAudio& operator=(const SdlAudio&) = delete;

    bool open() const { return open_; }
    void playOneShot(const engine::AudioClip& clip, float volume) override;
    void setGlobalVolume(float volume) override;
    // Clips we have made, by name.
    bool hasClip(const std::string& name) const { return chunks_.contains(name); }

private:
    engine::Log& log_;
    bool open_ = false;
    std::map<std::string, Mix_Chunk*> chunks_;
    std::set<std::string> unknownReported_;
};

}  // namespace plix_sdl
