#include <gtest/gtest.h>

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <set>

#include "engine/core/Log.h"
#include "platform/sdl/audio/SdlAudio.h"
#include "platform/sdl/audio/SoundSynth.h"

using namespace plix_sdl;

TEST(SoundSynth, EveryClipOfTheGameIsMadeShortSoftAndClickFree) {
    std::vector<SynthClip> clips = synthesizeGameSounds();
    std::set<std::string> names;
    for (const SynthClip& c : clips) {
        names.insert(c.name);
        ASSERT_FALSE(c.samples.empty()) << c.name;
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
    EXPECT_EQ(names, (std::set<std::string>{"pieceSound", "pieceFalseLocate", "piecesResetSound", "stepBackSound",
                                            "hintSound", "levelEndSound", "buttonSound"}));
}

TEST(SoundSynth, WavHasAPcmHeaderAndEverySample) {
    SynthClip clip{"x", {0.0f, 0.5f, -0.5f, 1.0f}};
    std::vector<uint8_t> wav = toWav(clip);
    ASSERT_EQ(wav.size(), 44u + 8u);
    EXPECT_EQ(std::string(wav.begin(), wav.begin() + 4), "RIFF");
    EXPECT_EQ(std::string(wav.begin() + 8, wav.begin() + 12), "WAVE");
    auto sample = [&](size_t i) { return static_cast<int16_t>(wav[44 + 2 * i] | (wav[45 + 2 * i] << 8)); };
    EXPECT_EQ(sample(0), 0);
    EXPECT_EQ(sample(1), 16384);
    EXPECT_EQ(sample(3), 32767);
}

class DummyAudio : public ::testing::Test {
protected:
    void SetUp() override { setenv("SDL_AUDIODRIVER", "dummy", 1); }
};

TEST_F(DummyAudio, PlaysTheClipsByNameAndReportsAnUnknownNameOnce) {
    engine::Log log;
    log.setEcho(false);
    {
        SdlAudio audio(log);
        ASSERT_TRUE(audio.open());
        for (const char* name : {"pieceSound", "pieceFalseLocate", "piecesResetSound", "stepBackSound", "hintSound",
                                 "levelEndSound", "buttonSound"}) {
            EXPECT_TRUE(audio.hasClip(name)) << name;
            audio.playOneShot({name}, 1);
        }
        audio.playOneShot({"noSuchClip"}, 1);
        audio.playOneShot({"noSuchClip"}, 1);
        audio.setGlobalVolume(0.25f);
        EXPECT_EQ(Mix_MasterVolume(-1), MIX_MAX_VOLUME / 4);
        audio.setGlobalVolume(3);
        EXPECT_FLOAT_EQ(audio.globalVolume(), 1);
        EXPECT_EQ(Mix_MasterVolume(-1), MIX_MAX_VOLUME);
    }
    auto lines = log.all();
    EXPECT_EQ(std::count(lines.begin(), lines.end(), "No sound named noSuchClip"), 1);
}

TEST(NoAudioDevice, TheGameRunsSilentlyWithOneLogLine) {
    setenv("SDL_AUDIODRIVER", "no_such_driver", 1);
    engine::Log log;
    log.setEcho(false);
    {
        SdlAudio audio(log);
        EXPECT_FALSE(audio.open());
        audio.playOneShot({"pieceSound"}, 1);  // silently nothing
        audio.setGlobalVolume(0);
    }
    auto lines = log.all();
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_NE(lines[0].find("No audio device"), std::string::npos);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
}
