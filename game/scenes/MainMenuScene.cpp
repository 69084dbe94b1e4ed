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

// The column every card and button of the menu shares.
constexpr float kColumnX = 190;
constexpr float kColumnWidth = 700;

// A row of piece-coloured squares above the name, the game in miniature.
void logo(engine::Scene& scene) {
    constexpr float kSquare = 84;
    constexpr float kGap = 18;
    constexpr int kCount = static_cast<int>(std::size(kPieceColours));
    float x = (kScreenWidth - (kCount * kSquare + (kCount - 1) * kGap)) / 2;
    engine::SceneObject& row = node(scene, "LogoBlocks", nullptr, Rect{x, 170, kCount * (kSquare + kGap), kSquare});
    for (int i = 0; i < kCount; ++i) {
        float lift = (i % 2 == 0) ? 0 : 28;
        auto& square = node(scene, "Block" + std::to_string(i), &row,
                            Rect{static_cast<float>(i) * (kSquare + kGap), lift, kSquare, kSquare});
        panel(square, kPieceColours[i], 20);
    }
    // The name is the game's mark, the same in every language.
    label(scene, "Logo", nullptr, Rect{0, 285, kScreenWidth, 250}, 210, kTitle, true).setText("PLIX");
}

// A round light button with an icon in the middle; `iconName` names the child.
engine::Button& roundButton(engine::Scene& scene, const char* name, float x, const char* iconName,
                            const char* picture) {
    constexpr float kSize = 190;
    constexpr float kIcon = 104;
    engine::SceneObject& o = node(scene, name, nullptr, Rect{x, 1330, kSize, kSize});
    panel(o, kCard, kSize / 2);
    auto& button = o.add<engine::Button>();
    float inset = (kSize - kIcon) / 2;
    icon(scene, iconName, &o, Rect{inset, inset, kIcon, kIcon}, picture, kCardText);
    return button;
}

}  // namespace

void buildMainMenuScene(engine::Scene& scene) {
    panel(node(scene, "Background", nullptr, Rect{0, 0, kScreenWidth, kScreenHeight}), kBackground);
    logo(scene);

    // The hint counter: a light card with the count, and the button that
    // offers a rewarded hint.
    engine::SceneObject& card = node(scene, "HintCard", nullptr, Rect{kColumnX, 600, kColumnWidth, 220});
    panel(card, kCard, 52);
    icon(scene, "HintIcon", &card, Rect{44, 50, 120, 120}, "icon_hint", kHintGold);
    auto& hintCount =
        label(scene, "HintCountText", &card, Rect{196, 10, 300, 200}, 60, kCardText, true, engine::TextAlign::Left);
    hintCount.object().add<engine::Animator>();
    engine::SceneObject& hintObject = node(scene, "HintButton", &card, Rect{520, 40, 140, 140});
    panel(hintObject, kAccent, 70);
    auto& hintButton = hintObject.add<engine::Button>();
    label(scene, "PlusText", &hintObject, Rect{0, 0, 140, 140}, 100, kOnAccent, true).setText("+");

    engine::SceneObject& playObject = node(scene, "PlayButton", nullptr, Rect{kColumnX, 870, kColumnWidth, 200});
    panel(playObject, kAccent, 100);
    auto& playButton = playObject.add<engine::Button>();
    auto& playText = label(scene, "PlayText", &playObject, Rect{0, 0, kColumnWidth, 200}, 92, kOnAccent, true);

    // The daily puzzle: a light row with a calendar, its caption over the
    // streak, and today's state on a badge at the end.
    constexpr float kDailyHeight = 160;
    constexpr float kBadgeWidth = 230;
    engine::SceneObject& dailyObject = node(scene, "DailyButton", nullptr, Rect{kColumnX, 1110, kColumnWidth, kDailyHeight});
    panel(dailyObject, kCard, 52);
    auto& dailyButton = dailyObject.add<engine::Button>();
    icon(scene, "DailyIcon", &dailyObject, Rect{36, 35, 90, 90}, "icon_daily", kAccentDark);
    const float textWidth = kColumnWidth - 150 - kBadgeWidth - 40;
    auto& dailyText = label(scene, "DailyText", &dailyObject, Rect{150, 8, textWidth, 80}, 52, kCardText, true,
                            engine::TextAlign::Left);
    dailyText.maxLines = 1;
    auto& dailyStreak = label(scene, "DailyStreakText", &dailyObject, Rect{150, 84, textWidth, 68}, 34, kLockedText, false,
                              engine::TextAlign::Left);
    dailyStreak.maxLines = 1;
    engine::SceneObject& badge = node(scene, "DailyStateBadge", &dailyObject,
                                      Rect{kColumnWidth - kBadgeWidth - 30, 40, kBadgeWidth, 80});
    auto& badgeFace = panel(badge, kAccent, 40);
    auto& dailyState = label(scene, "DailyStateText", &badge, Rect{12, 0, kBadgeWidth - 24, 80}, 36, kOnAccent, true);

    // Sound, share and rate, spread over the same column.
    auto& soundButton = roundButton(scene, "SoundButton", kColumnX, "Bg", "icon_sound_on");
    auto& shareButton = roundButton(scene, "ShareButton", kColumnX + 255, "Icon", "icon_share");
    auto& rateButton = roundButton(scene, "RateButton", kColumnX + 510, "Icon", "icon_rate");

    // Shapes on pieces: a light row with the symbols, the caption and a switch,
    // clear of the band at the bottom where notes come up.
    engine::SceneObject& shapesObject = node(scene, "ShapesButton", nullptr, Rect{kColumnX, 1565, kColumnWidth, 130});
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
    menu.dailyButton = &dailyButton;
    menu.dailyText = &dailyText;
    menu.dailyStateText = &dailyState;
    menu.dailyStateBadge = &badgeFace;
    menu.dailyStreakText = &dailyStreak;
    menu.dailyNewColor = kAccent;
    menu.dailyInProgressColor = kHintGold;
    menu.dailySolvedColor = kSolvedGreen;
    menu.shapesButton = &shapesButton;
    menu.shapesText = &shapesText;
    menu.switchOnColor = kAccent;
    menu.switchOffColor = kLockedText;

    if (PlixData::isRightToLeft(PlixData::Manager::Instance().plixStrings.langCode)) {
        // The counter card reads from the right, and sound, share, rate run right to left.
        // The shapes row reads from the right too: its switch is on when the knob is at the left.
        // So does the daily's row: its calendar at the right, its badge at the left.
        for (engine::SceneObject* o :
             {&card, &dailyObject, &soundButton.object(), &shareButton.object(), &rateButton.object(), &shapesObject}) {
            engine::mirrorHorizontally(*o, kScreenWidth);
        }
    }
}

}  // namespace game::scenes
