#include "engine/audio/Audio.h"

#include "engine/Engine.h"

namespace engine {

void RecordingAudioOutput::playOneShot(const AudioClip& clip, float) {
    fresh_.push_back(clip.name);
    all_.push_back(clip.name);
}

std::vector<std::string> RecordingAudioOutput::takePlayed() {
    std::vector<std::string> out;
    out.swap(fresh_);
    return out;
}

void AudioSource::playOneShot(const AudioClip* clip) {
    if (!clip) return;
    // Through the engine, so that the automation driver hears of it too.
    engine().playSound(*clip, volume);
}

}  // namespace engine
