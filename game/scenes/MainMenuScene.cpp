#include "game/scenes/MainMenuScene.h"

#include <iterator>
#include <string>

#include "engine/audio/Audio.h"
#include "engine/core/Screen.h"
#include "engine/ui/Mirror.h"
#include "game/data/Manager.h"
#include "game/scenes/UiKit.h"
#include "game/screens/MainMenu.h"
#include "game/strings/TextDirection.h"

namespace game::scenes {

using engine::Rect;

namespace {

constexpr float kWidth = engine::Screen::kReferenceWidth;
constexpr float kHeight = engine::Screen::kReferenceHeight;
// The column every card and button of the menu shares.
constexpr float kColumnX = 190;
constexpr float kColumnWidth = 700;

// A row of piece-coloured squares above the name, the game in miniature.
void logo(engine::Scene& scene) {
    constexpr float kSquare = 84;
    constexpr float kGap = 18;
    constexpr int kCount = static_cast<int>(std::size(kPieceColours));
    float x = (kWidth - (kCount * kSquare + (kCount - 1) * kGap)) / 2;
    engine::SceneObject& row = node(scene, "LogoBlocks", nullptr, Rect{x, 250, kCount * (kSquare + kGap), kSquare});
    for (int i = 0; i < kCount; ++i) {
        float lift = (i % 2 == 0) ? 0 : 28;
        auto& square = node(scene, "Block" + std::to_string(i), &row,
                            Rect{static_cast<float>(i) * (kSquare + kGap), lift, kSquare, kSquare});
        panel(square, kPieceColours[i], 20);
    }
    // The name is the game's mark, the same in every language.
    label(scene, "Logo", nullptr, Rect{0, 370, kWidth, 260}, 210, kTitle, true).setText("PLIX");
}

// A round light button with an icon in the middle; `iconName` names the child.
engine::Button& roundButton(engine::Scene& scene, const char* name, float x, const char* iconName,
                            const char* picture) {
    constexpr float kSize = 190;
    constexpr float kIcon = 104;
    engine::SceneObject& o = node(scene, name, nullptr, Rect{x, 1340, kSize, kSize});
    panel(o, kCard, kSize / 2);
    auto& button = o.add<engine::Button>();
    float inset = (kSize - kIcon) / 2;
    icon(scene, iconName, &o, Rect{inset, inset, kIcon, kIcon}, picture, kCardText);
    return button;
}

}  // namespace

void buildMainMenuScene(engine::Scene& scene) {
    panel(node(scene, "Background", nullptr, Rect{0, 0, kWidth, kHeight}), kBackground);
    logo(scene);

    // The hint counter: a light card with the count, and the button that
    // offers a rewarded hint.
    engine::SceneObject& card = node(scene, "HintCard", nullptr, Rect{kColumnX, 700, kColumnWidth, 240});
    panel(card, kCard, 52);
    icon(scene, "HintIcon", &card, Rect{44, 60, 120, 120}, "icon_hint", kHintGold);
    auto& hintCount =
        label(scene, "HintCountText", &card, Rect{196, 20, 300, 200}, 60, kCardText, true, engine::TextAlign::Left);
    hintCount.object().add<engine::Animator>();
    engine::SceneObject& hintObject = node(scene, "HintButton", &card, Rect{520, 50, 140, 140});
    panel(hintObject, kAccent, 70);
    auto& hintButton = hintObject.add<engine::Button>();
    label(scene, "PlusText", &hintObject, Rect{0, 0, 140, 140}, 100, kOnAccent, true).setText("+");

    engine::SceneObject& playObject = node(scene, "PlayButton", nullptr, Rect{kColumnX, 1020, kColumnWidth, 220});
    panel(playObject, kAccent, 110);
    auto& playButton = playObject.add<engine::Button>();
    auto& playText = label(scene, "PlayText", &playObject, Rect{0, 0, kColumnWidth, 220}, 92, kOnAccent, true);

    // Sound, share and rate, spread over the same column.
    auto& soundButton = roundButton(scene, "SoundButton", kColumnX, "Bg", "icon_sound_on");
    auto& shareButton = roundButton(scene, "ShareButton", kColumnX + 255, "Icon", "icon_share");
    auto& rateButton = roundButton(scene, "RateButton", kColumnX + 510, "Icon", "icon_rate");

    // Shapes on pieces: a light row with the symbols, the caption and a switch,
    // clear of the band at the bottom where notes come up.
    engine::SceneObject& shapesObject = node(scene, "ShapesButton", nullptr, Rect{kColumnX, 1580, kColumnWidth, 130});
    panel(shapesObject, kCard, 65);
    auto& shapesButton = shapesObject.add<engine::Button>();
    icon(scene, "ShapesIcon", &shapesObject, Rect{36, 25, 80, 80}, "icon_shapes", kCardText);
    auto& shapesText = label(scene, "ShapesText", &shapesObject, Rect{136, 10, kColumnWidth - 136 - 170, 110}, 44,
                             kCardText, true, engine::TextAlign::Left);
    engine::SceneObject& track = node(scene, "Track", &shapesObject, Rect{kColumnWidth - 160, 33, 124, 64});
    panel(track, kLockedCell, 32);
    panel(node(scene, "KnobOn", &track, Rect{66, 6, 52, 52}), kOnAccent, 26);
    panel(node(scene, "KnobOff", &track, Rect{6, 6, 52, 52}), kOnAccent, 26);

    engine::SceneObject& screen = scene.create("MainMenu");
    screen.add<engine::AudioSource>();
    auto& menu = screen.add<game::screens::MainMenu>();
    menu.playButton = &playButton;
    menu.hintButton = &hintButton;
    menu.soundButton = &soundButton;
    menu.shareButton = &shareButton;
    menu.rateButton = &rateButton;
    menu.hintCountText = &hintCount;
    menu.buttonSound = engine::AudioClip{"button"};
    menu.offSoundImage = "icon_sound_off";
    menu.onSoundImage = "icon_sound_on";
    menu.playText = &playText;
    menu.shapesButton = &shapesButton;
    menu.shapesText = &shapesText;
    menu.switchOnColor = kAccent;
    menu.switchOffColor = kLockedText;

    if (PlixData::isRightToLeft(PlixData::Manager::Instance().plixStrings.langCode)) {
        // The counter card reads from the right, and sound, share, rate run right to left.
        // The shapes row reads from the right too: its switch is on when the knob is at the left.
        for (engine::SceneObject* o :
             {&card, &soundButton.object(), &shareButton.object(), &rateButton.object(), &shapesObject}) {
            engine::mirrorHorizontally(*o, kWidth);
        }
    }
}

}  // namespace game::scenes
