// Scene objects, the hierarchy, transforms and templates.

#include <gtest/gtest.h>

#include "engine/Engine.h"
#include "engine/physics/HitVolume.h"
#include "engine/render/Renderer.h"

using namespace engine;

namespace {
// Compares axis by axis within an absolute tolerance, so a failure names the component that is off
// and the rounding of float rotations does not fail a test.
void expectNear(Vec3 a, Vec3 b, float eps = 1e-4f) {
    EXPECT_NEAR(a.x, b.x, eps);
    EXPECT_NEAR(a.y, b.y, eps);
    EXPECT_NEAR(a.z, b.z, eps);
}
}  // namespace

TEST(SceneObjects, InactiveParentHidesChildrenAndFindSkipsThem) {
    Engine e;
    Scene s(e, "test");
    SceneObject& parent = s.create("parent");
    SceneObject& child = s.create("child", &parent);
    SceneObject& grandchild = s.create("grandchild", &child);
    EXPECT_EQ(s.find("grandchild"), &grandchild);
    EXPECT_EQ(parent.findChild("grandchild"), &grandchild);
    EXPECT_EQ(grandchild.parent(), &child);

    // Only the parent's own flag changes. The child keeps activeSelf() true, while
    // activeInHierarchy() turns false on both levels below, and find() follows the hierarchy's
    // answer.
    parent.setActive(false);
    EXPECT_TRUE(child.activeSelf());
    EXPECT_FALSE(child.activeInHierarchy());
    EXPECT_FALSE(grandchild.activeInHierarchy());
    EXPECT_EQ(s.find("grandchild"), nullptr);
    // Children are still found from their parent.
    EXPECT_EQ(parent.findChild("child"), &child);
    parent.setActive(true);
    EXPECT_TRUE(grandchild.activeInHierarchy());
}

TEST(SceneObjects, ChildrenFollowTheirParentsTransform) {
    Engine e;
    Scene s(e, "test");
    SceneObject& parent = s.create("parent");
    parent.setPosition({10, 20, 5});
    SceneObject& child = s.create("child");
    child.setPosition({12, 23, 5});
    // With true the world place is kept, so the child's local position becomes (12, 23, 5) - (10,
    // 20, 5) = (2, 3, 0). The numbers below all start from that offset.
    child.setParent(&parent, true);
    expectNear(child.position(), {12, 23, 5});

    // The offset is scaled before the parent's position is added: (2 * 2, 3 * 3, 0) = (4, 9, 0),
    // and with (10, 20, 5) that makes (14, 29, 5).
    parent.setLocalScale({2, 3, 1});
    expectNear(child.position(), {14, 29, 5});
    parent.setPosition({0, 0, 0});
    expectNear(child.position(), {4, 9, 0});
    expectNear(child.lossyScale(), {2, 3, 1});

    parent.setLocalScale({1, 1, 1});
    // The scale is back at one, so the quarter turn about z alone takes (2, 3, 0) to (-3, 2, 0).
    parent.setRotation({0, 0, 90});
    expectNear(child.position(), {-3, 2, 0});
    // Placing a child in the world has to be carried back through the turned parent into local
    // values; reading the place again proves that both ways agree.
    child.setPosition({1, 1, 1});
    expectNear(child.position(), {1, 1, 1});
}

TEST(SceneObjects, SetParentWithoutKeepingWorldKeepsLocalValues) {
    Engine e;
    Scene s(e, "test");
    SceneObject& parent = s.create("parent");
    parent.setPosition({100, 0, 0});
    SceneObject& child = s.create("child");
    child.setPosition({1, 2, 3});
    // With false the local (1, 2, 3) stays as it is and the world place jumps by the parent's 100
    // along x.
    child.setParent(&parent, false);
    expectNear(child.localPosition(), {1, 2, 3});
    expectNear(child.position(), {101, 2, 3});
}

TEST(SceneObjects, RotationRoundTripsThroughEulerAngles) {
    const Vec3 cases[] = {{90, 0, 0}, {-90, 0, 0}, {0, 45, 0}, {0, 0, 30}, {30, 60, 10}};
    for (Vec3 c : cases) {
        // Different angle triples can stand for the same rotation, so the angles themselves are
        // not compared. Both quaternions must turn the same vector alike, and it has no zero
        // component, so a wrong turn about one axis shows.
        Vec3 back = Quat::fromEuler(c).toEuler();
        Quat a = Quat::fromEuler(c);
        Quat b = Quat::fromEuler(back);
        Vec3 v{0.3f, -1.2f, 2.0f};
        expectNear(a.rotate(v), b.rotate(v));
    }
}

TEST(SceneObjects, CopiesOfATemplateCarryChildrenAndComponents) {
    Engine e;
    Scene s(e, "test");
    SceneObject& tmpl = s.createTemplate("unit");
    tmpl.setLocalScale({2, 2, 1});
    auto material = std::make_shared<Material>();
    material->setColor("_Color", {1, 0, 0, 1});
    tmpl.add<Renderer>(Renderer::Shape::QuadXY, material);
    tmpl.add<BoxHitVolume>();
    // Asked before the first copy exists, as the copies carry the same name and would be found.
    EXPECT_EQ(s.find("unit"), nullptr);

    SceneObject& a = s.instantiate(tmpl);
    SceneObject& b = s.instantiate(tmpl);
    EXPECT_EQ(a.name(), "unit");
    ASSERT_NE(a.get<Renderer>(), nullptr);
    ASSERT_NE(a.get<BoxHitVolume>(), nullptr);
    expectNear(a.localScale(), {2, 2, 1});
    // Each copy's own material leaves the template's and the other copy's alone.
    a.get<Renderer>()->material().setColor("_Color", {0, 1, 0, 1});
    EXPECT_EQ(b.get<Renderer>()->sharedMaterial().color("_Color"), (Color{1, 0, 0, 1}));
    EXPECT_EQ(material->color("_Color"), (Color{1, 0, 0, 1}));
    // After material() the renderer's shared material is its own copy, so the green shows here
    // too.
    EXPECT_EQ(a.get<Renderer>()->sharedMaterial().color("_Color"), (Color{0, 1, 0, 1}));
}

TEST(SceneObjects, DestroyedObjectsGoAtTheEndOfTheFrame) {
    Engine e;
    e.registerScene("s", [](Scene& s) {
        SceneObject& p = s.create("p");
        s.create("c", &p);
    });
    e.loadSceneNow("s");
    Scene& s = *e.scene();
    // Destroying the parent takes its child out of find() at once; the object count is checked
    // after the next frame, which clears both away.
    s.destroy(*s.find("p"));
    EXPECT_EQ(s.find("c"), nullptr);
    e.frame(0.02f, {});
    EXPECT_EQ(s.objectCount(), 0u);
}

TEST(RendererBounds, AreTheScaledUnitSquareInWorldAxes) {
    Engine e;
    Scene s(e, "test");
    SceneObject& quad = s.create("quad");
    quad.setPosition({5, 6, 7});
    quad.setLocalScale({3, 4, 1});
    // The bounds come from the shape and the transform, so no material is needed here.
    auto& r = quad.add<Renderer>(Renderer::Shape::QuadXY, nullptr);
    expectNear(r.bounds().size(), {3, 4, 0});
    expectNear(r.bounds().center, {5, 6, 7});

    // A floor tile stood up to face the camera: its own z becomes world y.
    SceneObject& tile = s.create("tile");
    tile.setLocalScale({3, 1, 4});
    auto& t = tile.add<Renderer>(Renderer::Shape::PlaneXZ, nullptr);
    expectNear(t.bounds().size(), {3, 0, 4});
    tile.setRotation({-90, 0, 0});
    expectNear(t.bounds().size(), {3, 4, 0});
}
