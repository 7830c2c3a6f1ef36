// Runtime semantics that every screen's timing rests on: lifecycle order, sequences, delayed
// calls, weak handles and scene loads.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/log.hpp"
#include "engine/scene/world.hpp"

using namespace rh;

namespace {

// Probes append to this one list from their hooks, so the fixture empties it before each test, and
// a test clears it again right before the step whose exact events it compares.
std::vector<std::string> gEvents;

// Turns lifecycle hooks into text: a probe with id "a1" logs "a1.create", "a1.activate" and so on.
// The three tick hooks stay silent unless logTicks is set, while the other hooks log
// unconditionally.
struct Probe : Component {
    RH_COMPONENT(Probe)
    std::string id;
    explicit Probe(std::string i) : id(std::move(i)) {}
    void onCreate() override { gEvents.push_back(id + ".create"); }
    void onActivate() override { gEvents.push_back(id + ".activate"); }
    void onFirstFrame() override { gEvents.push_back(id + ".first"); }
    void fixedTick() override {
        if (logTicks) gEvents.push_back(id + ".fixed");
    }
    void tick() override {
        if (logTicks) gEvents.push_back(id + ".tick");
    }
    void lateTick() override {
        if (logTicks) gEvents.push_back(id + ".late");
    }
    void onDeactivate() override { gEvents.push_back(id + ".deactivate"); }
    void onDestroy() override { gEvents.push_back(id + ".destroy"); }
    // Off by default, so a test can run frames and still compare a short, exact list of lifecycle
    // events.
    bool logTicks = false;
};

class RuntimeTest : public ::testing::Test {
  protected:
    // The list is global and outlives each fixture and its World, so whatever an earlier test left
    // in it is dropped here.
    void SetUp() override { gEvents.clear(); }
    World world;
    // The delays below are counted in these frames: 0.1 s is two of them and 0.15 s is three.
    static constexpr float dt = 0.05f;
};

// Building a scene only records its components. Creation and activation follow once the builder
// has returned, and the first-frame hook waits for the next frame.
TEST_F(RuntimeTest, ComponentsAreCreatedInCreationOrderAfterTheSceneIsBuilt) {
    world.registerScene("A", [](World& w) {
        auto& a = w.createObject("a");
        a.add<Probe>("a1");
        auto& hidden = w.createObject("hidden");
        hidden.add<Probe>("h");
        hidden.setActive(false);
        // Added after the hidden object's probe, so the expected list also shows that an inactive
        // object in the middle is passed over without disturbing the order of the others.
        a.add<Probe>("a2");
        EXPECT_TRUE(gEvents.empty()) << "nothing is created while the scene is being built";
    });
    // Outside a frame this load finishes before it returns, so the create and activate events can
    // be checked without running one.
    ASSERT_TRUE(world.loadSceneNow("A"));
    EXPECT_EQ(gEvents,
              (std::vector<std::string>{"a1.create", "a1.activate", "a2.create", "a2.activate"}));
    gEvents.clear();
    world.frame(dt);
    EXPECT_EQ(gEvents, (std::vector<std::string>{"a1.first", "a2.first"}));

    gEvents.clear();
    // Passing true makes find return inactive objects as well; the middle call can leave it out
    // because the object is active by then. The object's first activation brings the postponed
    // create, and the second one brings activate alone, since a component is created once.
    world.find("hidden", true)->setActive(true);
    world.find("hidden")->setActive(false);
    world.find("hidden", true)->setActive(true);
    EXPECT_EQ(gEvents,
              (std::vector<std::string>{"h.create", "h.activate", "h.deactivate", "h.activate"}));
}

TEST_F(RuntimeTest, FramePhasesRunInOrder) {
    auto& o = world.createObject("o");
    auto& p = o.add<Probe>("p");
    p.logTicks = true;
    // Outside a scene load the probe was created and activated as soon as it was added. Those
    // events are dropped here so that only the phases of the frame are compared.
    gEvents.clear();
    // This frame is long enough for one fixed step, which runs after the first-frame hook and
    // before the ordinary tick.
    world.frame(0.02f);
    EXPECT_EQ(gEvents, (std::vector<std::string>{"p.first", "p.fixed", "p.tick", "p.late"}));
    gEvents.clear();
    world.frame(0.01f);  // less than a fixed step: no fixed tick
    EXPECT_EQ(gEvents, (std::vector<std::string>{"p.tick", "p.late"}));
}

// Toggles other objects from inside its own tick.
struct Toggler : Probe {
    using Probe::Probe;
    // Switches to apply during the next tick, in list order. The list is emptied afterwards, so
    // each one is applied once.
    std::vector<std::pair<SceneObject*, bool>> onTick;
    void tick() override {
        // Logs its own tick before it switches anything, so "t.tick" comes ahead of the ticks it
        // causes.
        Probe::tick();
        for (auto [o, active] : onTick) o->setActive(active);
        onTick.clear();
    }
};

// Only active components are visited, in creation order, whatever was switched off and on
// (a frame walks the active ones, so inactive objects cost nothing); one switched on during a
// frame's ticks gets its tick that frame only if it comes later in creation order.
TEST_F(RuntimeTest, TicksVisitActiveComponentsInCreationOrderWhateverWasSwitched) {
    // Makes one object with one component, both under the given name. A name starting with 't'
    // gets a Toggler, which is what makes the static_cast below valid; a Toggler created under
    // another name would not be possible here.
    auto probe = [&](const char* name) -> Probe& {
        auto& p = name[0] == 't' ? world.createObject(name).add<Toggler>(name)
                                 : world.createObject(name).add<Probe>(name);
        p.logTicks = true;
        return p;
    };
    Probe& a = probe("a");
    auto& toggler = static_cast<Toggler&>(probe("t"));
    Probe& b = probe("b");
    Probe& c = probe("c");
    world.frame(dt);
    // Keeps only the entries that end in ".tick", in logged order. The suffix has 5 characters,
    // and the size check comes first because e.size() - 5 would wrap around for a shorter string.
    auto ticks = [&] {
        std::vector<std::string> out;
        for (auto& e : gEvents)
            if (e.size() > 5 && e.compare(e.size() - 5, 5, ".tick") == 0) out.push_back(e);
        return out;
    };

    b.object().setActive(false);
    gEvents.clear();
    world.frame(dt);
    EXPECT_EQ(ticks(), (std::vector<std::string>{"a.tick", "t.tick", "c.tick"}));

    b.object().setActive(true);
    gEvents.clear();
    world.frame(dt);
    EXPECT_EQ(ticks(), (std::vector<std::string>{"a.tick", "t.tick", "b.tick", "c.tick"}))
        << "a component switched on again keeps its place";

    a.object().setActive(false);
    c.object().setActive(false);
    world.frame(dt);
    // Before this frame a and c are off and b is on. When t ticks, a's place has already passed,
    // so it waits a frame; c's is still ahead, so it ticks now; b is switched off before its turn
    // and does not tick. That leaves t, c.
    toggler.onTick = {{&a.object(), true}, {&c.object(), true}, {&b.object(), false}};
    gEvents.clear();
    world.frame(dt);
    EXPECT_EQ(ticks(), (std::vector<std::string>{"t.tick", "c.tick"}))
        << "switched on during the ticks: the later one ticks now, the earlier one next frame";
    gEvents.clear();
    world.frame(dt);
    EXPECT_EQ(ticks(), (std::vector<std::string>{"a.tick", "t.tick", "c.tick"}));

    // Created and switched off before its first frame: it gets that frame when it comes back.
    Probe& late = probe("late");
    late.object().setActive(false);
    // Several frames go by while the object is off, which shows that the first-frame hook stays
    // pending and is not used up by frames the component missed.
    for (int i = 0; i < 3; ++i) world.frame(dt);
    gEvents.clear();
    late.object().setActive(true);
    world.frame(dt);
    // setActive calls the activate hook directly, so it is logged before the frame starts and the
    // first-frame hook can only come second.
    EXPECT_EQ(gEvents.front(), "late.activate");
    EXPECT_EQ(gEvents[1], "late.first");
}

// Records each step together with the frame number it ran on, so the tests can check when
// something resumed as well as that it did.
struct Sequencer : Component {
    std::vector<std::pair<std::string, std::uint64_t>> marks;
    void mark(const std::string& m) { marks.emplace_back(m, world().time().frame); }
    // A coroutine that uses its component after each wait, so it must not be resumed once that
    // component is gone.
    Sequence run(double wait) {
        mark("start");
        // A wait of zero still suspends: the code after it runs on the next frame, not in the same
        // call.
        co_await Wait(0);
        mark("next");
        co_await Wait(wait);
        mark("waited");
        // The condition is asked again on later frames until it holds. The lambda captures this,
        // so it too depends on the component being alive.
        co_await WaitUntil([this] { return ready; });
        mark("ready");
    }
    bool ready = false;
    void later() { mark("later"); }
};

TEST_F(RuntimeTest, SequencesRunToTheirFirstWaitAtOnceAndResumeOnTheDueFrame) {
    auto& s = world.createObject("s").add<Sequencer>();
    // Moves the frame counter to 1 first, so that the "start" mark shows the body ran inside
    // startSequence and not on the following frame.
    world.frame(dt);  // frame 1
    s.startSequence(s.run(0.15));
    ASSERT_EQ(s.marks.size(), 1u);
    EXPECT_EQ(s.marks[0], (std::pair<std::string, std::uint64_t>{"start", 1}));
    world.frame(dt);  // frame 2: wait 0 resumes on the next frame
    ASSERT_EQ(s.marks.size(), 2u);
    EXPECT_EQ(s.marks[1].second, 2u);
    // 0.15 s from frame 2 at 0.05 s per frame: due on frame 5 (3 x 0.05 reaches 0.15).
    for (int i = 0; i < 3; ++i) world.frame(dt);
    ASSERT_EQ(s.marks.size(), 3u);
    EXPECT_EQ(s.marks[2], (std::pair<std::string, std::uint64_t>{"waited", 5}));
    // The sequence is now at WaitUntil with ready still false, so another frame must add no mark.
    world.frame(dt);
    EXPECT_EQ(s.marks.size(), 3u);
    s.ready = true;
    world.frame(dt);
    EXPECT_EQ(s.marks.back().first, "ready");
}

TEST_F(RuntimeTest, SequencesEndWhenTheirOwnerIsDeactivatedOrDestroyed) {
    auto& obj = world.createObject("s");
    auto& s = obj.add<Sequencer>();
    s.startSequence(s.run(0.1));
    // Switching the owner off ends the sequence, and switching it on again does not revive it. Ten
    // frames are 0.5 s, far beyond both waits, yet only the "start" mark is there.
    obj.setActive(false);
    obj.setActive(true);
    for (int i = 0; i < 10; ++i) world.frame(dt);
    EXPECT_EQ(s.marks.size(), 1u);

    s.startSequence(s.run(0.1));
    world.destroy(obj);
    for (int i = 0; i < 3; ++i) world.frame(dt);  // must not touch the destroyed owner
    // Passing means that the frames above ran to their end; s is not read after its object is
    // destroyed.
    SUCCEED();
}

TEST_F(RuntimeTest, DelayedCallsFireOnTheFirstFrameAtOrAfterTheirTimeAndCanBeCancelled) {
    auto& s = world.createObject("s").add<Sequencer>();
    // Scheduled at time 0. The first frame brings the clock to 0.05, which is too early, and the
    // second to 0.1, so the call carries frame number 2.
    s.schedule(&Sequencer::later, 0.1);
    EXPECT_TRUE(s.isScheduled(&Sequencer::later));
    world.frame(dt);
    EXPECT_TRUE(s.marks.empty());
    world.frame(dt);
    ASSERT_EQ(s.marks.size(), 1u);
    EXPECT_EQ(s.marks[0].second, 2u);
    // A delayed call fires once and then no longer counts as scheduled.
    EXPECT_FALSE(s.isScheduled(&Sequencer::later));

    s.schedule(&Sequencer::later, 0.05);
    s.cancelScheduled(&Sequencer::later);
    // Four frames cover 0.2 s, well past the 0.05 s delay, so a call that survived the cancel
    // would have added a second mark.
    for (int i = 0; i < 4; ++i) world.frame(dt);
    EXPECT_EQ(s.marks.size(), 1u);
}

TEST_F(RuntimeTest, DelayedCallsUseScaledGameTime) {
    auto& s = world.createObject("s").add<Sequencer>();
    s.schedule(&Sequencer::later, 0.1);
    // With a scale of 0, ten frames pass 0.5 s of real time but no game time, so the 0.1 s delay
    // does not shrink. Back at scale 1 it still needs its full two frames.
    world.time().timeScale = 0;
    for (int i = 0; i < 10; ++i) world.frame(dt);
    EXPECT_TRUE(s.marks.empty());
    world.time().timeScale = 1;
    world.frame(dt);
    world.frame(dt);
    EXPECT_EQ(s.marks.size(), 1u);
}

TEST_F(RuntimeTest, WeakHandlesReadEmptyAfterASceneUnloadAndSurvivorsStay) {
    world.registerScene("One", [](World& w) {
        w.createObject("local").add<Probe>("local");
        auto& keep = w.createObject("keep");
        keep.add<Probe>("keep");
        // Only the parent is marked. Its child is expected to stay too, and is looked up as
        // "keep/child" after the switch.
        keep.surviveSceneLoads();
        w.createObject("child", &keep);
    });
    world.registerScene("Two", [](World& w) { w.createObject("two"); });
    ASSERT_TRUE(world.loadSceneNow("One"));
    // Handles to an object and to its component are taken before the switch, because both must
    // turn empty when the scene goes.
    Ref<SceneObject> local = world.find("local");
    Ref<Probe> localProbe = world.find("local")->get<Probe>();
    Ref<SceneObject> keep = world.find("keep");
    ASSERT_TRUE(local && localProbe && keep);
    world.frame(dt);

    gEvents.clear();
    // True means that the load was accepted. The old scene stays usable until the end of the next
    // frame.
    ASSERT_TRUE(world.loadScene("Two"));
    EXPECT_TRUE(local) << "a plain load replaces the scene at the end of the frame";
    world.frame(dt);
    EXPECT_FALSE(local);
    EXPECT_FALSE(localProbe);
    EXPECT_TRUE(keep);
    EXPECT_NE(world.find("keep/child"), nullptr);
    EXPECT_NE(world.find("two"), nullptr);
    EXPECT_EQ(world.activeScene(), "Two");
    // The surviving probe appears nowhere in this list: a scene change neither deactivates nor
    // recreates it.
    EXPECT_EQ(gEvents, (std::vector<std::string>{"local.deactivate", "local.destroy"}));
}

TEST_F(RuntimeTest, AsyncLoadReportsNinetyPercentForAFrameBeforeSwitching) {
    world.registerScene("Next", [](World& w) { w.createObject("next"); });
    auto op = world.loadSceneAsync("Next");
    std::vector<float> seen;
    // Progress is read before each frame, so the last sample is the value seen just before the
    // frame that completed the load. The limit of 20 samples turns a load that never finishes into
    // a failure instead of an endless loop.
    while (!op->done) {
        seen.push_back(op->progress);
        world.frame(dt);
        ASSERT_LT(seen.size(), 20u);
    }
    EXPECT_FLOAT_EQ(seen.front(), 0.f);
    ASSERT_GE(seen.size(), 2u);
    EXPECT_FLOAT_EQ(seen.back(), 0.9f);
    EXPECT_TRUE(std::is_sorted(seen.begin(), seen.end()));
    EXPECT_NE(world.find("next"), nullptr);
}

TEST_F(RuntimeTest, LoadingAnUnregisteredSceneIsAClearError) {
    LogCapture log;
    EXPECT_FALSE(world.loadScene("Nowhere"));
    // A failed asynchronous load still returns an operation, already marked done, so a caller that
    // loops until done does not wait forever.
    EXPECT_TRUE(world.loadSceneAsync("Nowhere")->done);
    world.frame(dt);
    // One message for each of the two attempts; the frame in between adds none.
    EXPECT_EQ(log.count("scene load failed: no scene named 'Nowhere' is registered"), 2u);
}

TEST_F(RuntimeTest, FindsByNamePathTagAndType) {
    auto& root = world.createObject("Root");
    auto& child = world.createObject("Child", &root);
    child.setTag("Player");
    child.add<Probe>("c");
    auto& off = world.createObject("Off");
    off.setActive(false);
    // A bare name matches at any depth, while a path spells out the parents. Inactive objects are
    // found only when asked for.
    EXPECT_EQ(world.find("Child"), &child);
    EXPECT_EQ(world.find("Root/Child"), &child);
    EXPECT_EQ(world.find("Off"), nullptr);
    EXPECT_EQ(world.find("Off", true), &off);
    EXPECT_EQ(world.findWithTag("Player"), &child);
    EXPECT_EQ(world.findComponent<Probe>()->id, "c");
    EXPECT_EQ(world.findComponentByTypeName("Probe"), world.findComponent<Probe>());
}

// Registers its handler as it is created, so it can receive a message as soon as it has been added
// to an object.
struct Receiver : Component {
    std::vector<std::string> got;
    void onCreate() override {
        world().addMessageHandler(*this, "AlertCallback",
                                  [this](const std::string& p) { got.push_back(p); });
    }
};

TEST_F(RuntimeTest, MessagesByNameAreDeliveredOnTheFrame) {
    auto& r = world.createObject("Helper").add<Receiver>();
    // The message is addressed to an object by name and queued. The receiver sees it when the next
    // frame runs, never inside this call.
    world.postMessage("Helper", "AlertCallback", "yes");
    EXPECT_TRUE(r.got.empty());
    world.frame(dt);
    EXPECT_EQ(r.got, (std::vector<std::string>{"yes"}));
}

TEST(TransformTest, ChildrenFollowTheirParentAndYawIsOutermost) {
    World world;
    auto& parent = world.createObject("p");
    auto& child = world.createObject("c", &parent);
    child.setLocalPosition({0, 0, 2});
    parent.setWorldPosition({10, 0, 0});
    // A yaw of 90 degrees turns the child's local +z offset of 2 into +x, so it lands at x = 10 +
    // 2 = 12 and z = 0, and its forward direction becomes +x.
    parent.setLocalEuler({0, 90, 0});
    Vec3 p = child.worldPosition();
    EXPECT_NEAR(p.x, 12, 1e-4);
    EXPECT_NEAR(p.z, 0, 1e-4);
    EXPECT_NEAR(child.forward().x, 1, 1e-4);

    // Three non-zero angles at once, since a wrong rotation order would still give back the right
    // numbers for a single axis.
    Vec3 e = Quat::fromEuler({20, 130, -15}).toEuler();
    EXPECT_NEAR(e.x, 20, 1e-3);
    EXPECT_NEAR(e.y, 130, 1e-3);
    EXPECT_NEAR(e.z, -15, 1e-3);

    // The parent is both moved and turned, so the world position has to be converted through its
    // inverse transform to be stored as a local one.
    child.setWorldPosition({0, 0, 0});
    EXPECT_NEAR(length(child.worldPosition()), 0, 1e-4);
    // True keeps the world pose. Otherwise the child's local offset, 10 units long here, would
    // become its world position.
    child.setParent(nullptr, true);
    EXPECT_NEAR(length(child.worldPosition()), 0, 1e-4);
}

}  // namespace

namespace {

// Asks for another scene from inside its own tick, which would destroy the component while it is
// running if the load took place at once.
struct Leaver : Component {
    void tick() override { world().loadSceneNow("Other"); }
};

TEST(SceneLoadTest, AnImmediateLoadFromInsideAFrameWaitsForTheFrameToEnd) {
    World world;
    world.registerScene("Busy", [](World& w) {
        // Fifty of them, so the first request arrives with many components of the same scene still
        // waiting for their tick.
        for (int i = 0; i < 50; ++i) w.createObject("busy" + std::to_string(i)).add<Leaver>();
    });
    world.registerScene("Other", [](World& w) { w.createObject("other"); });
    ASSERT_TRUE(world.loadSceneNow("Busy"));
    world.frame(0.02f);  // every ticking component asks; none is destroyed under the others
    EXPECT_EQ(world.activeScene(), "Other");
    EXPECT_EQ(world.find("busy0"), nullptr);
}

}  // namespace
