#pragma once
// The main menu: play, the hint counter and its rewarded-hint button, the
// sound switch, sharing the game and rating it. The platform back key quits
// (on Android, where the key exists).

#include <string>

#include "engine/audio/Audio.h"
#include "engine/scene/Behaviour.h"
#include "engine/ui/Ui.h"

namespace game {

class MainMenu : public engine::Behaviour {
public:
    // Set in the scene.
    engine::Button* playButton = nullptr;
    engine::Button* hintButton = nullptr;
    // Its child "Bg" shows the sound state.
    engine::Button* soundButton = nullptr;
    engine::Button* shareButton = nullptr;
    engine::Button* rateButton = nullptr;
    // Its object also carries the animator with "IncreaseHintTrigger".
    engine::Label* hintCountText = nullptr;

private:
    engine::AudioSource* audioSource = nullptr;

public:
    engine::AudioClip buttonSound;
    // Pictures put on "Bg" while sound is off and on.
    std::string offSoundImage;
    std::string onSoundImage;
    engine::Label* playText = nullptr;

    void start() override;
    void fixedUpdate() override;

    // Waits the scene-load delay, then loads the level selection screen.
    engine::Routine loadScene();

    // The share sheet's text for this language and these store links.
    static std::string shareText(const std::string& shareStr, const std::string& iosStoreLink,
                                 const std::string& androidStoreLink);

private:
    void showHintCount();
    void onHint();
    void switchSound();
    void applySound();
    void share();
    void rate();
};

}  // namespace game
