// The short note over the current scene.

#include <gtest/gtest.h>

#include "engine/Engine.h"
#include "engine/ui/Toast.h"
#include "engine/ui/Ui.h"

using namespace engine;

namespace {
// Looks the label up from the scene on each call, so no pointer is held across frames in which the
// toast may go. Null means that the toast, its text object or the label is absent; a scene must be
// loaded first.
const Label* toastLabel(Engine& e) {
    SceneObject* t = e.scene()->find(kToastObjectName);
    if (!t) return nullptr;
    SceneObject* c = t->findChild("ToastText");
    return c ? c->get<Label>() : nullptr;
}
}  // namespace

TEST(Toast, ShowsItsTextAndGoesAwayByItself) {
    Engine e;
    e.registerScene("s", [](Scene&) {});
    e.loadSceneNow("s");
    showToast(e, "Copied to the clipboard", 1.0);
    ASSERT_NE(toastLabel(e), nullptr);
    EXPECT_EQ(toastLabel(e)->text(), "Copied to the clipboard");
    EXPECT_TRUE(e.wantsFrames()) << "the window must not sleep through its end";
    // 40 frames of 0.02 s make 0.8 s, short of the 1.0 s asked for; the 15 after them make 1.1 s,
    // past it.
    for (int i = 0; i < 40; ++i) e.frame(0.02f, {});
    EXPECT_NE(toastLabel(e), nullptr);
    for (int i = 0; i < 15; ++i) e.frame(0.02f, {});
    EXPECT_EQ(toastLabel(e), nullptr);
    EXPECT_EQ(e.scene()->objectCount(), 0u);
}

TEST(Toast, ANewerNoteReplacesTheOneShowing) {
    Engine e;
    e.registerScene("s", [](Scene&) {});
    e.loadSceneNow("s");
    showToast(e, "first", 1.0);
    e.frame(0.02f, {});
    showToast(e, "second", 1.0);
    e.frame(0.02f, {});
    EXPECT_EQ(toastLabel(e)->text(), "second");
    // Counted over all objects, since find() returns one match and would hide a second toast.
    int toasts = 0;
    for (SceneObject* o : e.scene()->objects()) toasts += o->name() == kToastObjectName;
    EXPECT_EQ(toasts, 1);
}
