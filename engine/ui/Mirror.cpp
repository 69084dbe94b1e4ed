/*
 * Flips a control subtree left to right by recursion: a rectangle not placed by a grid changes
 * sides in its container, and its width is then the container for its children.
 */
#include "engine/ui/Mirror.h"

#include "engine/scene/SceneObject.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/Ui.h"

namespace engine {

void mirrorHorizontally(SceneObject& root, float containerWidth) {
    auto* rect = root.get<UiRect>();
    // A grid's children take the grid's cells; the grid itself turns round.
    SceneObject* parent = root.parent();
    const bool placedByGrid = parent && parent->get<GridLayout>();
    // In a container 1000 wide, x 100 with width 200 becomes 700, and a second pass gives 100
    // again.
    if (rect && !placedByGrid) rect->rect.x = containerWidth - rect->rect.x - rect->rect.width;
    if (auto* label = root.get<Label>()) {
        if (label->align == TextAlign::Left) {
            label->align = TextAlign::Right;
        } else if (label->align == TextAlign::Right) {
            label->align = TextAlign::Left;
        }
    }
    if (auto* grid = root.get<GridLayout>()) grid->rightToLeft = !grid->rightToLeft;
    const float inner = rect ? rect->rect.width : containerWidth;
    for (SceneObject* child : root.children()) mirrorHorizontally(*child, inner);
}

}  // namespace engine
