#pragma once
// The look shared by the menu screens: one palette on the dark board colour,
// and small helpers that make the controls of a screen in code.

#include <string>

#include "engine/core/Screen.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Ui.h"

namespace game::scenes {

constexpr engine::Color rgb(int r, int g, int b) {
    return {static_cast<float>(r) / 255.0f, static_cast<float>(g) / 255.0f, static_cast<float>(b) / 255.0f, 1};
}

// The reference screen that the menu screens are laid out on.
inline constexpr float kScreenWidth = engine::Screen::kReferenceWidth;
inline constexpr float kScreenHeight = engine::Screen::kReferenceHeight;

// The board's dark colour is the ground; cards are light, actions teal.
inline constexpr engine::Color kBackground = rgb(34, 40, 49);
inline constexpr engine::Color kCard = rgb(238, 238, 238);
inline constexpr engine::Color kCardText = rgb(34, 40, 49);
inline constexpr engine::Color kAccent = rgb(0, 173, 181);
inline constexpr engine::Color kAccentDark = rgb(0, 128, 134);
inline constexpr engine::Color kOnAccent = rgb(255, 255, 255);
inline constexpr engine::Color kTitle = rgb(255, 255, 255);
inline constexpr engine::Color kHintGold = rgb(230, 159, 0);
inline constexpr engine::Color kLockedCell = rgb(57, 62, 70);
inline constexpr engine::Color kLockedText = rgb(128, 136, 148);
inline constexpr engine::Color kNotice = rgb(214, 69, 65);
inline constexpr engine::Color kSolvedGreen = rgb(0, 158, 115);

// The colours of the pieces that decorate the menu.
inline constexpr engine::Color kPieceColours[] = {rgb(230, 159, 0), rgb(86, 180, 233), rgb(0, 158, 115),
                                                  rgb(240, 228, 66), rgb(213, 94, 0)};

// A control: an object under `parent` (or at the root) with its rectangle.
inline engine::SceneObject& node(engine::Scene& scene, std::string name, engine::SceneObject* parent,
                                 engine::Rect rect) {
    engine::SceneObject& o = scene.create(std::move(name), parent);
    o.add<engine::UiRect>(rect);
    return o;
}

inline engine::Image& panel(engine::SceneObject& o, engine::Color color, float cornerRadius = 0) {
    auto& image = o.add<engine::Image>();
    image.color = color;
    image.cornerRadius = cornerRadius;
    return image;
}

inline engine::Image& icon(engine::Scene& scene, std::string name, engine::SceneObject* parent, engine::Rect rect,
                           std::string picture, engine::Color tint) {
    auto& image = node(scene, std::move(name), parent, rect).add<engine::Image>();
    image.picture = std::move(picture);
    image.color = tint;
    return image;
}

inline engine::Label& label(engine::Scene& scene, std::string name, engine::SceneObject* parent, engine::Rect rect,
                            float fontSize, engine::Color color, bool bold = false,
                            engine::TextAlign align = engine::TextAlign::Center) {
    auto& l = node(scene, std::move(name), parent, rect).add<engine::Label>();
    l.fontSize = fontSize;
    l.color = color;
    l.bold = bold;
    l.align = align;
    return l;
}

// The back arrow points the way back: to the left, or to the right on a
// right-to-left screen.
inline const char* backPicture(bool rightToLeft) { return rightToLeft ? "icon_back_mirrored" : "icon_back"; }

// A template for copies: kept by the scene, switched off so that its children
// are neither drawn nor hit; copies are switched on by the code that makes them.
inline engine::SceneObject& templateNode(engine::Scene& scene, std::string name, engine::Rect rect) {
    engine::SceneObject& o = scene.createTemplate(std::move(name));
    o.add<engine::UiRect>(rect);
    o.setActive(false);
    return o;
}

}  // namespace game::scenes
