// Scene effects: texture scrolling that keeps its phase while hidden, frame-rate independent
// spinning about the object's own up axis, and the camera's per-layer cull distances.
#include <gtest/gtest.h>

#include <array>
#include <cmath>

#include "engine/core/math.hpp"
#include "engine/render/render_components.hpp"
#include "engine/scene/world.hpp"
#include "game/gameplay/level_effects.hpp"

namespace {

constexpr float kDt = 0.02f;

// Rounds to the nearest whole number of frames: 1 s is 50 frames at 0.02, 10 at 0.1 and 30 at
// 1/30. Cutting off instead could lose a frame when the float quotient lands just under a whole
// number.
void runSeconds(rh::World& world, int seconds, float dt = kDt) {
    int frames = static_cast<int>(std::lround(seconds / dt));
    for (int i = 0; i < frames; ++i) world.frame(dt);
}

void expectNear(rh::Vec2 actual, rh::Vec2 expected, const char* what) {
    EXPECT_NEAR(actual.x, expected.x, 1e-3f) << what;
    EXPECT_NEAR(actual.y, expected.y, 1e-3f) << what;
}

void expectNear(rh::Vec3 actual, rh::Vec3 expected, const char* what) {
    EXPECT_NEAR(actual.x, expected.x, 1e-3f) << what;
    EXPECT_NEAR(actual.y, expected.y, 1e-3f) << what;
    EXPECT_NEAR(actual.z, expected.z, 1e-3f) << what;
}

TEST(LevelEffectsArrow, ScrollsOneTextureWidthPerSecondAndKeepsItsPhaseWhileHidden) {
    rh::World world;
    rh::SceneObject& arrow = world.createObject("Arrow");
    auto& renderer = arrow.add<rh::MeshRenderer>();
    auto& anim = arrow.add<ArrowUVAnimation>();
    // Reads the material anew at each call, so the checks can tell what was written from what the
    // animation has merely counted in uvOffset.
    auto shown = [&renderer] { return renderer.materials[0].textureOffset("_MainTex"); };

    runSeconds(world, 1);
    expectNear(anim.uvOffset, {1, 0}, "after 1 s");
    expectNear(shown(), {1, 0}, "written after 1 s");
    runSeconds(world, 1);
    expectNear(shown(), {2, 0}, "not wrapped after 2 s");

    renderer.setEnabled(false);
    runSeconds(world, 1);
    expectNear(anim.uvOffset, {3, 0}, "advances while hidden");
    expectNear(shown(), {2, 0}, "not written while hidden");

    renderer.setEnabled(true);
    world.frame(kDt);
    // The material goes from 2 straight to 3.02 because the whole counted offset is written.
    // Adding one frame's step to the old value would give 2.02.
    expectNear(shown(), {3 + kDt, 0}, "caught up when shown again");
}

TEST(LevelEffectsArrow, WritesOnlyTheChosenMaterialsNamedTexture) {
    rh::World world;
    rh::SceneObject& arrow = world.createObject("Arrow");
    auto& renderer = arrow.add<rh::MeshRenderer>();
    renderer.materials.resize(2);
    auto& anim = arrow.add<ArrowUVAnimation>();
    anim.materialIndex = 1;
    anim.textureName = "_DetailTex";
    // Over 2 s this comes to 0.5 * 2 = 1 and -0.25 * 2 = -0.5, which covers both axes and both
    // directions.
    anim.uvAnimationRate = {0.5f, -0.25f};

    runSeconds(world, 2);
    expectNear(renderer.materials[1].textureOffset("_DetailTex"), {1, -0.5f}, "chosen");
    expectNear(renderer.materials[1].textureOffset("_MainTex"), {0, 0}, "other property");
    // Having no entry at all is stricter than a zero offset, which a property that was never
    // written also reads as.
    EXPECT_TRUE(renderer.materials[0].textureOffsets.empty()) << "other material untouched";
}

TEST(LevelEffectsRotate, QuarterTurnPerSecondAboutItsOwnUpAxisAtAnyFrameRate) {
    // The turn per frame is 90 * dt, so 1.8, 9 or 3 degrees over 50, 10 or 30 frames: 90 degrees
    // each time.
    for (float dt : {0.02f, 0.1f, 1.0f / 30.0f}) {
        SCOPED_TRACE(testing::Message() << "dt " << dt);
        rh::World world;
        rh::SceneObject& spinner = world.createObject("Windmill");
        spinner.setLocalEuler({20, 0, 0});  // tilted: the spin follows the object's own up
        const rh::Quat start = spinner.localRotation();
        const rh::Vec3 up = spinner.up();
        spinner.add<RotateObject>().RoteationSpeed = 90;

        runSeconds(world, 1, dt);
        expectNear(spinner.up(), up, "up axis kept");
        // In the starting frame a quarter turn takes forward from +z to +x, and start.rotate
        // carries that into the tilted direction. A spin about the world's up would swing the
        // tilted up axis and fail the check above.
        expectNear(spinner.forward(), start.rotate({1, 0, 0}), "quarter turn after 1 s");
        runSeconds(world, 1, dt);
        expectNear(spinner.forward(), start.rotate({0, 0, -1}), "half turn after 2 s");
    }
}

TEST(LevelEffectsCamera, GivesLayers25To31ShortCullDistancesAndLeavesTheRestAtFar) {
    rh::World world;
    rh::SceneObject& eye = world.createObject("MainCamera");
    auto& camera = eye.add<rh::Camera>();
    eye.add<CameraRenderingScript>();
    world.frame(kDt);

    // Filled with zeros, so comparing the whole array also requires layers 0 to 24 to hold 0.
    std::array<float, rh::kLayerCount> expected{};
    expected[25] = 10;
    expected[26] = 15;
    expected[27] = 20;
    expected[28] = 30;
    expected[29] = 50;
    expected[30] = 75;
    expected[31] = 100;
    EXPECT_EQ(camera.layerCullDistances, expected);
    EXPECT_EQ(camera.farClipPlane, 1000) << "the far distance itself is unchanged";
}

}  // namespace
