#pragma once
// The controls of the local package's house advertisements: a full-screen
// card (interstitial, rewarded) and a banner strip. They live in the current
// scene; the package holds them through a CardLink that empties itself when
// the card's objects go away, with a close of the card or with their scene.

#include <memory>

#include "engine/ads/HouseAdCreative.h"
#include "engine/scene/Component.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Ui.h"

namespace engine::ads {

struct CardLink {
    SceneObject* root = nullptr;
    Label* countdown = nullptr;
    // Rewarded: the question asked on an early close, hidden until then.
    SceneObject* question = nullptr;
    Button* close = nullptr;
    Button* action = nullptr;
    bool alive() const { return root != nullptr; }
};

// Sits on a card's root object; its end is the card's end.
class CardAnchor : public Component {
public:
    explicit CardAnchor(std::shared_ptr<CardLink> link) : link_(std::move(link)) {}
    ~CardAnchor() override {
        if (link_) *link_ = CardLink{};
    }

private:
    std::shared_ptr<CardLink> link_;
};

// Above every screen's own controls, its end panel included.
inline constexpr int kCardLayer = 100;
inline constexpr int kBannerLayer = 5;

// A full-screen card for an interstitial or rewarded advertisement. The
// returned link names its close button, its call-to-action (interstitial),
// its countdown label and its question (rewarded); the caller attaches their
// handlers.
std::shared_ptr<CardLink> buildFullScreenCard(Scene& scene, AdKind kind, const HouseAdCreative& creative);

// A banner strip in `rect` (canvas pixels); it takes the presses on it.
std::shared_ptr<CardLink> buildBannerStrip(Scene& scene, Rect rect, const HouseAdCreative& creative);

}  // namespace engine::ads
