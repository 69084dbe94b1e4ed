// The frame: fixed steps, start and frame steps, routines and scene loads.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/Engine.h"
#include "engine/scene/Behaviour.h"

using namespace engine;

namespace {

// One log for every Recorder, in call order. It is global so that it outlives an engine and still
// holds the unloads made while that engine is destroyed; a test that reads it clears it first.
std::vector<std::string> calls;

// Logs each engine callback under its own name, so a test can compare the exact order of calls
// across several objects.
class Recorder : public Behaviour {
public:
    explicit Recorder(std::string n) : name(std::move(n)) {}
    std::string name;
    void start() override { calls.push_back(name + ".start"); }
    void update() override { calls.push_back(name + ".update"); }
    void fixedUpdate() override { calls.push_back(name + ".fixed"); }
    void onUnload() override { calls.push_back(name + ".unload"); }
};

class Waiter : public Behaviour {
public:
    // Four frames of 0.1 s in the tests below.
    double seconds = 0.4;
    std::vector<double> wokeAt;
    // Notes the game time at both wake-ups: once when the wait is over, and again one frame later.
    Routine wait() {
        co_await waitSeconds(seconds);
        wokeAt.push_back(engine().time().time);
        co_await nextFrame();
        wokeAt.push_back(engine().time().time);
    }
    void start() override { startRoutine(wait()); }
};

class Loader : public Behaviour {
public:
    // The load is asked for before the log entry is made, so the entry shows that the old scene's
    // code carries on after the request.
    void update() override {
        engine().loadScene("second");
        calls.push_back("loader.update");
    }
};

// Counts the fixed steps that see Escape held.
class EscapeWatcher : public Behaviour {
public:
    int seen = 0;
    void fixedUpdate() override { seen += engine().input().keyHeld("Escape") ? 1 : 0; }
};

// Counts exact matches of the whole entry, such as "a.fixed".
int count(const std::string& what) {
    int n = 0;
    for (auto& c : calls) n += c == what;
    return n;
}

}  // namespace

TEST(Frame, FixedStepsRunAtFiftyPerSecondOfGameTime) {
    calls.clear();
    Engine e;
    e.registerScene("s", [](Scene& s) { s.create("a").add<Recorder>("a"); });
    e.loadSceneNow("s");
    struct Case {
        float dt;
        int frames;
        int fixed;
    };
    // With a fixed step of 0.02 s, ten frames of 0.01 s give 5 steps, three of 0.1 s give 15 (five
    // in each frame) and sixty of 1/60 s give 50. The cases share one engine, so time left over
    // carries into the next; each therefore spans a whole number of steps.
    const Case cases[] = {{0.02f, 10, 10}, {0.01f, 10, 5}, {0.1f, 3, 15}, {1.0f / 60, 60, 50}};
    for (const auto& c : cases) {
        calls.clear();
        for (int i = 0; i < c.frames; ++i) e.frame(c.dt, {});
        EXPECT_EQ(count("a.fixed"), c.fixed) << "dt " << c.dt;
        EXPECT_EQ(count("a.update"), c.frames);
    }
}

TEST(Frame, StartRunsBeforeTheFirstFrameAndBehavioursOnInactiveObjectsWait) {
    calls.clear();
    Engine e;
    e.registerScene("s", [](Scene& s) {
        s.create("a").add<Recorder>("a");
        SceneObject& hidden = s.create("b");
        hidden.add<Recorder>("b");
        hidden.setActive(false);
    });
    e.loadSceneNow("s");
    // The load itself starts "a", before any frame has run; "b" is inactive by then and is passed
    // over.
    EXPECT_EQ(calls, (std::vector<std::string>{"a.start"}));
    e.frame(0.01f, {});
    EXPECT_EQ(count("b.update"), 0);
    // Index 1 is "b", the second object created. One frame after it turns active it has both
    // started and updated.
    e.scene()->objects()[1]->setActive(true);
    e.frame(0.01f, {});
    EXPECT_EQ(count("b.start"), 1);
    EXPECT_EQ(count("b.update"), 1);
}

TEST(Frame, ASceneLoadReplacesTheSceneAtTheEndOfTheFrame) {
    calls.clear();
    Engine e;
    e.registerScene("first", [](Scene& s) {
        s.create("a").add<Recorder>("a");
        s.create("l").add<Loader>();
    });
    e.registerScene("second", [](Scene& s) { s.create("b").add<Recorder>("b"); });
    e.loadSceneNow("first");
    // Drops the "a.start" of the load, so that the comparison covers the single frame below.
    calls.clear();
    e.frame(0.01f, {});
    // The scene changes only after the updates are through, and the new one starts in the same
    // frame without an update. No fixed step shows because 0.01 s is less than one step.
    EXPECT_EQ(calls, (std::vector<std::string>{"a.update", "loader.update", "a.unload", "b.start"}));
    EXPECT_EQ(e.scene()->name(), "second");
}

TEST(Frame, EveryBehaviourThatStartedUnloadsOnceWhenItsSceneEnds) {
    struct Case {
        const char* how;
        bool engineEnds;  // else another scene is loaded, then the engine ends
    };
    // "c" is absent because it never started; "b" is present although it is inactive by the time
    // the scene ends.
    const std::vector<std::string> started = {"a.unload", "b.unload"};
    for (const Case& c : {Case{"another scene is loaded", false}, Case{"the program ends", true}}) {
        SCOPED_TRACE(c.how);
        calls.clear();
        {
            // The engine sits in an inner block so that its destruction, which unloads a scene
            // still running, comes before the last check.
            Engine e;
            e.registerScene("first", [](Scene& s) {
                s.create("a").add<Recorder>("a");
                s.create("b").add<Recorder>("b");  // made inactive once it has started
                SceneObject& never = s.create("c");
                never.add<Recorder>("c");
                never.setActive(false);
            });
            e.registerScene("second", [](Scene&) {});
            e.loadSceneNow("first");
            e.frame(0.01f, {});
            e.scene()->objects()[1]->setActive(false);
            e.frame(0.01f, {});
            calls.clear();
            if (!c.engineEnds) {
                e.loadSceneNow("second");
                EXPECT_EQ(calls, started);
                // From here the log can only gain what the engine's end adds.
                calls.clear();
            }
        }
        // The second scene has no behaviours: nothing is unloaded twice.
        EXPECT_EQ(calls, c.engineEnds ? started : std::vector<std::string>{});
    }
}

TEST(Frame, RoutinesWaitGameTimeAndResumeAfterTheFrameSteps) {
    Engine e;
    Waiter* w = nullptr;
    // The scene owns the Waiter; this pointer is good only while that scene is loaded.
    e.registerScene("s", [&](Scene& s) { w = &s.create("w").add<Waiter>(); });
    e.loadSceneNow("s");
    // The wait begins at time 0 when the scene loads, so 0.3 s is still short of 0.4 s and the
    // fourth frame ends it.
    for (int i = 0; i < 3; ++i) e.frame(0.1f, {});
    EXPECT_TRUE(w->wokeAt.empty());
    e.frame(0.1f, {});
    ASSERT_EQ(w->wokeAt.size(), 1u);
    EXPECT_NEAR(w->wokeAt[0], 0.4, 1e-6);
    e.frame(0.1f, {});
    ASSERT_EQ(w->wokeAt.size(), 2u);
    EXPECT_NEAR(w->wokeAt[1], 0.5, 1e-6);
    // A routine that has run to its end is no longer counted by the scene.
    EXPECT_EQ(e.scene()->routineCount(), 0u);
}

TEST(Frame, RoutinesEndWithTheirObject) {
    Engine e;
    Waiter* w = nullptr;
    e.registerScene("s", [&](Scene& s) { w = &s.create("w").add<Waiter>(); });
    e.loadSceneNow("s");
    // Turning the object inactive ends its waiting routine. The ten frames make 1 s, well past the
    // 0.4 s wait, and it never wakes.
    w->object().setActive(false);
    for (int i = 0; i < 10; ++i) e.frame(0.1f, {});
    EXPECT_TRUE(w->wokeAt.empty());
    EXPECT_EQ(e.scene()->routineCount(), 0u);
}

// Reports are queued until beginFrame. A press and release that arrive together are spread over
// two frames, so the game sees the button down for one frame before it goes up.
TEST(Input, PressAndReleaseTakeEffectInTheNextFramesOneEach) {
    Input in;
    in.reportPointerMoved({10, 20});
    in.reportPointerDown();
    in.reportPointerUp();
    EXPECT_FALSE(in.pointerWentDown());
    in.beginFrame();
    EXPECT_TRUE(in.pointerWentDown());
    EXPECT_FALSE(in.pointerWentUp());
    EXPECT_TRUE(in.pointerHeld());
    EXPECT_EQ(in.pointerPosition(), (Vec2{10, 20}));
    in.beginFrame();
    EXPECT_FALSE(in.pointerWentDown());
    EXPECT_TRUE(in.pointerWentUp());
    in.beginFrame();
    EXPECT_FALSE(in.pointerWentUp());
    EXPECT_FALSE(in.pointerHeld());

    in.reportKey("Escape", true);
    EXPECT_FALSE(in.keyHeld("Escape"));
    in.beginFrame();
    EXPECT_TRUE(in.keyHeld("Escape"));
}

// A back press is one step whatever the frame rate and however long the key
// stays down: exactly one fixed step sees it, also when no fixed step falls in
// the frame after the press, or when a long frame runs several.
TEST(Input, AKeyPressIsSeenByExactlyOneFixedStep) {
    // At 0.005 s a step falls in every fourth frame; at 0.07 s one frame runs three or four steps.
    for (float dt : {0.005f, 0.01f, 1.0f / 60, 0.02f, 0.07f}) {
        for (int phase = 0; phase < 4; ++phase) {
            Engine e;
            EscapeWatcher* watcher = nullptr;
            e.registerScene("s", [&](Scene& s) { watcher = &s.create("w").add<EscapeWatcher>(); });
            e.loadSceneNow("s");
            for (int i = 0; i < phase; ++i) e.frame(dt, {});  // the fixed steps' phase before the press
            e.input().reportKeyPress("Escape");
            EXPECT_TRUE(e.input().hasPendingEvents());
            // Even at 0.005 s these frames make 0.15 s, about seven fixed steps, so a press seen
            // twice would show in the count.
            for (int i = 0; i < 30; ++i) e.frame(dt, {});
            EXPECT_EQ(watcher->seen, 1) << "dt " << dt << ", phase " << phase;
            EXPECT_FALSE(e.input().keyHeld("Escape"));
            EXPECT_FALSE(e.input().hasPendingEvents());
        }
    }
}

// The seed is fixed, so the draws repeat from run to run. A thousand draws over five values
// average 200 each, which leaves 100 as a loose lower bound.
TEST(DeviceRandom, StaysInItsHalfOpenRangeAndCoversIt) {
    Device d;
    d.seed(7);
    std::vector<int> seen(5, 0);
    for (int i = 0; i < 1000; ++i) {
        int r = d.randomRange(0, 5);
        ASSERT_GE(r, 0);
        ASSERT_LT(r, 5);
        ++seen[static_cast<size_t>(r)];
    }
    for (int n : seen) EXPECT_GT(n, 100);
    // Equal bounds leave an empty range, and the result is the bound itself.
    EXPECT_EQ(d.randomRange(3, 3), 3);
}
