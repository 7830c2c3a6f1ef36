// The loading page: the 2 s wait, the bar and percentage that follow the load, the dots.
#include <gtest/gtest.h>

#include <cmath>

#include "game/frontend/loading_page.hpp"
#include "tests/support/game_fixture.hpp"

namespace {

class LoadingPageTest : public GameFixture {
  protected:
    // The target scene must be named before the loading page is loaded. "Next" creates a marker
    // object, whose presence later proves that the load went through. The returned page belongs to
    // the current scene and dies with it.
    LoadingPage& open(const std::string& next) {
        startGame();
        game->world().registerScene("Next", [](rh::World& w) { w.createObject("NextMarker"); });
        StaticVariables::sSceneToBeLoaded = next;
        game->world().loadSceneNow("LoadingPage");
        return *game->world().findComponent<LoadingPage>();
    }
    void step(float dt, int n = 1) {
        for (int i = 0; i < n; ++i) game->world().frame(dt);
    }
};

TEST_F(LoadingPageTest, WaitsTwoSecondsThenFollowsTheLoadToOneHundredPercent) {
    LoadingPage& page = open("Next");
    // The reference turns false when the page is destroyed, whereas `page` itself must not be
    // touched after the scene change.
    rh::Ref<LoadingPage> alive(&page);
    step(0.1f, 20);  // the first frame and 1.9 s after it
    EXPECT_EQ(page.txt_Loading1->text, "0 %");
    EXPECT_EQ(page._ProgressBarSlider->fillAmount, 0);
    EXPECT_FALSE(page._async);
    step(0.1f);  // 2 s after the first frame: the load begins
    ASSERT_TRUE(page._async);
    std::vector<std::string> shown;
    // The limit of 20 steps ends the loop should the scene never change. The page can vanish
    // within a step, so it is checked again before its text is read.
    while (alive && shown.size() < 20) {
        step(0.1f);
        if (alive) shown.push_back(alive->txt_Loading1->text);
    }
    ASSERT_FALSE(alive) << "the loaded scene replaced the page";
    ASSERT_GE(shown.size(), 2u);
    EXPECT_EQ(shown.front(), "10 %");
    EXPECT_EQ(shown.back(), "100 %");
    EXPECT_NE(game->world().find("NextMarker"), nullptr);
}

TEST_F(LoadingPageTest, ItsRingTurnsWhileTheBarWaits) {
    open("Next");
    rh::SceneObject* ring = game->world().find("LoadingCanvas/Spinner");
    ASSERT_NE(ring, nullptr);
    float last = ring->localEuler().z;
    // Five frames of 0.2 s make one second, half of the wait. Each angle is compared with the one
    // before, in either direction.
    for (int i = 0; i < 5; ++i) {  // in the first second, before any load
        step(0.2f);
        EXPECT_GT(std::fabs(ring->localEuler().z - last), 1.f) << "still at frame " << i;
        last = ring->localEuler().z;
    }
}

TEST_F(LoadingPageTest, AnEmptySceneNameLeavesThePageWaiting) {
    LoadingPage& page = open("");
    // Five seconds are well past the two-second wait, so a load would have begun by now.
    step(0.1f, 50);
    EXPECT_FALSE(page._async);
    EXPECT_EQ(page.txt_Loading1->text, "0 %");
}

TEST_F(LoadingPageTest, DotsStepEveryTenthOfASecondAtLeast) {
    struct Case {
        float dt;
        int framesPerStep;
    };
    // A frame of 0.25 s moves the dots one step, not two. At 0.03 s three frames give only 0.09 s,
    // so the step comes with the fourth at 0.12 s.
    for (Case c : {Case{0.25f, 1}, Case{0.03f, 4}}) {
        LoadingPage& page = open("Next");
        page._async = std::make_shared<rh::SceneLoadOperation>();  // as if loading
        std::vector<std::string> labels;
        for (int i = 0; i < 4 * c.framesPerStep; ++i) {
            step(c.dt);
            if ((i + 1) % c.framesPerStep == 0) labels.push_back(page.txt_Loading->text);
        }
        EXPECT_EQ(labels,
                  (std::vector<std::string>{"Loading.", "Loading..", "Loading...", "Loading"}))
            << "dt " << c.dt;
    }
}

}  // namespace
