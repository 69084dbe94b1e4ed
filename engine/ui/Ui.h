#pragma once
// Interface controls on the portrait canvas (1080 x 1920 reference pixels,
// origin top left): a rectangle per control, buttons, labels, images and an
// animation controller with named triggers.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "engine/scene/Component.h"

namespace engine {

class Engine;

// Where a control lies, relative to the nearest ancestor that has one. The
// child of a GridLayout takes its cell instead (engine/ui/ScrollView.h).
class UiRect : public Component {
public:
    UiRect() = default;
    explicit UiRect(Rect r) : rect(r) {}
    Rect rect;
    // Later controls draw on top; within a scene, creation order otherwise.
    int layer = 0;
    // Descendants are drawn (and hit) only inside this rectangle: a scroll
    // view's viewport.
    bool clipChildren = false;

    Rect canvasRect() const;
    std::unique_ptr<Component> clone() const override { return std::make_unique<UiRect>(*this); }
};

class Button : public Component {
public:
    std::vector<std::function<void()>> onClick;
    bool interactable = true;
    bool pressed = false;  // held down by the pointer right now (for its look)
    // While pressed: the scene's count of objects made when the press began.
    // Controls made since (a card that came up under the finger) do not take
    // the press's release from this button.
    uint64_t pressedAmong = 0;

    void addListener(std::function<void()> handler) { onClick.push_back(std::move(handler)); }
    // What a real click does: every handler, in the order attached.
    void click();
    std::unique_ptr<Component> clone() const override;
};

enum class TextAlign { Left, Center, Right };

// The smallest text a phone player can read at arm's length, in canvas
// pixels (of a canvas 1080 wide): no label is set smaller.
inline constexpr float kMinReadableFontSize = 28;

class Label : public Component {
public:
    Label() = default;
    explicit Label(std::string t) : text_(std::move(t)) {}

    const std::string& text() const { return text_; }
    void setText(std::string text);

    float fontSize = 48;  // canvas pixels
    Color color{1, 1, 1, 1};
    TextAlign align = TextAlign::Center;
    bool bold = false;
    // A text too wide for the label is set smaller, down to `minFontSize`
    // (a `fontSize` below it counts as `minFontSize`);
    // before it shrinks far it wraps onto up to `maxLines` lines (line
    // breaks in the text count among them).
    float minFontSize = kMinReadableFontSize;
    int maxLines = 2;

    std::unique_ptr<Component> clone() const override { return std::make_unique<Label>(*this); }

private:
    std::string text_;
};

class Image : public Component {
public:
    Color color{1, 1, 1, 1};
    // A named picture the platform draws (an icon); empty for a plain panel.
    std::string picture;
    float cornerRadius = 0;  // canvas pixels
    // Presses on it do not reach what lies under it.
    bool blocksPointer = false;

    std::unique_ptr<Component> clone() const override { return std::make_unique<Image>(*this); }
};

// Named triggers; the platform plays the matching effect for a while after.
class Animator : public Component {
public:
    void setTrigger(const std::string& name);
    // The last trigger and the game time when it was set (negative: never).
    const std::string& lastTrigger() const { return lastTrigger_; }
    double triggeredAt() const { return triggeredAt_; }
    int triggerCount(const std::string& name) const;

    std::unique_ptr<Component> clone() const override { return std::make_unique<Animator>(*this); }

private:
    std::string lastTrigger_;
    double triggeredAt_ = -1;
    std::vector<std::string> fired_;
};

// Turns this frame's pointer into button clicks and scroll view drags, and the
// mouse wheel into the scroll of the view under the pointer; runs right after
// input is read. A press that lands on a button, a blocking image
// or a scroll view does not reach the world; one that becomes a drag clicks
// nothing. Controls outside a clipping ancestor are not hit, nor those that
// have not come in yet (engine/ui/Appear.h). A press goes to what was under
// the finger when it began: controls made while it is held do not take it.
void processUiPointer(Engine& engine);

// The button whose object has this name in the current scene, if any.
Button* findButton(Engine& engine, const std::string& objectName);

}  // namespace engine
