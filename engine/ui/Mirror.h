#pragma once
// Right-to-left screens, as phones lay them out: every control of a subtree
// moves to the mirror place inside its container, text aligned to the left
// aligns to the right (and the reverse), and grids fill their rows from the
// right. What a control shows is not flipped: a picture that points (a back
// arrow) is chosen by the screen that builds it.

namespace engine {

class SceneObject;

// Mirrors `root` inside a container `containerWidth` wide (the width of the
// rectangle it is placed in, or of the canvas for a root control), and all of
// its descendants inside their own containers. Mirroring twice restores the
// layout.
void mirrorHorizontally(SceneObject& root, float containerWidth);

}  // namespace engine
