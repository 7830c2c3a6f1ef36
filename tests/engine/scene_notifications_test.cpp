// The scene-unloaded notice comes before the new scene's components are created and the
// scene-loaded notice after them, for loads at once, plain loads and asynchronous loads alike.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/scene/world.hpp"

using namespace rh;

namespace {

std::vector<std::string> gEvents;

// Logs the active scene's name during creation, so "create B" shows that the world already reports
// the new scene when its components are created.
struct Created : Component {
    RH_COMPONENT(Created)
    void onCreate() override { gEvents.push_back("create " + world().activeScene()); }
    void onDeactivate() override { gEvents.push_back("deactivate"); }
};

TEST(SceneNotificationsTest, UnloadedBeforeTheNewComponentsAndLoadedAfterThemForEveryKindOfLoad) {
    World world;
    gEvents.clear();
    for (const char* name : {"A", "B", "C"})
        world.registerScene(name, [](World& w) { w.createObject("thing").add<Created>(); });
    // The returned token is kept because unsubscribing needs it; the other subscription lasts for
    // the whole test.
    auto loaded = world.sceneLoaded().subscribe(
        [](const std::string& s) { gEvents.push_back("loaded " + s); });
    world.sceneUnloaded().subscribe(
        [](const std::string& s) { gEvents.push_back("unloaded " + s); });

    ASSERT_TRUE(world.loadSceneNow("A"));
    // The first load sends the unloaded notice too, but no component existed yet, so no
    // "deactivate" comes before it.
    EXPECT_EQ(gEvents, (std::vector<std::string>{"unloaded ", "create A", "loaded A"}));

    gEvents.clear();
    ASSERT_TRUE(world.loadScene("B"));
    // A plain load switches at the end of this frame, so one frame is enough to see the complete
    // sequence.
    world.frame(0.02f);
    EXPECT_EQ(gEvents,
              (std::vector<std::string>{"deactivate", "unloaded A", "create B", "loaded B"}));

    gEvents.clear();
    auto op = world.loadSceneAsync("C");
    // Stops after 20 frames, so a load that hangs fails the check below instead of blocking the
    // test.
    for (int i = 0; i < 20 && !op->done; ++i) world.frame(0.02f);
    ASSERT_TRUE(op->done);
    EXPECT_EQ(gEvents,
              (std::vector<std::string>{"deactivate", "unloaded B", "create C", "loaded C"}));

    gEvents.clear();
    world.sceneLoaded().unsubscribe(loaded);
    // Only the loaded handler was removed, so the unloaded notice is still expected.
    ASSERT_TRUE(world.loadSceneNow("A"));
    EXPECT_EQ(gEvents, (std::vector<std::string>{"deactivate", "unloaded C", "create A"}))
        << "an unsubscribed handler hears nothing";
}

}  // namespace
