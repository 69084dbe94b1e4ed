// The kept world transforms: every change of an object or of one of its
// parents is seen by it and its descendants, and nothing that did not move
// is worked out again.

#include <gtest/gtest.h>

#include <random>
#include <vector>

#include "engine/Engine.h"
#include "engine/render/Renderer.h"

using namespace engine;

namespace {

// The world transform worked out from the local values alone, parents first.
struct Reference {
    Vec3 position;
    Quat rotation;
    Vec3 scale;
};
// Climbs to the root by recursion and combines the transforms on the way back. It reads local
// values only, so a stale kept world value cannot slip into the expected result.
Reference reference(const SceneObject& o) {
    const Quat local = Quat::fromEuler(o.localRotation());
    if (!o.parent()) return {o.localPosition(), local, o.localScale()};
    Reference p = reference(*o.parent());
    // The order matters: the local position is scaled by the parent, then turned, then moved.
    // Under a parent at x 10 with scale 2 and no turn, a local x of 1 lands at 12.
    return {p.position + p.rotation.rotate(scaleEach(p.scale, o.localPosition())), p.rotation * local,
            scaleEach(p.scale, o.localScale())};
}

// Compares the kept transform with the reference. Rotations are compared by what they do to a
// vector, because a quaternion and its negative are the same rotation. The wider tolerance for
// places leaves room for rounding that grows with the coordinates.
void expectMatchesReference(const SceneObject& o, const char* when) {
    Reference r = reference(o);
    SCOPED_TRACE(o.name() + " " + when);
    EXPECT_NEAR(o.position().x, r.position.x, 1e-3f);
    EXPECT_NEAR(o.position().y, r.position.y, 1e-3f);
    EXPECT_NEAR(o.position().z, r.position.z, 1e-3f);
    EXPECT_NEAR(o.lossyScale().x, r.scale.x, 1e-5f);
    EXPECT_NEAR(o.lossyScale().y, r.scale.y, 1e-5f);
    Vec3 a = o.worldRotation().rotate({1, 2, 3});
    Vec3 b = r.rotation.rotate({1, 2, 3});
    EXPECT_NEAR(a.x, b.x, 1e-3f);
    EXPECT_NEAR(a.y, b.y, 1e-3f);
    EXPECT_NEAR(a.z, b.z, 1e-3f);
}

}  // namespace

TEST(TransformCache, EveryKindOfChangeReachesTheObjectAndItsDescendants) {
    Engine e;
    Scene s(e, "test");
    SceneObject& root = s.create("root");
    SceneObject& child = s.create("child", &root);
    SceneObject& grandchild = s.create("grandchild", &child);
    SceneObject& other = s.create("other");
    child.setLocalPosition({10, 0, 0});
    grandchild.setLocalPosition({0, 5, 0});
    const std::vector<SceneObject*> all{&root, &child, &grandchild, &other};
    for (auto* o : all) expectMatchesReference(*o, "at first");  // every world asked for, so kept

    // One edit and the words that name it in a failure. The edits hold references to the test's
    // objects, so they must run while the scene lives.
    struct Change {
        const char* what;
        std::function<void()> apply;
    };
    // The order counts, as each edit starts from the state the last one left. Moving "other" tests
    // the child's new parent only because the reparenting comes just before it.
    const std::vector<Change> changes{
        {"root moved", [&] { root.setLocalPosition({3, 4, 0}); }},
        {"root placed in the world", [&] { root.setPosition({-7, 1, 2}); }},
        {"root turned", [&] { root.setLocalRotation({0, 0, 90}); }},
        {"root turned in the world", [&] { root.setRotation({0, 0, 45}); }},
        {"root scaled", [&] { root.setLocalScale({2, 3, 1}); }},
        {"child moved", [&] { child.setLocalPosition({1, 1, 1}); }},
        {"child placed in the world", [&] { child.setPosition({20, 20, 0}); }},
        {"child reparented keeping its place", [&] { child.setParent(&other, true); }},
        {"other moved under the child", [&] { other.setLocalPosition({-5, 0, 0}); }},
        {"child reparented keeping its local values", [&] { child.setParent(&root, false); }},
        {"child to the root", [&] { child.setParent(nullptr, true); }},
        {"grandchild scaled", [&] { grandchild.setLocalScale({0.5f, 0.5f, 1}); }},
    };
    for (const Change& c : changes) {
        c.apply();
        // All four objects are checked after each edit, the unmoved ones too. Reading them also
        // has every world transform kept again, so that the next edit has something to make stale.
        for (auto* o : all) expectMatchesReference(*o, c.what);
    }
}

TEST(TransformCache, OnlyWhatMovedIsWorkedOutAgain) {
    Engine e;
    Scene s(e, "test");
    SceneObject& board = s.create("board");
    SceneObject& cell = s.create("cell", &board);
    SceneObject& piece = s.create("piece");
    SceneObject& square = s.create("square", &piece);
    // The stamps are taken before anything moves. An equal stamp later means that the transform
    // was not worked out again, a different one that it was.
    const uint64_t boardStamp = board.worldStamp();
    const uint64_t cellStamp = cell.worldStamp();
    const uint64_t squareStamp = square.worldStamp();
    EXPECT_EQ(cell.worldStamp(), cellStamp) << "asked twice, worked out once";

    // Only the piece is edited. The board and its cell are in another tree and must keep their
    // stamps, while the square, itself untouched, must get a new one through its parent.
    piece.setLocalPosition({100, -50, 0});  // a drag frame
    EXPECT_EQ(board.worldStamp(), boardStamp);
    EXPECT_EQ(cell.worldStamp(), cellStamp);
    EXPECT_NE(square.worldStamp(), squareStamp);
    EXPECT_FLOAT_EQ(square.position().x, 100);

    // A renderer's bounds follow its object's moves and parent's moves.
    auto& r = square.add<Renderer>(Renderer::Shape::QuadXY, nullptr);
    // A unit square scaled to 10 and centred on x 100 starts at 100 - 5 = 95. Once the piece is
    // back at 0, the same square runs from -5 to 5.
    square.setLocalScale({10, 10, 1});
    EXPECT_FLOAT_EQ(r.bounds().min().x, 95);
    piece.setLocalPosition({0, 0, 0});
    EXPECT_FLOAT_EQ(r.bounds().min().x, -5);
    EXPECT_FLOAT_EQ(r.bounds().max().y, 5);
}

TEST(TransformCache, CopiesOfTemplatesAndRandomEditsMatchTheWorkedOutTransform) {
    Engine e;
    Scene s(e, "test");
    SceneObject& tmpl = s.createTemplate("piece");
    SceneObject& unit = s.create("unit", nullptr);
    unit.setParent(&tmpl, false);
    unit.setLocalPosition({1, 2, 0});
    // The two roots stay at indices 0 and 1, which the choice of a new parent below relies on.
    std::vector<SceneObject*> objects{&s.create("a"), &s.create("b")};
    // Two copies go under each root, and each copy brings its one child, so the list ends with 2 +
    // 4 * 2 = 10 objects.
    for (int i = 0; i < 4; ++i) {
        SceneObject& copy = s.instantiate(tmpl, objects[static_cast<size_t>(i % 2)]);
        objects.push_back(&copy);
        objects.push_back(copy.children().front());
    }
    // A fixed seed, so that a failing run can be repeated.
    std::mt19937 rng(7);
    std::uniform_real_distribution<float> v(-50, 50);
    for (int step = 0; step < 300; ++step) {
        SceneObject& o = *objects[rng() % objects.size()];
        switch (rng() % 5) {
        case 0: o.setLocalPosition({v(rng), v(rng), 0}); break;
        case 1: o.setLocalRotation({0, 0, v(rng)}); break;
        // The factors stay between 0.5 and 1.5. A scale of zero would leave no way to turn a world
        // position back into a local one in case 3.
        case 2: o.setLocalScale({1 + v(rng) / 100, 1 + v(rng) / 100, 1}); break;
        case 3: o.setPosition({v(rng), v(rng), v(rng)}); break;
        case 4: {
            // A new parent that is not the object itself nor below it.
            SceneObject* p = objects[rng() % 2];
            // Objects without a parent are skipped, so "a" and "b" stay roots for good. As the new
            // parent is one of these two, it can never lie below the object being moved, and no
            // cycle can form.
            if (&o != p && o.parent() != nullptr) o.setParent(p, rng() % 2 == 0);
            break;
        }
        }
        // Ask for a few worlds between edits, so that some are kept and some not.
        objects[rng() % objects.size()]->position();
        // A full check reads every object and so leaves every transform kept. Doing it on each
        // step would wipe out the mix of kept and stale ones that the edits are meant to meet.
        if (step % 25 == 0) {
            for (auto* x : objects) expectMatchesReference(*x, "after random edits");
        }
    }
    for (auto* x : objects) expectMatchesReference(*x, "at the end");
}
