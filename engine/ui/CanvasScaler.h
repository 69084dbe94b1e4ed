#pragma once
// How the canvas is scaled to the screen: the reference size it is laid out
// in. Screens read the reference width to turn canvas sizes into pixels.

#include <memory>

#include "engine/core/Screen.h"
#include "engine/scene/Component.h"

namespace engine {

class CanvasScaler : public Component {
public:
    float referenceWidth = Screen::kReferenceWidth;
    float referenceHeight = Screen::kReferenceHeight;

    std::unique_ptr<Component> clone() const override { return std::make_unique<CanvasScaler>(*this); }
};

}  // namespace engine
