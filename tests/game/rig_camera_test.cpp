// The gameplay scene's chase camera over each shipped truck, built as the scene builds them and
// driven on the real physics on open ground, at every window shape: the whole rig stays in view
// on a straight and through a turn, fills a fair share of the view, and moves across the view in
// the turn.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>

#include "engine/render/render_components.hpp"
#include "engine/scene/scene_object.hpp"
#include "engine/scene/world.hpp"
#include "engine/simulation/vehicle.hpp"
#include "engine/ui/ui_layout.hpp"
#include "game/gameplay/content/truck_file.hpp"
#include "scenes/chase_camera.hpp"
#include "scenes/truck_builder.hpp"
#include "tests/support/shipped_trucks.hpp"

namespace {

using rh::Vec2;
using rh::Vec3;

constexpr float kStep = 1.f / 60.f;

struct Shape {
    int width, height;
};
constexpr Shape kShapes[] = {{800, 600},   {1280, 720}, {1280, 800}, {1920, 1080},
                             {2560, 1080}, {720, 1280}, {1080, 1920}};

// One truck on wide flat ground with the chase camera on it, in a window of the given shape.
class Chase {
  public:
    Chase(const rh::content::TruckData& data, Shape shape)
        : aspect_(static_cast<float>(shape.width) / static_cast<float>(shape.height)) {
        world_.registerScene("Ground", [&](rh::World& w) {
            auto& ground = w.createObject("Ground");
            rh::ColliderDesc c;
            c.kind = rh::ColliderKind::TriangleMesh;
            c.vertices = {{-2000, 0, -2000}, {2000, 0, -2000}, {2000, 0, 2000}, {-2000, 0, 2000}};
            c.indices = {0, 2, 1, 0, 3, 2};
            ground.add<rh::StaticCollider>().colliders.push_back(c);
            truck_ = &buildTruck(w, data);
            truck_->setLocalPosition({0, rh::content::truckRideHeight(data) + 0.1f, -1000});
            truck_->setActive(true);
            follow_ = &buildChaseCamera(w);
        });
        world_.loadSceneNow("Ground");
        // The window's extent in canvas units, as the renderer reports it.
        const float scale = std::min(static_cast<float>(shape.width) / 1280.f,
                                     static_cast<float>(shape.height) / 720.f);
        rh::setUiScreenSize(world_, {static_cast<float>(shape.width) / scale,
                                     static_cast<float>(shape.height) / scale});
        car_ = truck_->get<rh::CarController>();
        follow_->target = rh::Ref<rh::SceneObject>(truck_);
        follow_->snap();
    }

    void frame(float throttle, float steer) {
        car_->externalDrive = rh::CarController::Drive{throttle, 0, steer};
        world_.frame(kStep);
    }
    float speedKmh() const { return car_->speedKmh(); }

    // Where a point shows in the view: -1..1 across (left to right) and up.
    Vec2 onScreen(Vec3 p) const {
        const rh::SceneObject& eye = follow_->object();
        const rh::Quat r = eye.worldRotation();
        const Vec3 d = p - eye.worldPosition();
        const float depth = rh::dot(d, r.rotate({0, 0, 1}));
        const float tanY =
            std::tan(eye.get<rh::Camera>()->viewFieldOfView(aspect_) * rh::kDegToRad / 2);
        return {rh::dot(d, r.rotate({-1, 0, 0})) / (depth * tanY * aspect_),
                rh::dot(d, r.rotate({0, 1, 0})) / (depth * tanY)};
    }
    // The screen box of everything the rig draws (the corners of each of its meshes' bounds).
    void rigOnScreen(Vec2& lo, Vec2& hi) const {
        lo = {1e9f, 1e9f};
        hi = {-1e9f, -1e9f};
        visit(*truck_, lo, hi);
    }
    // How far right of the centre the cab shows, in halves of the view's short side (the same
    // scale at any shape).
    float cabAcross() const { return onScreen(truck_->worldPosition()).x * std::max(aspect_, 1.f); }

  private:
    void visit(const rh::SceneObject& o, Vec2& lo, Vec2& hi) const {
        if (const auto* mr = o.get<rh::MeshRenderer>(); mr && mr->mesh) {
            const Vec3 a = mr->mesh->boundsMin, b = mr->mesh->boundsMax;
            for (float x : {a.x, b.x})
                for (float y : {a.y, b.y})
                    for (float z : {a.z, b.z}) {
                        const Vec2 s = onScreen(o.toWorld({x, y, z}));
                        lo = {std::min(lo.x, s.x), std::min(lo.y, s.y)};
                        hi = {std::max(hi.x, s.x), std::max(hi.y, s.y)};
                    }
        }
        for (const rh::SceneObject* c : o.children())
            if (c->activeSelf()) visit(*c, lo, hi);
    }

    float aspect_;
    rh::World world_;
    rh::SceneObject* truck_ = nullptr;
    rh::CarController* car_ = nullptr;
    rh::FollowCamera* follow_ = nullptr;
};

TEST(RigCamera, EveryRigStaysWholeInViewAtEveryWindowShapeAndMovesAcrossItInATurn) {
    for (const auto& truck : shippedTrucks()) {
        for (const Shape shape : kShapes) {
            const std::string what = "truck " + std::to_string(truck.number) + " at " +
                                     std::to_string(shape.width) + "x" +
                                     std::to_string(shape.height);
            Chase c(truck, shape);
            Vec2 worstLo{1, 1}, worstHi{-1, -1};
            float smallest = 2;
            auto look = [&] {
                Vec2 lo, hi;
                c.rigOnScreen(lo, hi);
                worstLo = {std::min(worstLo.x, lo.x), std::min(worstLo.y, lo.y)};
                worstHi = {std::max(worstHi.x, hi.x), std::max(worstHi.y, hi.y)};
                smallest = std::min(smallest, std::max(hi.x - lo.x, hi.y - lo.y));
            };
            // Away and up to speed on a straight, a long gentle left turn as the roads have
            // them, then straight again.
            for (int i = 0; i < 300; ++i) {
                c.frame(c.speedKmh() < 40 ? 1.f : 0.3f, 0);
                if (i > 30) look();
            }
            const float straight = c.cabAcross();
            float moved = 0;
            for (int i = 0; i < 360; ++i) {
                c.frame(c.speedKmh() < 40 ? 0.8f : 0.2f, 0.15f);
                look();
                moved = std::max(moved, std::fabs(c.cabAcross() - straight));
            }
            for (int i = 0; i < 240; ++i) {
                c.frame(c.speedKmh() < 40 ? 0.8f : 0.2f, 0);
                look();
            }
            std::printf(
                "%s: rig within x %.2f..%.2f, y %.2f..%.2f, at least %.2f across; the "
                "cab moves %.2f in the turn\n",
                what.c_str(), worstLo.x, worstHi.x, worstLo.y, worstHi.y, smallest, moved);
            EXPECT_GT(worstLo.x, -0.97f) << what;
            EXPECT_LT(worstHi.x, 0.97f) << what;
            EXPECT_GT(worstLo.y, -0.97f) << what << ": cut by the bottom edge";
            EXPECT_LT(worstHi.y, 0.97f) << what;
            EXPECT_GT(smallest, 0.3f) << what << ": the rig is lost in the view";
            EXPECT_GT(moved, 0.05f) << what << ": the rig sits in one spot through the turn";
        }
    }
}

}  // namespace
