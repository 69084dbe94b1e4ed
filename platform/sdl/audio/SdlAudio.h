#pragma once
// Sound: the synthesized clips, played by clip name, one channel per one-shot
// so they overlap, scaled by the global volume. Without an audio device the
// game stays silent and says so once in the log. On the desktop through
// SDL2_mixer (SdlAudio.cpp); in the browser through Web Audio
// (platform/web/WebAudio.cpp), with the same rules.
//
// Nothing is opened or made before the first sound: the device opens on the
// first one-shot and each clip is synthesized the first time it plays, so
// starting the game waits for neither. The device stops again once no clip
// has played for a while (SDL's own pause keeps its mixing thread waking
// every period, so a paused device still costs an idle game its sleep); the
// next sound starts it again. The made clips are kept meanwhile.

#include <chrono>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>

#include "engine/audio/Audio.h"
#include "engine/core/Log.h"

namespace platform::sdl {

struct MixerLibrary;

class SdlAudio : public engine::AudioOutput {
public:
    using Clock = std::function<std::chrono::steady_clock::time_point()>;
    // Seconds without a sound after which the device stops.
    static constexpr double kStopAfterSeconds = 1.5;

    explicit SdlAudio(engine::Log& log, Clock clock = {});
    ~SdlAudio() override;
    SdlAudio(const SdlAudio&) = delete;
    SdlAudio& operator=(const SdlAudio&) = delete;

    // The device is running (a sound played lately).
    bool deviceRunning() const { return running_; }
    // No device could be opened: the game is silent from then on.
    bool silent() const { return failed_; }
    void playOneShot(const engine::AudioClip& clip, float volume) override;
    void setGlobalVolume(float volume) override;
    // Clips made so far, by name.
    bool hasClip(const std::string& name) const { return clips_.contains(name); }

    // Stops the device when no clip plays and none has started for
    // kStopAfterSeconds. The window's loop calls it after frames and wake-ups.
    void stopWhenSilent();
    // How long until stopWhenSilent() may stop the device; nothing while it
    // is stopped (then nothing needs a wake-up).
    std::optional<std::chrono::milliseconds> untilStopCheck() const;

private:
    // A made clip, in the form the output plays.
    struct Clip;
    bool start();
    Clip* clip(const std::string& name);

    engine::Log& log_;
    Clock clock_;
    [[maybe_unused]] const MixerLibrary* mix_ = nullptr;  // opened with the first sound (the desktop)
    bool subsystem_ = false;
    bool running_ = false;
    bool failed_ = false;
    std::chrono::steady_clock::time_point lastSound_;
    std::map<std::string, std::unique_ptr<Clip>> clips_;
    std::set<std::string> unknownReported_;
};

}  // namespace platform::sdl
