#pragma once
// Sound: clips known by name, one-shots played through an audio source on an
// object, and one global volume from 0 to 1. The platform supplies the output.

#include <memory>
#include <string>
#include <vector>

#include "engine/scene/Component.h"

namespace engine {

struct AudioClip {
    std::string name;
};

class AudioOutput {
public:
    virtual ~AudioOutput() = default;
    // Starts the clip; one-shots overlap, a new one stops none.
    virtual void playOneShot(const AudioClip& clip, float volume) = 0;

    float globalVolume() const { return globalVolume_; }
    virtual void setGlobalVolume(float volume) { globalVolume_ = volume < 0 ? 0 : (volume > 1 ? 1 : volume); }

private:
    float globalVolume_ = 1;
};

// Plays nothing; remembers what was asked, for tests and the automation driver.
class RecordingAudioOutput : public AudioOutput {
public:
    void playOneShot(const AudioClip& clip, float volume) override;
    // Clip names played since the last call (those at volume 0 included).
    std::vector<std::string> takePlayed();
    const std::vector<std::string>& allPlayed() const { return all_; }

private:
    std::vector<std::string> fresh_;
    std::vector<std::string> all_;
};

class AudioSource : public Component {
public:
    float volume = 1;
    void playOneShot(const AudioClip* clip);
    std::unique_ptr<Component> clone() const override { return std::make_unique<AudioSource>(*this); }
};

}  // namespace engine
