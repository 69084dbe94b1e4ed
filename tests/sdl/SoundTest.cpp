/*
 * Checks the synthesized game sounds as raw samples and as WAV bytes, then plays them through
 * SdlAudio on SDL's dummy driver, so no sound hardware is needed. SdlAudio makes a clip and opens
 * the device only when a sound is played, so the tests look at its state before and after
 * playOneShot. Channels and master volume are read straight from the mixer library, as a second
 * view beside SdlAudio's own answers. The driver comes from an environment variable of the whole
 * process, which must be set before a test's first sound.
 */
#include <gtest/gtest.h>

#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <set>
#include <stdexcept>
#include <string>

#include "engine/core/Log.h"
#include "platform/sdl/audio/MixerLibrary.h"
#include "platform/sdl/audio/SdlAudio.h"
#include "platform/sdl/audio/SoundSynth.h"

using namespace platform::sdl;

TEST(SoundSynth, EveryClipOfTheGameIsMadeShortSoftAndClickFree) {
    std::vector<SynthClip> clips = synthesizeGameSounds();
    std::set<std::string> names;
    for (const SynthClip& c : clips) {
        names.insert(c.name);
        ASSERT_FALSE(c.samples.empty()) << c.name;
        // Length is the sample count over the rate, so the bounds of 0.04 and 1.5 seconds hold
        // whatever the rate is.
        double seconds = static_cast<double>(c.samples.size()) / kSynthRate;
        EXPECT_GE(seconds, 0.04) << c.name;
        EXPECT_LE(seconds, 1.5) << c.name;
        float peak = 0;
        for (float v : c.samples) peak = std::max(peak, std::fabs(v));
        EXPECT_GT(peak, 0.15f) << c.name << " is too quiet";
        EXPECT_LE(peak, 0.81f) << c.name << " may clip";
        // Soft attack and release: the first and last samples are near silence.
        EXPECT_LT(std::fabs(c.samples.front()), 0.02f) << c.name;
        EXPECT_LT(std::fabs(c.samples.back()), 0.02f) << c.name;
        // No jump between neighbouring samples that would sound as a click.
        float jump = 0;
        for (size_t i = 1; i < c.samples.size(); ++i) jump = std::max(jump, std::fabs(c.samples[i] - c.samples[i - 1]));
        EXPECT_LT(jump, 0.5f) << c.name;
    }
    // Comparing whole sets makes a missing, renamed or additional clip name fail.
    EXPECT_EQ(names, (std::set<std::string>{"pieceSound", "pieceFalseLocate", "piecesResetSound", "stepBackSound",
                                            "hintSound", "levelEndSound", "buttonSound"}));
}

TEST(SoundSynth, WavHasAPcmHeaderAndEverySample) {
    SynthClip clip{"x", {0.0f, 0.5f, -0.5f, 1.0f}};
    std::vector<uint8_t> wav = toWav(clip);
    // Four samples of two bytes each follow a header of 44 bytes, which gives 52.
    ASSERT_EQ(wav.size(), 44u + 8u);
    EXPECT_EQ(std::string(wav.begin(), wav.begin() + 4), "RIFF");
    EXPECT_EQ(std::string(wav.begin() + 8, wav.begin() + 12), "WAVE");
    // Samples are stored low byte first. The cast to int16_t brings back the sign of negative
    // values.
    auto sample = [&](size_t i) { return static_cast<int16_t>(wav[44 + 2 * i] | (wav[45 + 2 * i] << 8)); };
    EXPECT_EQ(sample(0), 0);
    EXPECT_EQ(sample(1), 16384);
    // Full scale must land on 32767, the largest 16-bit value; one step more would wrap to -32768
    // and be heard as a crack.
    EXPECT_EQ(sample(3), 32767);
}

class DummyAudio : public ::testing::Test {
protected:
    // The last argument overwrites a driver already set in the environment, so a developer's own
    // setting cannot send the tests to real hardware.
    void SetUp() override { setenv("SDL_AUDIODRIVER", "dummy", 1); }
};

// A clock the test moves by hand.
// The sound library as the game's sound opened it.
const platform::sdl::MixerLibrary& mixer() {
    std::string error;
    const platform::sdl::MixerLibrary* m = platform::sdl::mixerLibrary(error);
    // Throwing fails the test with the library's own reason, where a null pointer would crash the
    // whole run.
    if (!m) throw std::runtime_error(error);
    return *m;
}

struct ManualClock {
    std::chrono::steady_clock::time_point now = std::chrono::steady_clock::now();
    SdlAudio::Clock fn() {
        // The function keeps a pointer to this clock, so the clock must outlive the SdlAudio that
        // holds it. Declaring the clock first in the test ensures that.
        return [this] { return now; };
    }
    void advance(double seconds) {
        now += std::chrono::duration_cast<std::chrono::steady_clock::duration>(std::chrono::duration<double>(seconds));
    }
};

TEST_F(DummyAudio, PlaysTheClipsByNameMakingEachOnFirstUseAndReportsAnUnknownNameOnce) {
    engine::Log log;
    log.setEcho(false);
    {
        // The inner block destroys the audio before the log is read, so a line written while
        // closing down would be counted too.
        SdlAudio audio(log);
        // Nothing is opened or made before the first sound.
        EXPECT_FALSE(audio.deviceRunning());
        EXPECT_FALSE(audio.hasClip("pieceSound"));
        audio.playOneShot({"noSuchClip"}, 1);
        audio.playOneShot({"noSuchClip"}, 1);
        EXPECT_FALSE(audio.deviceRunning()) << "an unknown name starts nothing";
        for (const char* name : {"pieceSound", "pieceFalseLocate", "piecesResetSound", "stepBackSound", "hintSound",
                                 "levelEndSound", "buttonSound"}) {
            audio.playOneShot({name}, 1);
            EXPECT_TRUE(audio.hasClip(name)) << name;
            EXPECT_TRUE(audio.deviceRunning()) << name;
        }
        EXPECT_GT(mixer().playing(-1), 0);
        audio.setGlobalVolume(0.25f);
        // MIX_MAX_VOLUME is 128, so a quarter volume reads back as 32. The 3 set next is held to
        // 1, which gives 128.
        EXPECT_EQ(mixer().masterVolume(-1), MIX_MAX_VOLUME / 4);
        audio.setGlobalVolume(3);
        EXPECT_FLOAT_EQ(audio.globalVolume(), 1);
        EXPECT_EQ(mixer().masterVolume(-1), MIX_MAX_VOLUME);
    }
    auto lines = log.all();
    EXPECT_EQ(std::count(lines.begin(), lines.end(), "No sound named noSuchClip"), 1);
    EXPECT_EQ(lines.size(), 1u);
}

TEST_F(DummyAudio, TheDeviceStopsWhenSilentAndStartsAgainOnTheNextSound) {
    engine::Log log;
    log.setEcho(false);
    ManualClock clock;
    SdlAudio audio(log, clock.fn());
    EXPECT_FALSE(audio.untilStopCheck()) << "a stopped device needs no wake-up";

    audio.playOneShot({"levelEndSound"}, 1);
    ASSERT_TRUE(audio.deviceRunning());
    ASSERT_TRUE(audio.untilStopCheck());
    // The clock stands still here, so the whole waiting time is left. The extra millisecond allows
    // for rounding up.
    EXPECT_LE(audio.untilStopCheck()->count(), static_cast<long>(SdlAudio::kStopAfterSeconds * 1000) + 1);

    // Not before its time, and not while a clip still rings.
    clock.advance(SdlAudio::kStopAfterSeconds / 2);
    audio.stopWhenSilent();
    EXPECT_TRUE(audio.deviceRunning());
    // The clock now stands at one and a half times the limit, so only the ringing clip can keep
    // the device running.
    clock.advance(SdlAudio::kStopAfterSeconds);
    ASSERT_GT(mixer().playing(-1), 0) << "the clip plays on in real time";
    audio.stopWhenSilent();
    EXPECT_TRUE(audio.deviceRunning()) << "stopped under a ringing clip";
    EXPECT_EQ(audio.untilStopCheck()->count(), 50) << "looked at again shortly";

    // Halting the channels is enough: the limit has already passed, so the next check stops the
    // device without moving the clock again.
    mixer().haltChannel(-1);
    audio.stopWhenSilent();
    EXPECT_FALSE(audio.deviceRunning());
    EXPECT_FALSE(audio.untilStopCheck());

    // The next sound starts the device again; the clip made before is kept.
    audio.setGlobalVolume(0.5f);
    audio.playOneShot({"levelEndSound"}, 1);
    EXPECT_TRUE(audio.deviceRunning());
    EXPECT_GT(mixer().playing(-1), 0);
    EXPECT_EQ(mixer().masterVolume(-1), MIX_MAX_VOLUME / 2) << "the volume survives a stop";
    EXPECT_TRUE(log.all().empty());
}

TEST_F(DummyAudio, WithTheSoundSwitchedOffTheDeviceStaysStopped) {
    engine::Log log;
    log.setEcho(false);
    SdlAudio audio(log);
    audio.setGlobalVolume(0);
    audio.playOneShot({"pieceSound"}, 1);
    EXPECT_FALSE(audio.deviceRunning());
    // Turning the volume up starts nothing by itself; the sound played after it does.
    audio.setGlobalVolume(1);
    audio.playOneShot({"pieceSound"}, 1);
    EXPECT_TRUE(audio.deviceRunning());
}

TEST(NoAudioDevice, TheGameRunsSilentlyWithOneLogLine) {
    setenv("SDL_AUDIODRIVER", "no_such_driver", 1);
    engine::Log log;
    log.setEcho(false);
    {
        SdlAudio audio(log);
        EXPECT_TRUE(log.all().empty()) << "nothing is tried before a sound";
        audio.playOneShot({"pieceSound"}, 1);  // silently nothing
        audio.playOneShot({"hintSound"}, 1);   // and not tried again
        EXPECT_TRUE(audio.silent());
        EXPECT_FALSE(audio.deviceRunning());
        // A volume change without a device must add no line either, since the count below still
        // expects one.
        audio.setGlobalVolume(0);
    }
    auto lines = log.all();
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_NE(lines[0].find("No audio device"), std::string::npos);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
}
