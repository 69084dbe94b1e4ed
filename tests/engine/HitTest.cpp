// Ray casts from the camera and the letterboxed canvas.

#include <gtest/gtest.h>

#include "engine/Engine.h"
#include "engine/physics/HitVolume.h"
#include "engine/render/Camera.h"
#include "engine/ui/Ui.h"

using namespace engine;

TEST(Raycast, FindsTheNearestActiveEnabledVolume) {
    Engine e;
    Scene s(e, "test");
    auto box = [&](const char* name, Vec3 at) -> SceneObject& {
        SceneObject& o = s.create(name);
        o.setPosition(at);
        o.add<BoxHitVolume>().size = {10, 10, 1};
        return o;
    };
    // The far box is created first, so a ray cast that simply took the first volume made would
    // fail. From z -100 the ray meets the box at z 1 before the one at z 5.
    box("far", {0, 0, 5});
    SceneObject& near = box("near", {0, 0, 1});
    Ray ray{{0, 0, -100}, {0, 0, 1}};
    ASSERT_TRUE(raycast(s, ray));
    EXPECT_EQ(raycast(s, ray)->object, &near);
    // An inactive object and a disabled volume are tried in turn, with the first restored before
    // the second; either one lets the ray through to "far".
    near.setActive(false);
    EXPECT_EQ(raycast(s, ray)->object->name(), "far");
    near.setActive(true);
    near.get<BoxHitVolume>()->enabled = false;
    EXPECT_EQ(raycast(s, ray)->object->name(), "far");
    // The boxes reach only 5 to each side of x 0, so a ray at x 50 misses both.
    EXPECT_FALSE(raycast(s, Ray{{50, 0, -100}, {0, 0, 1}}));
}

// The volume keeps its default size. Scaled by 4 its edge lies between 1.9 and 2.1, half of a
// width of 4.
TEST(Raycast, VolumesScaleWithTheirObject) {
    Engine e;
    Scene s(e, "test");
    SceneObject& o = s.create("o");
    o.setLocalScale({4, 4, 1});
    o.add<BoxHitVolume>();
    EXPECT_TRUE(raycast(s, Ray{{1.9f, 0, -10}, {0, 0, 1}}));
    EXPECT_FALSE(raycast(s, Ray{{2.1f, 0, -10}, {0, 0, 1}}));
}

TEST(CameraMapping, ScreenPointsMapThroughTheLetterboxedCanvas) {
    Engine e;
    Scene s(e, "test");
    SceneObject& camObj = s.create("cam");
    // The centre of the 1080 by 1920 canvas. World y grows upwards and screen y downwards, so the
    // canvas's bottom edge is at y -1920.
    camObj.setPosition({540, -960, -100});
    auto& cam = camObj.add<Camera>();
    Screen portrait{1080, 1920};
    Vec3 w = cam.screenToWorld({0, 0}, portrait);
    EXPECT_NEAR(w.x, 0, 1e-3);
    EXPECT_NEAR(w.y, 0, 1e-3);
    w = cam.screenToWorld({1080, 1920}, portrait);
    EXPECT_NEAR(w.x, 1080, 1e-3);
    EXPECT_NEAR(w.y, -1920, 1e-3);

    // A wide window: the canvas is centred with bars at the sides.
    Screen wide{2000, 960};
    // The tighter side sets the scale: 960 / 1920 is 0.5, while 2000 / 1080 would be about 1.85.
    // The canvas is then 540 pixels wide, with bars of 730 at each side.
    EXPECT_NEAR(wide.canvasScale(), 0.5f, 1e-6);
    w = cam.screenToWorld({1000, 480}, wide);
    EXPECT_NEAR(w.x, 540, 1e-3);
    EXPECT_NEAR(w.y, -960, 1e-3);
    Vec3 back = cam.worldToScreen({270, -480, 0}, wide);
    // x 270 is 270 left of the canvas centre, or 135 pixels at scale 0.5. z is the distance from
    // the camera at z -100.
    EXPECT_NEAR(back.x, 1000 - 135, 1e-3);
    EXPECT_NEAR(back.y, 240, 1e-3);
    EXPECT_NEAR(back.z, 100, 1e-3);
}

TEST(UiClicks, AClickNeedsPressAndReleaseOnTheSameButton) {
    Engine e;
    int clicks = 0;
    e.registerScene("s", [&](Scene& s) {
        SceneObject& b = s.create("okButton");
        b.add<UiRect>(Rect{100, 100, 200, 100});
        b.add<Button>().addListener([&] { ++clicks; });
        SceneObject& other = s.create("otherButton");
        other.add<UiRect>(Rect{100, 300, 200, 100});
        other.add<Button>();
    });
    e.loadSceneNow("s");
    // Runs one frame with the pointer at a place: a positive action presses, a negative one
    // releases, and zero would only move it.
    auto frameWith = [&](Vec2 at, int action) {
        e.input().reportPointerMoved(at);
        if (action > 0) e.input().reportPointerDown();
        if (action < 0) e.input().reportPointerUp();
        e.frame(0.02f, {});
    };
    frameWith({150, 150}, +1);
    EXPECT_FALSE(e.input().pointerWentDown()) << "a press on a button does not reach the world";
    frameWith({150, 150}, -1);
    EXPECT_EQ(clicks, 1);
    frameWith({150, 150}, +1);
    frameWith({150, 350}, -1);  // released on another button
    EXPECT_EQ(clicks, 1);
    // A click made in code runs the listeners without pointer or frame.
    findButton(e, "okButton")->click();
    EXPECT_EQ(clicks, 2);
    EXPECT_EQ(findButton(e, "missing"), nullptr);
}
